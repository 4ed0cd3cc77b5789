#include "toolkit/shape-graph/controls/surround_pan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/control_binding.h"
#include "toolkit/views/core/events.h"

namespace {

constexpr unsigned long kOpenFlags = 0x11;
constexpr long kSendWrite = 1;

bool Held(const GModifier& modifiers, int bits) { return (modifiers.GetBits() & bits) == bits; }

}  // namespace

ZUZCtSurroundPan::ZUZCtSurroundPan(GView* parent, long id, const Rect& frame, const std::string& name)
    : ZUZControl(parent, id, frame, name) {
    if (!HasValue(kValueSeparationOn)) SetValueRange(0, 0, 1, kValueSeparationOn);
    ResetBackShape();
    SetActionMode(kModeFree);
}

ZUZCtSurroundPan::~ZUZCtSurroundPan() = default;

double ZUZ::WrapAngleToRange(double degrees, double bound1, double bound2) {
    const double lo = std::min(bound1, bound2), hi = std::max(bound1, bound2);
    double x = ZUZCtSurroundPan::GetCoAngle360(degrees);
    if (x < lo) x = hi - (lo - x);
    else if (x > hi) x = x - hi + lo;
    return x;
}

ZUZCoPointXY ZUZ::PolarPoint(double radius, double degrees) {
    ZUZCoPointXY p;
    p.SetPolar(radius, degrees);
    return p;
}

double ZUZCtSurroundPan::GetCoAngle360(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    if (degrees >= 0) return degrees - 360.0 * std::trunc(degrees / 360.0);
    const double turned = degrees + 360.0 * std::ceil(-degrees / 360.0);
    return turned >= 360.0 ? turned - 360.0 : turned;
}

bool ZUZCtSurroundPan::GetDiversityAngles(double& angle, double& spread, double& diversity) const {
    angle = GetNormValue(kValueAngle) * -360.0 + 270.0;
    spread = (GetNormValue(kValueSpread) - 0.5f) * 180.0;
    diversity = GetNormValue(kValueDiversity) * 180.0;
    return true;
}

float ZUZCtSurroundPan::GetInvertedDiversity() const { return 1.0f - GetNormValue(kValueDiversity); }

bool ZUZCtSurroundPan::HasSpreadPoints() const {
    return static_cast<bool>(Child(kLeftSpreadThumb)) && static_cast<bool>(Child(kRightSpreadThumb));
}

GRP<ZUZValue> ZUZCtSurroundPan::ThumbValue(long key, long index) const {
    const GRP<ZUZObject> thumb = Child(key);
    const GRP<ZUZValueHandler> handler = thumb ? thumb->GetValueHandler(0) : GRP<ZUZValueHandler>();
    return handler ? handler->GetValue(index) : GRP<ZUZValue>();
}

bool ZUZCtSurroundPan::IsChild(const GRP<ZUZObject>& object, long key) const {
    return object && object.Get() == Child(key).Get();
}

bool ZUZCtSurroundPan::SetActionMode(long mode) {
    const bool changed = ZUZObject::SetActionMode(mode);
    const GRP<ZUZObject> touched = GetTouchedObject();
    if (!Child(kCentreThumb) || !touched) return false;
    const long reference =
        IsChild(touched, kLeftSpreadThumb) || IsChild(touched, kRightSpreadThumb) ? touched->GetId() : kCentreThumb;
    bool shaped = false;
    if (mode == kModeRadiusFixed || mode == kModeAngleFixed) {
        const GRP<ZUZValue> value = ThumbValue(reference, mode == kModeRadiusFixed ? 0 : 1);
        if (value) shaped = SetBackShape(mode == kModeRadiusFixed ? kBackCircle : kBackLine, value->GetValue());
    } else {
        shaped = ResetBackShape();
    }
    return changed || shaped;
}

bool ZUZCtSurroundPan::UpdateActionMode(const GModifier& modifiers) {
    long mode = kModeFree;
    const bool free = IsChild(GetTouchedObject(), kSeparation) || Held(modifiers, GModifier::kShift) ||
                      Held(modifiers, GModifier::kControl);
    if (!free && Held(modifiers, GModifier::kOption | GModifier::kCommand)) mode = kModeAngleFixed;
    else if (!free && Held(modifiers, GModifier::kCommand)) mode = kModeRadiusFixed;
    if (!SetActionMode(mode)) return false;
    LockThumbValues(IsTracking());
    return true;
}

