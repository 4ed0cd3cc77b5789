#include "toolkit/graph-layer/shapes/grid_shape.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/store_changed.h"

namespace {

using graph_layer::Store;

// Lines counted across a range, held to what a drawing can use.
long LineCount(double extent, double step) {
    const double count = std::floor(extent / step) + 1;
    return std::isfinite(count) ? long(std::clamp(count, 0.0, 100000.0)) : 0;
}

// Lines closer than this blur into a fill and cost a draw each.
constexpr double kMinLineGap = 2.0;

// The step at which lines are drawn: the grid's own, or, while its lines
// would stand closer than the gap, a multiple of it by the division factor
// (so the lines kept are the rounder ones). However far the view zooms
// out, a drawing holds at most one line per gap.
double DrawnStep(double step, long divisions, double pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return step;
    const double factor = double(std::max(2L, divisions));
    double drawn = step;
    while (drawn * pixelsPerUnit < kMinLineGap && std::isfinite(drawn)) drawn *= factor;
    return drawn;
}

}  // namespace

GAGAsGrid::GAGAsGrid(GAGLayer* layer, long id) : GAGActiveShape(layer, id, kKind) {
    for (auto& level : lines_)
        for (GILine& line : level) {
            line.GILine::SetColor(GRGB(100, 100, 100, 100));
            line.GILine::SetWidth(1.0f);
        }
    if (layer) range_ = {layer->GetNmMin().x, layer->GetNmMin().y, layer->GetNmMax().x, layer->GetNmMax().y};
}

GAGAsGrid* GAGAsGrid::Create(GAGLayer* layer, long id) {
    if (!layer) return nullptr;
    auto* grid = new GAGAsGrid(layer, id);
    layer->AddShape(grid);
    return grid;
}

bool GAGAsGrid::SetRange(double x0, double y0, double x1, double y1) {
    return Store(range_, GGeoRect<double>(x0, y0, x1, y1));
}

bool GAGAsGrid::SetOrigin(double x, double y) { return Store(origin_, NmPoint(x, y)); }
bool GAGAsGrid::SetStepX(double step) { return Store(step_.x, step); }
bool GAGAsGrid::SetStepY(double step) { return Store(step_.y, step); }
bool GAGAsGrid::SetDivisionsX(long divisions) { return Store(divisions_.x, std::max(2L, divisions)); }
bool GAGAsGrid::SetDivisionsY(long divisions) { return Store(divisions_.y, std::max(2L, divisions)); }

GILine* GAGAsGrid::GetLineAttr(long level, long slot) {
    if (static_cast<unsigned long>(level) >= kLevels || static_cast<unsigned long>(slot) >= kSlots) return nullptr;
    return &lines_[size_t(level)][size_t(slot)];
}

bool GAGAsGrid::SetLineColor(const GRGB& colour, long level, long slot) {
    GILine* line = GetLineAttr(level, slot);
    if (!line || line->GetLineColor() == colour) return false;
    line->GILine::SetColor(colour);
    return true;
}

bool GAGAsGrid::SetLineAttr(const GILine& source, long level, long slot) {
    GILine* line = GetLineAttr(level, slot);
    if (!line) return false;
    line->GILine::Assign(source);
    return true;
}

void GAGAsGrid::SetAllLineColors(const GRGB& colour) {
    for (long level = 0; level < kLevels; ++level)
        for (long slot = 0; slot < kSlots; ++slot) SetLineColor(colour, level, slot);
}

void GAGAsGrid::AssignAllLines(const GILine& source) {
    for (long level = 0; level < kLevels; ++level)
        for (long slot = 0; slot < kSlots; ++slot) SetLineAttr(source, level, slot);
}

