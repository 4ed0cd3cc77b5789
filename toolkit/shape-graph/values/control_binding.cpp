#include "toolkit/shape-graph/values/control_binding.h"

#include "toolkit/shape-graph/core/value.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/events.h"

namespace ZUZ {

namespace {
constexpr long kEditReset = 2;
}  // namespace

void BindToControl(ZUZValue& value, long maximum) {
    GControl* control = value.GetControl();
    const long id = value.GetID();
    // Only ids above 0 name control values.
    if (!control || id <= 0 || control->HasValue(id)) return;
    control->SetValueObject(GValue::Create(value.GetName().c_str(), "", 0, 0, maximum, 1), id);
    value.WriteToControl(false, true);
}

bool ResetControlValueToDefault(GControl& control, long id) {
    if (!control.HasValue(id)) return false;
    return control.SetValue(control.GetResetValue(id), true, true, false, id, kEditReset);
}

bool IsOptionAlone(const GModifier& modifiers) {
    constexpr int kAll = GModifier::kShift | GModifier::kControl | GModifier::kOption | GModifier::kCommand;
    return (modifiers.GetBits() & kAll) == GModifier::kOption;
}

}  // namespace ZUZ
