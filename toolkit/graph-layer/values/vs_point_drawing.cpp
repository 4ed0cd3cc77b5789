// How a value point draws itself: guide lines to the layer's edges, its
// handle, arrows toward the directions it can still move, and a tip with
// its labelled values.

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/fonts/font.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/graph-layer/core/store_changed.h"

namespace {

using graph_layer::Store;

GGeoPoint<float> Measure(GFont* font, const std::string& line, float size) {
    GGeoPoint<float> extent{0, 0};
    if (font && !line.empty()) font->MeasureText(line, size, extent);
    return extent;
}

}  // namespace

bool GAGVsPoint::SetLabelX(const std::string& label) { return Store(labelX_, label); }
bool GAGVsPoint::SetLabelY(const std::string& label) { return Store(labelY_, label); }
bool GAGVsPoint::SetTipMode(long mode) { return Store(tipMode_, mode); }
bool GAGVsPoint::SetTipPlacement(long placement) { return Store(tipPlacement_, placement); }
bool GAGVsPoint::SetArrows(bool on) { return Store(arrows_, on); }

std::string GAGVsPoint::TipLine(const std::string& label, const std::string& text, size_t width) {
    if (label.empty()) return std::string();
    if (label == "#") return text;
    if (label.back() == '/') return label.substr(0, label.size() - 1);
    return label + std::string(width > label.size() ? width - label.size() : 0, ' ') + ": " + text;
}

void GAGVsPoint::GetTipLines(std::string& x, std::string& y) const {
    const GAGLayerView* view = GetView();
    auto text = [view](long id) { return view ? view->GetValueText(id) + view->GetValueUnit(id) : std::string(); };
    const size_t width = std::max(labelX_.size(), labelY_.size());
    x = TipLine(labelX_, text(GetIdX()), width);
    y = TipLine(labelY_, text(GetIdY()), width);
}

bool GAGVsPoint::IsTipDue() const {
    const GAGLayerView* view = GetView();
    if (!IsAttached() || !view || !view->GetLabelsAllowed() || !GetLayer()->IsEnabled()) return false;
    switch (tipMode_) {
        case 3: return true;
        case 2: return IsHoveredPart();
        case 1: return IsPressed();
        default: return false;
    }
}

void GAGVsPoint::Draw(GPort& port) {
    if (!IsAttached() || !IsVisible()) return;
    GPortSaver saver(&port);
    if (IsTipDue() && !(labelX_.empty() && labelY_.empty())) DrawValueTip(port);
    if (radius_ <= 0.0f) return;
    DrawGuides(port);
    DrawHandle(port);
    if (arrows_ && IsHovered()) DrawArrows(port);
}

void GAGVsPoint::StyleHandle(GPath& path) const {
    const bool hovered = IsHoveredPart();
    path.GILine::SetColor(hovered ? GetStateColor(kHoverLine) : GetDrawLineColor());
    path.GILine::SetWidth(hovered ? GetHoverWidth() : GetDrawLineWidth());
    path.GIFill::SetColor(hovered ? GetStateColor(kHoverFill) : GetDrawFillColor());
}

void GAGVsPoint::DrawHandle(GPort& port) {
    GPath path;
    StyleHandle(path);
    if (path.GetFillColor().a == 0 && (path.GetLineColor().a == 0 || path.GetLineWidth() <= 0)) return;
    path.AddCircle(GetPointPx(), radius_);
    DrawPath(port, path);
}

void GAGVsPoint::DrawArrows(GPort& port) {
    const GAGLayer* layer = GetLayer();
    const GGeoPoint<float> p = GetPointPx();
    const float r = radius_, a = 1.2f * r, b = 0.8f * r;
    const NmPoint at = GetValueXY(), lo = layer->GetNmMin(), hi = layer->GetNmMax();
    struct Arrow {
        int bit;
        bool open;
        GGeoPoint<float> tip, base1, base2;
    };
    const Arrow arrows[] = {
        {0, at.x > lo.x, {p.x - (r + a), p.y}, {p.x - a, p.y - b}, {p.x - a, p.y + b}},
        {1, at.x < hi.x, {p.x + r + a, p.y}, {p.x + a, p.y - b}, {p.x + a, p.y + b}},
        {2, at.y < hi.y, {p.x, p.y - (r + a)}, {p.x + b, p.y - a}, {p.x - b, p.y - a}},
        {3, at.y > lo.y, {p.x, p.y + r + a}, {p.x + b, p.y + a}, {p.x - b, p.y + a}},
    };
    for (const Arrow& arrow : arrows) {
        if (!(GetMoveMask() & (1 << arrow.bit)) || !arrow.open) continue;
        GPath path;
        StyleHandle(path);
        path.AddMoveTo(arrow.tip);
        path.AddLineTo(arrow.base1);
        path.AddLineTo(arrow.base2);
        path.ClosePath();
        DrawPath(port, path);
    }
}

