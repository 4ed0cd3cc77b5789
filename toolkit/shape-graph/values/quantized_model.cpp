#include "toolkit/shape-graph/values/quantized_model.h"

#include "toolkit/shape-graph/core/value.h"
#include "toolkit/views/controls/control.h"

GRP<ZUZVmQuantized> ZUZVmQuantized::Create(GControl* control, long step) {
    return GRP<ZUZVmQuantized>(new ZUZVmQuantized(control, step));
}

namespace {

bool ShiftAlone(const GModifier& modifiers) {
    constexpr int kOthers = GModifier::kControl | GModifier::kOption | GModifier::kCommand;
    return (modifiers.GetBits() & GModifier::kShift) != 0 && (modifiers.GetBits() & kOthers) == 0;
}

}  // namespace

// The pointer's control value, moved back towards the current one until the
// distance is a whole number of steps.
float ZUZVmQuantized::GetNormValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control) return 0;
    const float position = ZUZVmRationalLinear::GetNormValue(value);
    if (ShiftAlone(GControl::GetCurrentModifiers())) return position;
    const long id = value->GetID();
    const long low = control->GetMinValue(id), high = control->GetMaxValue(id);
    if (high == low) return 0;
    const long current = control->GetValue(id);
    const long wanted = static_cast<long>((position + 0.00001) * static_cast<double>(high - low) + low);
    // C++'s remainder takes the sign of the distance, so the result lies
    // between the current value and the pointer's.
    const long landed = wanted - (wanted - current) % step_;
    return static_cast<float>(static_cast<double>(landed - low) / static_cast<double>(high - low));
}
