#include "tools/bundle-images/shapes.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/rasterizer.h"

namespace bundle_art {

bool Outline::DrawContents(GDrawablePort*) {
    GRasterizer rasterizer;
    SetRasterizer(&rasterizer);
    if (rasterizer.Begin(this)) {
        for (const Contour& c : contours)
            for (size_t i = 0; i < c.size(); ++i) AddEdge(c[i], c[(i + 1) % c.size()]);
        rasterizer.RenderFill(this);
    }
    SetRasterizer(nullptr);
    return true;
}

void Outline::ComputeBounds() {
    GGeoRect<float> box(1e9f, 1e9f, -1e9f, -1e9f);
    for (const Contour& c : contours)
        for (const PointF& p : c) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    SetLocalBounds(box);
}

Contour Disc(float cx, float cy, float radius, bool reverse) {
    // Enough corners that the edge stays round at the largest knob.
    const int corners = std::max(24, static_cast<int>(radius * 4));
    Contour out;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * (reverse ? corners - i : i) / corners;
        out.push_back({cx + radius * static_cast<float>(std::cos(a)), cy + radius * static_cast<float>(std::sin(a))});
    }
    return out;
}

Contour RoundBox(float left, float top, float right, float bottom, float radius) {
    radius = std::min({radius, (right - left) / 2, (bottom - top) / 2});
    const PointF centres[4] = {{right - radius, top + radius},
                               {right - radius, bottom - radius},
                               {left + radius, bottom - radius},
                               {left + radius, top + radius}};
    Contour out;
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= 6; ++step) {
            const double a = M_PI / 2 * (corner - 1) + M_PI / 2 * step / 6;
            out.push_back({centres[corner].x + radius * static_cast<float>(std::cos(a)),
                           centres[corner].y + radius * static_cast<float>(std::sin(a))});
        }
    return out;
}

Contour Bar(float cx, float cy, float from, float to, float width, double degrees) {
    const double a = degrees * M_PI / 180;
    const float dx = static_cast<float>(std::cos(a)), dy = static_cast<float>(-std::sin(a));
    const float nx = -dy * width / 2, ny = dx * width / 2;
    return {{cx + dx * from + nx, cy + dy * from + ny},
            {cx + dx * to + nx, cy + dy * to + ny},
            {cx + dx * to - nx, cy + dy * to - ny},
            {cx + dx * from - nx, cy + dy * from - ny}};
}

void Fill(GPort& port, const std::vector<Contour>& contours, const GRGB& colour) {
    Outline outline;
    outline.contours = contours;
    outline.GIFill::SetColor(colour);
    outline.DrawInPort(&port);
}

}  // namespace bundle_art
