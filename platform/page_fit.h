// The frame's size on a browser page: as large as the window lets it be
// beside what the page puts round it, in whole device pixels and sharp,
// by a whole factor when that fills nearly as much.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// The window and what keeps clear of the centred frame, in device pixels.
struct PageRoom {
    double width = 0, height = 0;
    // The corner of the "Files" button, top right, with its gap: the frame
    // leaves it free on the right or on the top. 0 x 0 without one.
    double cornerWidth = 0, cornerHeight = 0;
    // What the page's touch controls take beside the frame, across and
    // along, all of it: the frame and the controls are centred together.
    double controlsWidth = 0, controlsHeight = 0;
};

struct PageFit {
    double scale = 1;     // device pixels per frame pixel
    int width = 1;        // the frame's size in device pixels
    int height = 1;
    bool sharp = true;    // pixels drawn as squares; smoothed below scale 1
};

inline PageFit fitFrame(const PageRoom& r, int frameWidth = 640, int frameHeight = 480) {
    const double w = r.width - r.controlsWidth, h = r.height - r.controlsHeight;
    const auto fitIn = [&](double fw, double fh) { return std::min(fw / frameWidth, fh / frameHeight); };
    double most = fitIn(w, h);
    const bool cornerCovered =
        (w - frameWidth * most) / 2 < r.cornerWidth && (h - frameHeight * most) / 2 < r.cornerHeight;
    if (cornerCovered) most = std::max(fitIn(w - 2 * r.cornerWidth, h), fitIn(w, h - 2 * r.cornerHeight));
    double s = std::floor(most);
    if (s < 1 || s < most * 0.9) s = most;
    PageFit f;
    f.scale = s;
    f.width = std::max(1, static_cast<int>(std::floor(frameWidth * s + 1e-6)));
    f.height = std::max(1, static_cast<int>(std::floor(frameHeight * s + 1e-6)));
    // Below one device pixel a frame pixel, sharp pixels would drop whole
    // rows of the letters.
    f.sharp = s >= 1;
    return f;
}

}  // namespace platform
