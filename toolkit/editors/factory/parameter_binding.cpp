// The binding of a created control to a shell parameter: the control gets a
// value carrying the controller's range, step, texts and default and the
// parameter index, which is how the shell finds the control again when the
// parameter changes (CEditorShellBasis::BindControls).

#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/controller_text_value.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/menu.h"

namespace {

// Buffer sizes of a name or unit (30 characters) and a value text (254).
constexpr long kNameSize = 31;
constexpr int kValueTextSize = 255;

bool HidesUnit(const CCTRLController& controller) { return (controller.GetFormatFlags() & kFormatNoUnit) != 0; }

std::string UnitOf(CCTRLController& controller) {
    char unit[kNameSize] = {};
    controller.GetUnit(unit, kNameSize);
    return HidesUnit(controller) ? std::string() : std::string(unit);
}

// The controller's value, range, default and enabled flag as a new value
// of the control; the texts are the caller's. A value typed in place is
// read by the controller, in the parameter's units.
GRP<GValue> MakeParameterValue(CEditorShellBasis& shell, CCTRLController& controller, long parameter,
                               const std::string& unit) {
    char name[kNameSize] = {};
    controller.GetName(name, kNameSize);
    GRP<GValue> value = GControllerTextValue::Create(name, unit.c_str(), controller.GetStepCount(), controller);
    value->SetParameterId(parameter);
    value->SetValue(controller.GetStep());
    value->SetResetValue(shell.GetParameterDefaultStep(parameter));
    // A fixed parameter is shown but not edited.
    const unsigned long flags = value->GetFlags();
    value->SetFlags(controller.IsFixed() ? (flags & ~GValue::kEnabled) : (flags | GValue::kEnabled));
    return value;
}

std::string ValueTextOf(CCTRLController& controller) {
    char text[kValueTextSize] = {};
    controller.GetValueAsString(text, kValueTextSize);
    return text;
}

// A step's short text when the controller has one, else its value text.
std::string MenuValueTextOf(CCTRLController& controller) {
    const char* shortText = controller.GetStepShortText(controller.GetStep());
    return shortText ? std::string(shortText) : ValueTextOf(controller);
}

// What a bound control holds of its parameter; no controller where there is
// nothing to bind.
struct TBoundValue {
    CCTRLController* controller = nullptr;
    GRP<GValue> value;
};

// The listener joins the control; then the parameter's value, its text
// made by `valueText`, becomes the control's value under `valueId`.
template <typename ValueText>
TBoundValue AttachParameterValue(CEditorShellBasis* shell, GControl& control, GListener* listener, long parameter,
                                 long valueId, ValueText valueText) {
    if (listener) control.AddListener(listener);
    if (parameter == 0 || !shell) return {};
    CCTRLController* controller = shell->GetController(parameter);
    if (!controller) return {};

    // A controller hides its unit for the one reading after a text of its
    // own ("Off"): the text is read first, then the unit it goes with.
    const std::string text = valueText(*controller);
    const std::string unit = UnitOf(*controller);
    GRP<GValue> value = MakeParameterValue(*shell, *controller, parameter, unit);
    value->SetText(text, unit);
    control.SetValueObject(value, valueId);
    return {controller, value};
}

}  // namespace

void GCreate::BindToParameter(GControl* control, GListener* listener, long parameter, long valueId) {
    if (!control) return;
    const TBoundValue bound = AttachParameterValue(shell_, *control, listener, parameter, valueId, ValueTextOf);
    if (!bound.controller) return;
    bound.value->SetParameterValue(bound.controller->GetValue());
    bound.controller->SetChanged(false);
}

void GCreate::BindPopUpToParameter(GControl* control, GListener* listener, long parameter, long valueId) {
    if (!control) return;
    const TBoundValue bound = AttachParameterValue(shell_, *control, listener, parameter, valueId, MenuValueTextOf);
    if (!bound.controller) return;
    CCTRLController* controller = bound.controller;
    control->SetResetValue(shell_->GetParameterDefaultStep(parameter), valueId);
    bound.value->SetParameterValue(controller->GetValue());
    // Only the first value owns the menu's lines.
    if (valueId == 0) {
        if (GMenu* menu = control->AsPopUpMenu()) CEditorShellBasis::RebuildMenu(*menu, *controller);
    }
    control->SetValue(controller->GetStep(), true, false, false, valueId, 0);
    controller->SetChanged(false);
}

void GCreate::BindContextMenuToParameter(GControl* control, GListener* listener, long parameter, long valueId) {
    if (!control || parameter == 0 || !shell_) return;
    BindPopUpToParameter(control, listener, parameter, valueId);
}
