#include "toolkit/shape-graph/tools/value_edit.h"

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/tools/label_format.h"
#include "toolkit/shape-graph/tools/value_write.h"
#include "toolkit/shape-graph/values/control_binding.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/text_edit_attachment.h"

namespace {

constexpr long kValueKey = 1;
// The first "f" may stand this many characters after the first "%".
constexpr size_t kConversionReach = 5;

bool Contains(const GGeoRect<float>& r, const ZUZPxPoint& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// A caption, one fixed-point conversion (flags, width and precision only)
// and plain text; the format comes from editor data, so it never reaches
// printf. Anything else falls back to six decimals.
std::string FormatValue(const std::string& format, double value) {
    const size_t percent = format.find('%');
    const size_t f = format.find('f');
    const bool usable = percent != std::string::npos && f != std::string::npos && percent < f &&
                        f - percent <= kConversionReach &&
                        format.find_first_not_of("-+ 0123456789.", percent + 1) == f;
    if (usable) {
        const std::string number = ZUZ::FormatLabel(format.substr(percent), value);
        if (!number.empty()) return format.substr(0, percent) + number;
    }
    return ZUZ::FormatLabel("%f", value);
}

}  // namespace

ZUZToEdit::ZUZToEdit(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value, bool inlineEdit)
    : ZUZTool(name, owner), inlineEdit_(inlineEdit) {
    SetValue(kValueKey, value);
    SetPartInfo(kPartHit, {1, 1, 0});
    SetPartInfo(kPartName, {2, 2, 1});
    SetPartInfo(kPartValue, {3, 3, 2});
}

// The editor belongs to the control it is attached to.
ZUZToEdit::~ZUZToEdit() = default;

GRP<ZUZToEdit> ZUZToEdit::Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value,
                                 bool inlineEdit) {
    return GRP<ZUZToEdit>(new ZUZToEdit(name, owner, value, inlineEdit));
}

bool ZUZToEdit::SetPxRectHit(const GGeoRect<float>& rect) { return ZUZ::SetAttribute(geometry_.hitRect, rect); }
bool ZUZToEdit::SetPxRectName(const GGeoRect<float>& rect) { return ZUZ::SetAttribute(geometry_.nameRect, rect); }
bool ZUZToEdit::SetPxRectValue(const GGeoRect<float>& rect) { return ZUZ::SetAttribute(geometry_.valueRect, rect); }
bool ZUZToEdit::SetAxes(long axes) { return ZUZ::SetAttribute(axes_, axes); }
bool ZUZToEdit::SetScale(double scale) { return ZUZ::SetAttribute(scale_, scale); }
bool ZUZToEdit::SetNameText(const std::string& name) { return ZUZ::SetAttribute(geometry_.name, name); }
bool ZUZToEdit::SetFormat(const std::string& format) { return ZUZ::SetAttribute(geometry_.format, format); }

GGeoRect<float> ZUZToEdit::Moved(const GGeoRect<float>& r) const {
    const ZUZPxPoint at = GetPxOffset();
    return {r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y};
}

GGeoRect<float> ZUZToEdit::GetPxRect() const { return Moved(geometry_.hitRect); }

ZUZPxPoint ZUZToEdit::ValueCentre() const {
    const GGeoRect<float> r = Moved(geometry_.valueRect);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

GTextEditAttachment* ZUZToEdit::GetInlineEditor() const {
    ZUZObject* owner = GetOwner();
    auto* control = owner ? dynamic_cast<GControl*>(owner->GetControl()) : nullptr;
    return control && editor_ && control->Contains(editor_) ? editor_ : nullptr;
}

GGeoRect<float> ZUZToEdit::UpdateValues() {
    ZUZObject* owner = GetOwner();
    auto* control = owner ? dynamic_cast<GControl*>(owner->GetControl()) : nullptr;
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!control || !inlineEdit_ || !value || GetInlineEditor()) return ZUZ::PxRectEmpty;
    const GGeoRect<float> local = Moved(geometry_.valueRect);
    const ZUZPxPoint corner = owner->LocalToControl(ZUZPxPoint(local.left, local.top));
    const GGeoRect<float> placed(corner.x, corner.y, corner.x + local.Width(), corner.y + local.Height());
    editor_ = new GTextEditAttachment(value->GetID(), local.Width(), {corner.x, corner.y}, placed);
    control->Attach(editor_, nullptr, true);
    return GetPxInvalidRect();
}

