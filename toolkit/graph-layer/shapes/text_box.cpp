#include "toolkit/graph-layer/shapes/text_box.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

enum BoxStyle : long { kNoBox = 0, kFilledBox = 1, kRaisedBox = 2, kSunkenBox = 3 };

}  // namespace

GAGAsText::GAGAsText(GAGLayer* layer, long id, GAGValueShape* anchor, unsigned long kind)
    : GAGActiveShape(layer, id, kind) {
    if (!layer) return;
    BindPoint(1, anchor);
    GIText::SetFont(gDefaultText.GetTextFont());
    GIText::SetColor(layer->GetLineColor());
}

GAGAsText* GAGAsText::Create(GAGLayer* layer, long id, GAGValueShape* anchor, const std::string& text) {
    if (!layer || !anchor) return nullptr;
    auto* shape = new GAGAsText(layer, id, anchor);
    shape->SetText(text);
    layer->AddShape(shape);
    return shape;
}

bool GAGAsText::SetText(const std::string& text) {
    if (text == text_) return false;
    text_ = text;
    return true;
}

bool GAGAsText::SetFrameStyle(long style) {
    if (style == frameStyle_) return false;
    frameStyle_ = style;
    return true;
}

bool GAGAsText::SetWidth(double w) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !layer || w == width_ || w < 0) return false;
    if (GetPoint1Position().x + w > layer->GetNmMax().x) return false;
    width_ = w;
    return true;
}

bool GAGAsText::SetHeight(double h) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !layer || h == height_ || h < 0) return false;
    // y grows upward in the plane and the box hangs below its anchor on the
    // screen, so the bottom edge is the layer's minimum y.
    if (GetPoint1Position().y - h < layer->GetNmMin().y) return false;
    height_ = h;
    return true;
}

bool GAGAsText::SetWidthPx(float px) {
    const GAGLayer* layer = GetLayer();
    return layer && SetWidth(layer->XPxToNm(px + layer->GetPxRect().left) - layer->XPxToNm(layer->GetPxRect().left));
}

bool GAGAsText::SetHeightPx(float py) {
    const GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const float top = layer->GetPxRect().top;
    return SetHeight(layer->YPxToNm(top) - layer->YPxToNm(top + py));
}

float GAGAsText::GetWidthPx() const {
    const GAGLayer* layer = GetLayer();
    if (!layer) return 0.0f;
    return layer->XNmToPx(layer->XPxToNm(layer->GetPxRect().left) + width_) - layer->GetPxRect().left;
}

float GAGAsText::GetHeightPx() const {
    const GAGLayer* layer = GetLayer();
    if (!layer) return 0.0f;
    const float top = layer->GetPxRect().top;
    return layer->YNmToPx(layer->YPxToNm(top) - height_) - top;
}

double GAGAsText::GetDistance(NmPoint p) {
    const NmPoint at = GetPoint1Position();
    return std::hypot(p.x - at.x, p.y - at.y);
}

long GAGAsText::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !layer || !(ignoreState || (IsVisible() && IsEditable()))) return kMiss;
    return GetDistance(p) <= layer->DXYPxToNm(tolerance) ? kHitArea : kMiss;
}

std::set<GAGValueShape*> GAGAsText::GetPointsAt(NmPoint p, double tolerance) {
    if (!GetPoint1() || GetDistance(p) > tolerance) return {};
    return {GetPoint1()};
}

GRGB GAGAsText::TextColour() const {
    GRGB colour = GetTextColor();
    if (IsHoveredPart()) colour = GetStateColor(kHoverLine);
    if (IsSelected()) colour = GetStateColor(kSelectedLine);
    if (!IsEnabled()) colour = GetStateColor(kInactiveLine);
    return colour.Darker(10);
}

void GAGAsText::DrawBox(GPort& port, const GGeoRect<float>& box) const {
    const GRGB c = GetDrawLineColor();
    const GRGB light = c.Brighter(100), dark = c.Darker(100);
    port.GIFill::SetColor(GetDrawFillColor());
    port.GILine::SetWidth(GetDrawLineWidth());
    if (frameStyle_ == kFilledBox) {
        port.FillRect(box);
        return;
    }
    if (frameStyle_ != kRaisedBox && frameStyle_ != kSunkenBox) return;
    const bool raised = frameStyle_ == kRaisedBox;
    port.GILine::SetColor(raised ? light : dark);
    port.DrawLine(box.left, box.bottom, box.left, box.top, raised);
    port.DrawLine(box.left, box.top, box.right, box.top, raised);
    port.GILine::SetColor(raised ? dark : light);
    port.DrawLine(box.right, box.top, box.right, box.bottom, raised);
    port.DrawLine(box.right, box.bottom, box.left, box.bottom, raised);
}

void GAGAsText::Draw(GPort& port) {
    const GAGLayer* layer = GetLayer();
    const GAGVsPoint* anchor = GetVsPoint(1);
    if (!IsAttached() || !IsVisible() || !layer || !anchor) return;
    const GGeoPoint<float> p = anchor->GetPointPx();
    const GGeoRect<float> box(p.x, p.y, p.x + GetWidthPx(), p.y + GetHeightPx());
    GPortSaver saver(&port);
    if (frameStyle_ != kNoBox) DrawBox(port, box);
    port.GIText::SetFont(GetTextFont());
    port.GIText::SetSize(GetTextSize());
    port.GIText::SetColor(TextColour());
    if (box.right <= box.left || box.bottom <= box.top || text_.empty()) return;
    port.DrawText(box, {0.0f, 0.0f}, text_);
}
