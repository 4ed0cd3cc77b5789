#include "toolkit/shape-graph/tools/value_tip.h"

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/views/drawing/path.h"

namespace {

bool Drawable(const GILine& line, const GIFill& fill) {
    return (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) ||
           (fill.IsFillOn() && fill.GetFillColor().a != 0);
}

GGeoRect<float> Below(const GGeoRect<float>& r, float h) { return {r.left, r.top + h, r.right, r.bottom + h}; }

}  // namespace

ZUZToTip::ZUZToTip(const std::string& name, ZUZObject* owner, float width, long alignment)
    : ZUZTool(name, owner), alignment_(alignment) {
    geometry_.width = width;
}

ZUZToTip::ZUZToTip(const std::string& name, ZUZObject* owner, const GGeoRect<float>& frame, long alignment)
    : ZUZTool(name, owner), alignment_(alignment) {
    geometry_.frame = frame;
    geometry_.width = frame.Width();
}

GRP<ZUZToTip> ZUZToTip::Create(const std::string& name, ZUZObject* owner, float width, long alignment) {
    return GRP<ZUZToTip>(new ZUZToTip(name, owner, width, alignment));
}

GRP<ZUZToTip> ZUZToTip::Create(const std::string& name, ZUZObject* owner, const GGeoRect<float>& frame,
                               long alignment) {
    return GRP<ZUZToTip>(new ZUZToTip(name, owner, frame, alignment));
}

GRP<ZUZValue> ZUZToTip::GetValueByID(long valueId) const {
    for (const auto& [name, tip] : tips_) {
        if (tip.value && tip.value->GetID() == valueId) return tip.value;
    }
    return ZUZTool::GetValueByID(valueId);
}

bool ZUZToTip::SetTip(const std::string& name, const GRP<ZUZValue>& value, const GRGB& colour) {
    const auto found = tips_.find(name);
    if (found == tips_.end() && maxTips_ >= 0 && static_cast<long>(tips_.size()) >= maxTips_) return false;
    GRGB shown = colour;
    if (shown.a == 0) {
        shown = GetTextInfoConst(0, 0).GetTextColor();
        shown.a = 255;
    }
    bool changed = found == tips_.end();
    if (!changed) {
        const ZUZTip& old = found->second;
        changed = old.value.Get() != value.Get() || !(old.colour == shown);
    }
    tips_[name] = ZUZTip{value, shown};
    return Layout() || changed;
}

bool ZUZToTip::SetTipText(const std::string& name) { return tips_.count(name) == 0 ? false : Layout(); }

bool ZUZToTip::RemoveTip(const std::string& name) {
    if (tips_.erase(name) == 0) return false;
    Layout();
    return true;
}

bool ZUZToTip::ClearTips() {
    if (tips_.empty()) return false;
    tips_.clear();
    Layout();
    return true;
}

bool ZUZToTip::SetMaxTips(long count) { return ZUZ::SetAttribute(maxTips_, count); }
bool ZUZToTip::SetAlignment(long alignment) { return ZUZ::SetAttribute(alignment_, alignment); }

bool ZUZToTip::SetMargin(const ZUZPxPoint& margin) {
    if (!ZUZ::SetAttribute(margin_, margin)) return false;
    Layout();
    return true;
}

ZUZPxPoint ZUZToTip::GetPxSize() const { return {geometry_.bounds.Width(), geometry_.bounds.Height()}; }

bool ZUZToTip::Layout() {
    const GIText style = GetTextInfoConst(0, 0);
    GPortFont* font = GLookUpPortFont(style.GetTextFont());
    if (!font) return false;
    const auto measure = [&](const std::string& text) {
        GGeoPoint<float> extent{0, 0};
        if (!font->MeasureText(text, style.GetTextSize(), extent)) extent = {0, 0};
        return extent;
    };
    // Every line is as high as the tallest text the font sets.
    const GGeoPoint<float> separator = measure(separator_);
    float nameWidth = 0;
    float h = std::max(separator.y, measure("0").y);
    for (const auto& [name, tip] : tips_) {
        const GGeoPoint<float> extent = measure(name);
        nameWidth = std::max(nameWidth, extent.x);
        h = std::max(h, extent.y);
    }
    font->ReleaseFont();
    TGeometry next = geometry_;
    if (next.frame.IsEmpty()) {
        next.bounds = GGeoRect<float>(0, 0, next.width, static_cast<float>(tips_.size()) * h);
    } else {
        next.bounds = next.frame;
        next.width = next.frame.Width();
    }
    const float separatorLeft = nameWidth + 2;
    const float valueLeft = separatorLeft + separator.x;
    next.nameColumn = GGeoRect<float>(2, 0, separatorLeft, h);
    next.separatorColumn = GGeoRect<float>(separatorLeft, 0, valueLeft, h);
    next.valueColumn = GGeoRect<float>(valueLeft, 0, next.width - 2, h);
    if (next == geometry_) return false;
    geometry_ = next;
    return true;
}

GGeoRect<float> ZUZToTip::GetPxRect() const {
    if (tips_.empty() || geometry_.bounds.IsEmpty()) return ZUZ::PxRectEmpty;
    const ZUZPxPoint at = GetPxOffset();
    const float grow = GetLineInfoConst(0, 0).GetLineWidth() + 1;
    const GGeoRect<float>& b = geometry_.bounds;
    return {b.left + at.x + margin_.x - grow, b.top + at.y + margin_.y - grow, b.right + at.x + margin_.x + grow,
            b.bottom + at.y + margin_.y + grow};
}

bool ZUZToTip::Draw(GPort& port, const GGeoRect<float>&) {
    if (tips_.empty()) return false;
    GPortSaver saver(&port);
    const ZUZPxPoint at = GetPxOffset();
    const float dx = at.x + margin_.x;
    const float dy = at.y + margin_.y;
    const auto moved = [&](const GGeoRect<float>& r) {
        return GGeoRect<float>(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    };
    const GILine line = GetLineInfoConst(0, 0);
    const GIFill fill = GetFillInfoConst(0, 0);
    if (Drawable(line, fill)) {
        GPath box;
        static_cast<GILine&>(box) = line;
        static_cast<GIFill&>(box) = fill;
        box.AddRoundRect(moved(geometry_.bounds), 0, 0);
        box.DrawInPort(&port);
    }
    port.GIText::Assign(GetTextInfoConst(0, 0));
    GGeoRect<float> name = moved(geometry_.nameColumn);
    GGeoRect<float> separator = moved(geometry_.separatorColumn);
    GGeoRect<float> value = moved(geometry_.valueColumn);
    const float h = geometry_.nameColumn.Height();
    for (const auto& [label, tip] : tips_) {
        port.GIText::SetColor(tip.colour);
        port.GIText::SetAlignment(kAlignMiddleLeft);
        port.DrawText(name, {0, 0}, label);
        port.DrawText(separator, {0, 0}, separator_);
        port.GIText::SetAlignment(kAlignMiddleRight);
        if (tip.value) port.DrawText(value, {0, 0}, tip.value->GetText());
        name = Below(name, h);
        separator = Below(separator, h);
        value = Below(value, h);
    }
    return true;
}