long GAGAsGrid::GetLevel(double position, double step, long divisions) {
    if (step == 0.0 || divisions < 2) return 0;
    const float ratio = float(position / step);
    if (!std::isfinite(ratio) || std::fabs(ratio) > 2e9f) return 0;
    long k = long(std::floor(ratio + 0.5f));
    long level = 0;
    while (k > 0) {
        ++level;
        if (k % divisions != 0) break;
        k /= divisions;
    }
    return std::min(level, 10L);
}

GILine* GAGAsGrid::GetDrawLineAttr(long level) {
    if (level > 9) return nullptr;
    const GAGLayer* layer = GetLayer();
    const bool enabled = layer && layer->IsEnabled() && IsEnabled();
    return GetLineAttr(level, enabled ? kEnabledSlot : kDisabledSlot);
}

void GAGAsGrid::UseLevel(GPort& port, long level) {
    if (GILine* line = GetDrawLineAttr(level)) port.GILine::Assign(*line);
}

void GAGAsGrid::DrawVerticalLines(GPort& port, double visibleLo, double visibleHi) {
    const GAGLayer* layer = GetLayer();
    const double h = range_.bottom - range_.top;
    const float top = layer->YNmToPx(origin_.y + h), bottom = layer->YNmToPx(origin_.y - h);
    const double perUnit = std::fabs(double(layer->XNmToPx(1.0)) - double(layer->XNmToPx(0.0)));
    const double step = DrawnStep(step_.x, divisions_.x, perUnit);
    const long count = LineCount(range_.right - range_.left, step);
    // Positions grow from the first line at or after the visible start, in
    // single precision as they are counted.
    const long first = long(std::max(0.0, std::ceil(visibleLo / step)));
    float x = float(double(first) * step);
    for (long i = first; i < count; ++i, x += float(step)) {
        if (x > visibleHi) break;
        if (x < visibleLo) continue;
        UseLevel(port, GetLevel(x, step_.x, divisions_.x));
        const float px = layer->XNmToPx(MapPoint(x, 0).x);
        port.DrawLine(px, top, px, bottom, false);
    }
}

void GAGAsGrid::DrawHorizontalLines(GPort& port, double visibleLo, double visibleHi) {
    const GAGLayer* layer = GetLayer();
    const double w = range_.right - range_.left;
    const float left = layer->XNmToPx(origin_.x - w), right = layer->XNmToPx(origin_.x + w);
    const double perUnit = std::fabs(double(layer->YNmToPx(1.0)) - double(layer->YNmToPx(0.0)));
    const double step = DrawnStep(step_.y, divisions_.y, perUnit);
    const long count = LineCount(range_.bottom - range_.top, step);
    const long first = long(std::max(0.0, std::ceil(visibleLo / step)));
    float y = float(double(first) * step);
    for (long i = first; i < count; ++i, y += float(step)) {
        if (y > visibleHi) break;
        if (y < visibleLo) continue;
        UseLevel(port, GetLevel(y, step_.y, divisions_.y));
        const float py = layer->YNmToPx(MapPoint(0, y).y);
        port.DrawLine(left, py, right, py, false);
    }
}

void GAGAsGrid::Draw(GPort& port) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !IsVisible() || !layer) return;
    GPortSaver saver(&port);
    const GGeoRect<float> hit = layer->GetHitRect();
    const NmPoint a = layer->XYPxToNm(hit.left, hit.top), b = layer->XYPxToNm(hit.right, hit.bottom);
    UseLevel(port, 9);
    const NmPoint lo = layer->GetNmMin(), hi = layer->GetNmMax();
    port.DrawLine(layer->XYNmToPxF({lo.x, 0}), layer->XYNmToPxF({hi.x, 0}), false);
    port.DrawLine(layer->XYNmToPxF({0, lo.y}), layer->XYNmToPxF({0, hi.y}), false);
    if (vertical_ && step_.x > 0) DrawVerticalLines(port, std::min(a.x, b.x), std::max(a.x, b.x));
    if (horizontal_ && step_.y > 0) DrawHorizontalLines(port, std::min(a.y, b.y), std::max(a.y, b.y));
}
