#pragma once
// A stroked vector path in view coordinates: one or more polylines. The
// waveform of a region channel is built as one and kept in the wave cache.

#include <vector>

#include "platform/appkit/geometry.h"

struct SvWavePath {
    std::vector<std::vector<platform::appkit::Point>> polylines;

    void moveTo(platform::appkit::Point p) { polylines.push_back({p}); }
    void lineTo(platform::appkit::Point p) {
        if (polylines.empty()) polylines.emplace_back();
        polylines.back().push_back(p);
    }
    void translate(double dx, double dy) {
        for (auto& line : polylines)
            for (auto& p : line) {
                p.x += dx;
                p.y += dy;
            }
    }
    bool empty() const { return polylines.empty(); }
};