void GAGVsPoint::DrawGuides(GPort& port) {
    if (guideMask_ == 0) return;
    port.GILine::SetColor(GetDrawLineColor());
    const GGeoRect<float> r = GetLayerPxRect();
    const GGeoPoint<float> p = GetPointPx();
    if (guideMask_ & 1) port.DrawLine({r.left, p.y}, p, false);
    if (guideMask_ & 2) port.DrawLine(p, {r.right, p.y}, false);
    if (guideMask_ & 4) port.DrawLine({p.x, r.top}, p, false);
    if (guideMask_ & 8) port.DrawLine(p, {p.x, r.bottom}, false);
}

void GAGVsPoint::DrawValueTip(GPort& port) {
    GRP<GFont> font = GFont::FindById(GetTextFont());
    if (!font) return;
    port.GIText::Assign(static_cast<const GIText&>(*this));
    std::string x, y;
    GetTipLines(x, y);
    const GGeoPoint<float> ex = Measure(font.Get(), x, GetTextSize()), ey = Measure(font.Get(), y, GetTextSize());
    const float width = 4 + std::max(ex.x, ey.x), height = ex.y + ey.y;
    const GGeoRect<float> hit = GetLayer()->GetHitRect();
    if (width >= hit.right - hit.left || height >= hit.bottom - hit.top) return;
    GGeoRect<float> box;
    if (tipPlacement_ == 0) {
        const GGeoPoint<float> p = GetPointPx();
        const float o = 1.5f * radius_;
        box = {p.x + o, p.y - (height + o), p.x + o + width, p.y - o};
        auto shift = [&box](float dx, float dy) { box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; };
        if (box.left < hit.left) shift(hit.left - box.left, 0);
        if (box.top < hit.top) shift(0, hit.top - box.top);
        if (box.right > hit.right) shift(hit.right - box.right, 0);
        if (box.bottom > hit.bottom) shift(0, hit.bottom - box.bottom);
    } else {
        box = {0, hit.bottom - height, width, hit.bottom};
    }
    if (box.right - box.left <= 0 || box.bottom - box.top <= 0) return;
    port.GIFill::SetMode(GMode(2, 15, 255));
    port.GIFill::SetColor(GRGB(180, 255, 255, 255));
    port.FillRect(box);
    port.GILine::SetColor(GRGB(255, 0, 0, 0));
    port.GILine::SetWidth(1.0f);
    port.FrameRect({box.left - 1, box.top - 1, box.right + 1, box.bottom + 1});
    if (!x.empty()) {
        port.GIText::SetAlignment(1);
        port.DrawText(box, {0, 0}, x);
    }
    if (!y.empty()) {
        port.GIText::SetAlignment(7);
        port.DrawText(box, {0, 0}, y);
    }
}

// ---- Diamond ----

GAGVsPointDiamond* GAGVsPointDiamond::Create(GAGLayer* layer, long id, const Binding& binding, float radius,
                                             double x, double y, uint8_t moveMask, uint8_t guideMask) {
    if (!layer) return nullptr;
    const NmPoint start = layer->SetInRangeXY({x, y});
    auto* point = new GAGVsPointDiamond(layer, id, binding, radius, start.x, start.y, moveMask, guideMask);
    point->SetMinXY(layer->GetNmMin());
    layer->AddShape(point);
    return point;
}

void GAGVsPoint::DrawDiamond(GPort& port, GPath& path) {
    if (path.GetFillColor().a == 0 && (path.GetLineColor().a == 0 || path.GetLineWidth() <= 0)) return;
    const GGeoPoint<float> p = GetPointPx();
    const float r = GetRadius();
    path.AddMoveTo(p.x - r, p.y);
    path.AddLineTo(p.x, p.y - r);
    path.AddLineTo(p.x + r, p.y);
    path.AddLineTo(p.x, p.y + r);
    path.ClosePath();
    DrawPath(port, path);
}

void GAGVsPointDiamond::DrawHandle(GPort& port) {
    GPath path;
    StyleHandle(path);
    DrawDiamond(port, path);
}