ZUZTool::Pair ZUZToEdit::HitTest(const ZUZPxPoint& point) {
    const ZUZPxPoint at = GetPxOffset();
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!value || !Contains(geometry_.hitRect, ZUZPxPoint(point.x - at.x, point.y - at.y))) return {};
    return {kPartValue, value->GetID()};
}

GGeoRect<float> ZUZToEdit::OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!value) return ZUZ::PxRectEmpty;
    const GGeoRect<float> area = ZUZTool::OnZUZActionBegin(hit, p);
    // Where the value sits now, so that the press itself moves nothing.
    const ZUZPxPoint c = ValueCentre();
    const float shift = static_cast<float>(value->GetValue() * scale_);
    ZUZPxPoint handle = c;
    if (axes_ & kAxisX) handle.x += shift;
    if (axes_ & kAxisY) handle.y -= shift;
    SetControlDragOffset(ZUZPxPoint(p.x - handle.x, p.y - handle.y));
    return area;
}

GGeoRect<float> ZUZToEdit::ApplyPoint(const ZUZPxPoint& p) {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    const ZUZPxPoint c = ValueCentre();
    double next = value->GetValue();
    if (axes_ & kAxisX) next = (p.x - c.x) / scale_;
    else if (axes_ & kAxisY) next = -(p.y - c.y) / scale_;
    return ZUZ::WriteValue(*value, next, true, false, true) ? Moved(geometry_.valueRect) : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZToEdit::OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside) {
    if (!GetValue(kValueKey)) return ZUZ::PxRectEmpty;
    GGeoRect<float> area = ApplyPoint(p);
    area |= ZUZTool::OnZUZAction(hit, p, inside, wasInside);
    return area;
}

GGeoRect<float> ZUZToEdit::OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& p, bool inside) {
    if (!GetValue(kValueKey)) return ZUZ::PxRectEmpty;
    GGeoRect<float> area = ApplyPoint(p);
    area |= ZUZTool::OnZUZActionEnd(hit, p, inside);
    return area;
}

GGeoRect<float> ZUZToEdit::OnZUZOptionClick(const Pair&, const ZUZPxPoint&, const GModifier& modifiers) {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!value || !ZUZ::IsOptionAlone(modifiers)) return ZUZ::PxRectEmpty;
    return ZUZ::ResetValue(*value) ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

std::string ZUZToEdit::GetValueText() const {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!value) return {};
    if (value->GetParamId() != 0) return value->GetText();
    return FormatValue(geometry_.format, value->GetValue());
}

void ZUZToEdit::DrawPart(GPort& port, long part, const GGeoRect<float>& r) const {
    const GILine line = GetPartLineInfo(part);
    const GIFill fill = GetPartFillInfo(part);
    const bool lined = line.GetLineWidth() > 0 && line.GetLineColor().a != 0;
    const bool filled = fill.IsFillOn() && fill.GetFillColor().a != 0;
    if (!lined && !filled) return;
    port.GILine::Assign(line);
    port.GIFill::Assign(fill);
    port.FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    if (lined) port.FrameRect(r);
}

bool ZUZToEdit::Draw(GPort& port, const GGeoRect<float>&) {
    ZUZObject* owner = GetOwner();
    if (!owner || !owner->GetControl() || !GetValue(kValueKey)) return false;
    GPortSaver saver(&port);
    DrawPart(port, kPartHit, Moved(geometry_.hitRect));
    DrawPart(port, kPartName, Moved(geometry_.nameRect));
    DrawPart(port, kPartValue, Moved(geometry_.valueRect));
    const GIText nameStyle = GetPartTextInfo(kPartName);
    if (!geometry_.name.empty() && nameStyle.GetTextColor().a != 0) {
        port.GIText::Assign(nameStyle);
        const GGeoRect<float> name = Moved(geometry_.nameRect);
        port.DrawText(name, {0, 0}, geometry_.name);
        port.DrawText({name.right - 5, name.top, name.right - 5 + name.Width(), name.bottom}, {0, 0}, ":");
    }
    const std::string text = GetValueText();
    const GIText valueStyle = GetPartTextInfo(kPartValue);
    if (!text.empty() && valueStyle.GetTextColor().a != 0) {
        port.GIText::Assign(valueStyle);
        port.DrawText(Moved(geometry_.valueRect), {0, 0}, text);
    }
    return true;
}