bool ZUZCtSurroundPan::LockThumbValues(bool dragging) {
    if (!Child(kCentreThumb) || !GetTouchedObject()) return false;
    const long mode = GetActionMode();
    const unsigned long radiusFlags = mode == kModeRadiusFixed && dragging ? 0 : kOpenFlags;
    const unsigned long directionFlags = mode == kModeAngleFixed && dragging ? 0 : kOpenFlags;
    bool changed = false;
    for (const long key : {kCentreThumb, kLeftSpreadThumb, kRightSpreadThumb}) {
        if (const GRP<ZUZValue> radius = ThumbValue(key, 0)) changed |= radius->SetFlags(radiusFlags);
        if (const GRP<ZUZValue> direction = ThumbValue(key, 1)) changed |= direction->SetFlags(directionFlags);
    }
    return changed;
}

bool ZUZCtSurroundPan::SetOpened(long id, long value, std::initializer_list<GRP<ZUZValue>> opened) {
    std::vector<std::pair<GRP<ZUZValue>, unsigned long>> saved;
    for (const GRP<ZUZValue>& v : opened) {
        if (!v) continue;
        saved.emplace_back(v, v->GetFlags());
        v->SetFlags(kOpenFlags);
    }
    const bool written = SetValue(value, false, true, true, id, kSendWrite);
    for (const auto& [v, flags] : saved) v->SetFlags(flags);
    return written;
}

bool ZUZCtSurroundPan::FlipAngle() {
    const GRP<ZUZValue> angle = ThumbValue(kCentreThumb, 1);
    if (!angle) return false;
    const long v = GetValue(kValueAngle), min = GetMinValue(kValueAngle);
    const long half = static_cast<long>(static_cast<unsigned long>(GetValueRange(kValueAngle)) / 2);
    const long flipped = v < half + min ? v + half : v - half;
    return SetOpened(kValueAngle, flipped,
                     {angle, ThumbValue(kLeftSpreadThumb, 1), ThumbValue(kRightSpreadThumb, 1)});
}

bool ZUZCtSurroundPan::MirrorSpread() {
    const GRP<ZUZValue> left = ThumbValue(kLeftSpreadThumb, 1), right = ThumbValue(kRightSpreadThumb, 1);
    if (!left || !right) return false;
    const long v = GetValue(kValueSpread), min = GetMinValue(kValueSpread);
    const long half = static_cast<long>(static_cast<unsigned long>(GetValueRange(kValueSpread)) / 2);
    return SetOpened(kValueSpread, (half + min) * 2 - v, {left, right});
}

std::string ZUZCtSurroundPan::ValueTextWithUnit(long id) const {
    if (!HasValue(id)) return {};
    return GetValueText(id) + GetValueUnit(id);
}

std::string ZUZCtSurroundPan::GetTipText() const {
    const GRP<ZUZObject> touched = GetTouchedObject();
    if (!touched) return {};
    const std::string diversity = "\nDiversity: " + ValueTextWithUnit(kValueDiversity);
    if (IsChild(touched, kCentreThumb)) return "Angle: " + ValueTextWithUnit(kValueAngle) + diversity;
    if (IsChild(touched, kLeftSpreadThumb) || IsChild(touched, kRightSpreadThumb))
        return "Spread: " + ValueTextWithUnit(kValueSpread) + diversity;
    return touched->GetName();
}

std::string ZUZCtSurroundPan::GetToolTipText(long /*id*/) const { return GetTipText(); }

GControl::GHotSpot ZUZCtSurroundPan::HitTestHotSpot(const Point& local) {
    const GHotSpot found = ZUZControl::HitTestHotSpot(local);
    const GRP<ZUZObject> touched = GetTouchedObject();
    const GRP<ZUZCoordSystem> field = GetActiveCoordSystem();
    const GRP<ZUZValue> radius = ThumbValue(kCentreThumb, 0);
    if (!touched || touched.Get() != static_cast<ZUZObject*>(this) || !field || !radius) return found;
    const ZUZCoPointXY p = field->PxToCo(ZUZPxPoint(local.x, local.y));
    const float distance = std::sqrt(static_cast<float>(p.x * p.x + p.y * p.y));
    if (radius->GetMax() >= distance) return {kPartField, 0};
    return {0, -1};
}

