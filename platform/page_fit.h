// The frame's size on a browser page: as large as the window lets it be
// beside what the page puts round it, in whole device pixels and sharp,
// by a whole factor when that fills nearly as much.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// The window and what keeps clear of the frame, in device pixels.
struct PageRoom {
    double width = 0, height = 0;
    // The corner of the "Files" button, top right, with its gap: the frame
    // leaves it free on the right or on the top. 0 x 0 without one.
    double cornerWidth = 0, cornerHeight = 0;
    // What the page's touch controls take beside the frame (on its right)
    // or below it, all of it: the frame and the controls are centred
    // together.
    double controlsWidth = 0, controlsHeight = 0;
};

struct PageFit {
    double scale = 1;     // device pixels per frame pixel
    int width = 1;        // the frame's size in device pixels
    int height = 1;
    bool sharp = true;    // pixels drawn as squares; smoothed below scale 1
    // Where the centred frame would cover the corner: how far the frame
    // and the controls move left, or down, to leave it free.
    double left = 0, down = 0;
};

inline PageFit fitFrame(const PageRoom& r, int frameWidth = 640, int frameHeight = 480) {
    // The frame's room beside or above the controls.
    const double w = r.width - r.controlsWidth, h = r.height - r.controlsHeight;
    const auto fitIn = [&](double fw, double fh) { return std::max(0.0, std::min(fw / frameWidth, fh / frameHeight)); };
    // The corner free on the right (the controls beside the frame may
    // share that side with it), or on the top.
    const double most = std::max(fitIn(std::min(w, r.width - r.cornerWidth), h), fitIn(w, h - r.cornerHeight));
    double s = std::floor(most);
    if (s < 1 || s < most * 0.9) s = most;
    PageFit f;
    f.scale = s;
    f.width = std::max(1, static_cast<int>(std::floor(frameWidth * s + 1e-6)));
    f.height = std::max(1, static_cast<int>(std::floor(frameHeight * s + 1e-6)));
    // Below one device pixel a frame pixel, sharp pixels would drop whole
    // rows of the letters.
    f.sharp = s >= 1;
    // Centred, the frame's margins on its right (the controls' included)
    // and on its top; moved by no more than its margin on the other side.
    const double across = (w - f.width) / 2, along = (h - f.height) / 2;
    const double right = across + r.controlsWidth;
    if (right >= r.cornerWidth || along >= r.cornerHeight) return f;
    const double toLeft = r.cornerWidth - right, toDown = r.cornerHeight - along;
    const bool leftFits = toLeft <= across + 1e-6, downFits = toDown <= along + 1e-6;
    if (leftFits && (!downFits || toLeft <= toDown)) f.left = std::min(toLeft, across);
    else if (downFits) f.down = std::min(toDown, along);
    return f;
}

}  // namespace platform
