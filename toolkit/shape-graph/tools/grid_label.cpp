#include "toolkit/shape-graph/tools/grid_label.h"

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/tools/label_format.h"
#include "toolkit/views/drawing/path.h"

namespace {

bool Drawable(const GILine& line, const GIFill& fill) {
    return (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) ||
           (fill.IsFillOn() && fill.GetFillColor().a != 0);
}

}  // namespace

// ---- Labels ----

bool ZUZGridLabel::SetText(const std::string& text) { return ZUZ::SetAttribute(text_, text); }
bool ZUZGridLabel::SetOffset(const ZUZPxPoint& offset) { return ZUZ::SetAttribute(offset_, offset); }
bool ZUZGridLabel::SetVisible(bool visible) { return ZUZ::SetAttribute(visible_, visible); }

std::string ZUZGridLabel::GetText(double value) const { return ZUZ::FormatLabel(text_, value); }

GGeoRect<float> ZUZGridLabel::GetTextRect() const {
    const GIText style = GetTextInfoConst(0, 0);
    GPortFont* font = GLookUpPortFont(style.GetTextFont());
    if (!font) return ZUZ::PxRectEmpty;
    GGeoPoint<float> extent{0, 0};
    const bool measured = font->MeasureText(GetText(0.0), style.GetTextSize(), extent);
    font->ReleaseFont();
    return measured ? GGeoRect<float>(0, 0, extent.x, extent.y) : ZUZ::PxRectEmpty;
}

bool ZUZGridLabel::Draw(GPort& port, const GGeoRect<float>& rect) const {
    GPortSaver saver(&port);
    const GILine line = GetLineInfoConst(0, 0);
    const GIFill fill = GetFillInfoConst(0, 0);
    if (Drawable(line, fill)) {
        GPath box;
        static_cast<GILine&>(box) = line;
        static_cast<GIFill&>(box) = fill;
        box.AddRoundRect(rect, 0, 0);
        box.DrawInPort(&port);
    }
    port.GIText::Assign(GetTextInfoConst(0, 0));
    port.DrawText(rect, {0, 0}, GetText(0.0));
    return true;
}

// ---- Unit captions ----

bool ZUZGridUnit::SetPosition(long position) { return ZUZ::SetAttribute(position_, position); }
bool ZUZGridUnit::SetUnitOffset(const ZUZPxPoint& offset) { return ZUZ::SetAttribute(unitOffset_, offset); }
bool ZUZGridUnit::SetArrowFlags(unsigned long flags) { return ZUZ::SetAttribute(arrowFlags_, flags); }
bool ZUZGridUnit::SetArrowSize(float size) { return ZUZ::SetAttribute(arrowSize_, size); }

bool ZUZGridUnit::GetAnchor(const GGeoRect<float>& a, ZUZPxPoint& anchor) const {
    if (position_ < 0 || position_ > kLastPosition) return false;
    const float xs[3] = {a.left, (a.left + a.right) / 2, a.right};
    const float ys[3] = {a.top, (a.top + a.bottom) / 2, a.bottom};
    anchor = ZUZPxPoint(xs[position_ / 3], ys[position_ % 3]);
    return true;
}

bool ZUZGridUnit::Draw(GPort& port, const GGeoRect<float>& rect) const {
    const bool drawn = ZUZGridLabel::Draw(port, rect);
    if (arrowFlags_ != 0 && arrowSize_ != 0) DrawArrows(port, rect);
    return drawn;
}

void ZUZGridUnit::DrawArrows(GPort& port, const GGeoRect<float>& r) const {
    const float s = arrowSize_, cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    GPath path;
    static_cast<GILine&>(path) = GetLineInfoConst(kPartArrows, 0);
    static_cast<GIFill&>(path) = GetFillInfoConst(kPartArrows, 0);
    const auto triangle = [&path](float ax, float ay, float bx, float by, float cx2, float cy2) {
        path.AddMoveTo(ax, ay);
        path.AddLineTo(bx, by);
        path.AddLineTo(cx2, cy2);
        path.ClosePath();
    };
    if (arrowFlags_ & kArrowLeft)
        triangle(r.left - 1.5f * s, cy, r.left - 0.5f * s, cy - s / 2, r.left - 0.5f * s, cy + s / 2);
    if (arrowFlags_ & kArrowTop)
        triangle(cx, r.top - 1.5f * s, cx + s / 2, r.top - 0.5f * s, cx - s / 2, r.top - 0.5f * s);
    if (arrowFlags_ & kArrowRight)
        triangle(r.right + 1.5f * s, cy, r.right + 0.5f * s, cy + s / 2, r.right + 0.5f * s, cy - s / 2);
    if (arrowFlags_ & kArrowBottom)
        triangle(cx, r.bottom + 1.5f * s, cx + s / 2, r.bottom + 0.5f * s, cx - s / 2, r.bottom + 0.5f * s);
    GPortSaver saver(&port);
    path.DrawInPort(&port);
}