bool ZUZCtSurroundPan::HandleModifiers(const GModifier& modifiers) {
    if (!UpdateActionMode(modifiers)) return false;
    InvalidatePxRect(GetBounds(), 0);
    return true;
}

bool ZUZCtSurroundPan::HandleMouseMoved(const Point& point, long kind) {
    const bool hovered = GetHoverHotSpot().part != 0;
    const bool handled = ZUZControl::HandleMouseMoved(point, kind);
    const bool moded = HandleModifiers(GetCurrentModifiers());
    if (hovered != (GetHoverHotSpot().part != 0) || GetActiveChild().Get() != GetPreviousActiveChild().Get() ||
        moded)
        Invalidate();
    return handled;
}

bool ZUZCtSurroundPan::FieldPoint(ZUZCoPointXY& point) const {
    const GRP<ZUZCoordSystem> field = GetActiveCoordSystem();
    if (!field) return false;
    const Point mouse = GetCurrentMousePoint(), offset = GetDragOffset();
    point = field->PxToCo(ZUZPxPoint(mouse.x - offset.x, mouse.y - offset.y));
    return true;
}

void ZUZCtSurroundPan::TrackMouseBegin(const GHotSpot& hotSpot) {
    // The keys held at the press choose the mode: the hover before it may
    // not have seen them.
    UpdateActionMode(GetCurrentModifiers());
    LockThumbValues(true);
    if (hotSpot.part != kPartField) {
        ZUZControl::TrackMouseBegin(hotSpot);
        return;
    }
    const GRP<ZUZObject> centre = Child(kCentreThumb);
    ZUZCoPointXY point;
    if (!FieldPoint(point) || GetActionMode() != kModeFree || !centre) {
        // Modes 1 and 2 move the thumb from where it is, on the next drag.
        return;
    }
    centre->SetCoPosition(point);
    SetClickHotSpot({kPartThumb, 0});
    SetTouchedObject(centre);
    SetActiveChild(centre);
    Invalidate();
}

void ZUZCtSurroundPan::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    // Keys pressed or released during the drag change the mode at once.
    UpdateActionMode(GetCurrentModifiers());
    const long mode = GetActionMode();
    const GHotSpot clicked = GetClickHotSpot();
    if ((mode == kModeRadiusFixed || mode == kModeAngleFixed) && clicked.part == kPartField) {
        const GRP<ZUZObject> centre = Child(kCentreThumb);
        ZUZCoPointXY point;
        if (!centre || !FieldPoint(point)) return;
        const ZUZHotSpot thumb(centre, kPartThumb, clicked.subPart);
        if (!centre->OnZUZAction(thumb, point, inside, wasInside).IsEmpty()) Invalidate();
        return;
    }
    ZUZControl::TrackMouse(hotSpot, inside, wasInside);
    if (mode == kModeFree) ResetBackShape();
}

void ZUZCtSurroundPan::EndAction(const GHotSpot& hotSpot, bool inside) {
    // The release's last write keeps the mode's lock; the values open after.
    ZUZControl::EndAction(hotSpot, inside);
    LockThumbValues(false);
}

bool ZUZCtSurroundPan::HandleOptionClickReset(const GHotSpot& /*hotSpot*/) {
    if (!ZUZ::IsOptionAlone(GetCurrentModifiers())) return false;
    for (const long id : {kValueAngle, kValueRadius, kValueSpread, kValueDiversity}) {
        ZUZ::ResetControlValueToDefault(*this, id);
    }
    if (GetNormValue(kValueSeparationOn) == 1.0f) {
        for (const long id : {kValueSeparationTopX, kValueSeparationBottomX, kValueSeparationY}) {
            ZUZ::ResetControlValueToDefault(*this, id);
        }
    }
    return true;
}
