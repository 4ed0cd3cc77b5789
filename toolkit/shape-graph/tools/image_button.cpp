#include "toolkit/shape-graph/tools/image_button.h"

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/tools/value_write.h"
#include "toolkit/shape-graph/values/control_binding.h"

namespace {

constexpr long kValueKey = 1;

bool Contains(const GGeoRect<float>& r, const ZUZPxPoint& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

ZUZToButton::ZUZToButton(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value)
    : ZUZTool(name, owner) {
    SetValue(kValueKey, value);
}

GRP<ZUZToButton> ZUZToButton::Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value) {
    return GRP<ZUZToButton>(new ZUZToButton(name, owner, value));
}

bool ZUZToButton::SetPxRect(const GGeoRect<float>& rect) { return ZUZ::SetAttribute(rect_, rect); }
bool ZUZToButton::SetMode(long mode) { return ZUZ::SetAttribute(mode_, mode); }
bool ZUZToButton::SetPressedWhileOn(bool pressed) { return ZUZ::SetAttribute(pressedWhileOn_, pressed); }

bool ZUZToButton::IsOn() const {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    return value && value->IsOn();
}

std::pair<bool, long> ZUZToButton::GetFrameIndex(uint32_t state) const {
    const long on = IsOn() ? 1 : 0;
    if (state & 0xf000u) return {true, 4 + on};
    if (state & 0x0f00u) return {true, 2 + on};
    if (state & 0x00ffu) return {true, on};
    return {false, -1};
}

GGeoRect<float> ZUZToButton::GetPxRect() const {
    const ZUZPxPoint at = GetPxOffset();
    return {rect_.left + at.x, rect_.top + at.y, rect_.right + at.x, rect_.bottom + at.y};
}

ZUZTool::Pair ZUZToButton::HitTest(const ZUZPxPoint& point) {
    const ZUZPxPoint at = GetPxOffset();
    const ZUZPxPoint p(point.x - at.x, point.y - at.y);
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!value || !Contains(rect_, p)) return {};
    const auto [shown, frame] = GetFrameIndex(GetState());
    if (!shown || !GImageArrayMixin::HitTest({p.x, p.y}, kImageButton, frame, 0)) return {};
    return {kPartButton, value->GetID()};
}

GGeoRect<float> ZUZToButton::OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) {
    GGeoRect<float> area = ZUZTool::OnZUZActionBegin(hit, p);
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (hit.part != kPartButton || !value) return area;
    if (value->IsOn()) {
        SetPressedWhileOn(true);
        return area;
    }
    const bool changed = ZUZ::WriteOn(*value, true, true, true, true);
    SetPressedWhileOn(false);
    if (changed) area |= GetPxInvalidRect();
    return area;
}

GGeoRect<float> ZUZToButton::OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& p, bool inside) {
    GGeoRect<float> area;
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (hit.part == kPartButton && value && (pressedWhileOn_ || mode_ == kModeMomentary)) {
        SetPressedWhileOn(false);
        if (ZUZ::WriteOn(*value, false, true, true, true)) area |= GetPxInvalidRect();
    }
    area |= ZUZTool::OnZUZActionEnd(hit, p, inside);
    return area;
}

GGeoRect<float> ZUZToButton::OnZUZOptionClick(const Pair&, const ZUZPxPoint&, const GModifier& modifiers) {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (!value || !ZUZ::IsOptionAlone(modifiers)) return ZUZ::PxRectEmpty;
    return ZUZ::ResetValue(*value) ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

bool ZUZToButton::Draw(GPort& port, const GGeoRect<float>&) {
    GPortSaver saver(&port);
    const auto [shown, frame] = GetFrameIndex(GetState());
    // No frame for a hidden, disabled button: nothing to draw.
    if (!shown) return true;
    const ZUZPxPoint at = GetPxOffset();
    DrawImageFrameInPort(&port, {at.x, at.y}, kImageButton, frame, 0);
    return true;
}
