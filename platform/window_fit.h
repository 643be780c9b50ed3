// The first window's size: the largest whole scale of the frame at which
// the window, with the frame and title bar the desktop puts around it,
// fits the desktop's usable area.
#pragma once

namespace platform {

// The borders a window manager puts around a window's client area.
struct WindowBorders {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The largest scale s >= 1 at which width * s by height * s, with the
// borders, fits usableWidth by usableHeight; 1 when none does.
inline int fittingScale(int width, int height, int usableWidth, int usableHeight, const WindowBorders& b) {
    const int w = usableWidth - b.left - b.right, h = usableHeight - b.top - b.bottom;
    if (width <= 0 || height <= 0 || w < width || h < height) return 1;
    const int sx = w / width, sy = h / height;
    return sx < sy ? sx : sy;
}

}  // namespace platform
