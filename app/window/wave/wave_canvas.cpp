#include "app/window/wave/wave_canvas.h"

#include <algorithm>
#include <cmath>

bool SvRect_IsEmpty(const SvRect& rect) { return !(rect.size.width > 0.0 && rect.size.height > 0.0); }

bool SvRect_Intersects(const SvRect& a, const SvRect& b) {
    return !SvRect_IsEmpty(SvRect_Intersection(a, b));
}

bool SvRect_ContainsPoint(const SvRect& rect, const SvPoint& point) {
    return point.x >= rect.left() && point.x < rect.right() && point.y >= rect.top() && point.y < rect.bottom();
}

SvRect SvRect_Intersection(const SvRect& a, const SvRect& b) {
    if (SvRect_IsEmpty(a) || SvRect_IsEmpty(b)) return {};
    const double left = std::max(a.left(), b.left());
    const double top = std::max(a.top(), b.top());
    const double right = std::min(a.right(), b.right());
    const double bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top) return {};
    return SvRect_Make(left, top, right - left, bottom - top);
}

SvRect SvRect_Inset(const SvRect& rect, double dx, double dy) {
    return SvRect_Make(rect.left() - dx, rect.top() - dy, rect.size.width + 2 * dx, rect.size.height + 2 * dy);
}

SvColor SvColor_RGB255(double red, double green, double blue, double alpha) {
    return SvColor::fromRGB255(red, green, blue, alpha);
}

namespace {

// The arc of a rounded corner: from the tangent point on the edge towards
// `corner` to the tangent point on the edge from `corner` to `next`.
void appendCorner(SvWavePath& path, const SvPoint& corner, const SvPoint& from, const SvPoint& next, double radius) {
    auto unit = [](SvPoint a, SvPoint b) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        return length > 0 ? SvPoint{dx / length, dy / length} : SvPoint{0, 0};
    };
    const SvPoint in = unit(corner, from);
    const SvPoint out = unit(corner, next);
    const SvPoint start{corner.x + in.x * radius, corner.y + in.y * radius};
    const SvPoint end{corner.x + out.x * radius, corner.y + out.y * radius};
    const SvPoint centre{corner.x + (in.x + out.x) * radius, corner.y + (in.y + out.y) * radius};
    path.lineTo(start);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    double sweep = a1 - a0;
    while (sweep > M_PI) sweep -= 2 * M_PI;
    while (sweep < -M_PI) sweep += 2 * M_PI;
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        const double angle = a0 + sweep * i / kSteps;
        path.lineTo({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
    }
}

}  // namespace

void SvWavePath_AppendRoundedRect(SvWavePath& path, const SvRect& rect, double radius) {
    const double x = rect.left();
    const double y = rect.top();
    const double w = rect.size.width;
    const double h = rect.size.height;
    const double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    path.moveTo({x + w / 2, y + h});
    appendCorner(path, {x, y + h}, {x + w / 2, y + h}, {x, y}, r);
    appendCorner(path, {x, y}, {x, y + h}, {x + w, y}, r);
    appendCorner(path, {x + w, y}, {x, y}, {x + w, y + h}, r);
    appendCorner(path, {x + w, y + h}, {x + w, y}, {x, y + h}, r);
    path.lineTo({x + w / 2, y + h});
}

void SvWavePath_AppendRect(SvWavePath& path, const SvRect& rect) {
    path.moveTo({rect.left(), rect.top()});
    path.lineTo({rect.right(), rect.top()});
    path.lineTo({rect.right(), rect.bottom()});
    path.lineTo({rect.left(), rect.bottom()});
    path.lineTo({rect.left(), rect.top()});
}

void SvWaveCanvas::fillHorizontalLine(double x0, double x1, double y, const SvColor& color) {
    if (x1 > x0) fillRect(SvRect_Make(x0, y, x1 - x0, 1), color);
}

void SvWaveCanvas::drawImage(const SvWaveImage& image, const SvPoint& topLeft) {
    if (image.isNull()) return;
    drawImage(image, SvRect_Make(0, 0, image.width, image.height), topLeft);
}
