// The binding of the table-kept effect controls: straight to the plug-in
// shell's parameters, by step, with no editor shell in between. The shell
// finds a control again by the parameter id its value carries.

#include <algorithm>
#include <string>

#include "plugin-framework/editor/editor_shell.h"
#include "plugin-framework/plugin_shell.h"
#include "toolkit/editors/factory/controller_text_value.h"
#include "toolkit/editors/factory/fx_control_functions.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/menu.h"

namespace fx_controls {
namespace {

// Buffer sizes of a name or unit (30 characters) and a step text (254).
constexpr long kNameSize = 31;
constexpr long kStepTextSize = 255;

std::string UnitOf(CPlugInShell& shell, long parameter) {
    char unit[kNameSize] = {};
    shell.GetParameterUnit(parameter, unit, kNameSize);
    return unit;
}

std::string StepTextOf(CPlugInShell& shell, long parameter, long step) {
    char text[kStepTextSize] = {};
    shell.GetParameterStepText(parameter, text, kStepTextSize, step);
    return text;
}

// A parameter that cannot be read shows as 0.
float CurrentValueOf(CPlugInShell& shell, long parameter) {
    float value = 0.0f;
    if (!shell.GetParameter(parameter, &value)) value = 0.0f;
    return value;
}

// The parameter's steps, current step, default and texts as a new value of
// the control under valueId; the value text is the caller's. A value typed
// in place is read by the parameter's controller where it has one.
GRP<GValue> AttachValue(CPlugInShell& shell, GControl& control, long parameter, long valueId,
                        const std::string& valueText) {
    char name[kNameSize] = {};
    shell.GetParameterName(parameter, name, kNameSize);
    const std::string unit = UnitOf(shell, parameter);
    const long maximum = shell.GetParameterMaxStep(parameter);
    CCTRLController* controller = shell.GetController(parameter);
    GRP<GValue> value = controller ? GControllerTextValue::Create(name, unit.c_str(), maximum, *controller)
                                   : GValue::Create(name, unit.c_str(), 0, 0, maximum, 0);
    GCheckAlloc(value.Get());
    value->SetParameterId(parameter);
    value->SetValue(shell.GetParameterStep(parameter));
    value->SetResetValue(shell.GetParameterDefaultStep(parameter));
    value->SetText(valueText, unit);
    control.SetValueObject(value, valueId);
    value->SetParameterValue(CurrentValueOf(shell, parameter));
    return value;
}

bool HasSteps(CPlugInShell* shell, long parameter) {
    return parameter != 0 && shell && shell->GetParameterMaxStep(parameter) != 0;
}

}  // namespace

void BindControlToParameter(CPlugInShell* shell, GControl* control, GListener* listener, long parameter,
                            long valueId) {
    if (!control) return;
    if (listener) control->AddListener(listener);
    if (!HasSteps(shell, parameter)) return;
    const long step = shell->GetParameterStep(parameter);
    AttachValue(*shell, *control, parameter, valueId, StepTextOf(*shell, parameter, step));
    shell->SetParameterChanged(parameter, false);
}

void BindMenuToParameter(CPlugInShell* shell, GControl* control, GListener* listener, long parameter,
                         long valueId) {
    if (!control || parameter == 0) return;
    if (listener) control->AddListener(listener);
    if (!HasSteps(shell, parameter)) return;
    const long step = shell->GetParameterStep(parameter);
    const char* shortText = shell->GetParameterStepShortText(parameter, step);
    AttachValue(*shell, *control, parameter, valueId,
                shortText ? std::string(shortText) : StepTextOf(*shell, parameter, step));
    control->SetResetValue(shell->GetParameterDefaultStep(parameter), 0);
    // Only the first value owns the menu's lines; they are written as the
    // steps read, so a colon or a lone "-" in a text stays text.
    if (valueId == 0) {
        GMenu* menu = control->AsPopUpMenu();
        CCTRLController* controller = shell->GetController(parameter);
        if (menu && controller) CEditorShellBasis::RebuildMenu(*menu, *controller);
    }
    control->SetValue(step, false, false, false, valueId, 0);
    shell->SetParameterChanged(parameter, false);
}

void UpdateControlsFromShell(CPlugInShell* shell, const ControlTable& table, long count) {
    if (!shell) return;
    const long last = std::min(count, static_cast<long>(table.size()));
    for (long id = 1; id < last; ++id) {
        GControl* control = table[static_cast<size_t>(id)];
        if (!control) continue;
        for (long valueId : control->GetValueIds()) {
            const long parameter = control->GetValueParamId(valueId);
            if (parameter == 0) continue;
            // A parameter without steps has nothing to show: the rest of
            // this control is left as it is.
            if (shell->GetParameterMaxStep(parameter) == 0) break;
            const long step = shell->GetParameterStep(parameter);
            control->SetValue(step, false, false, false, valueId, 0);
            control->SetValueTextAndUnit(StepTextOf(*shell, parameter, step), UnitOf(*shell, parameter), valueId);
            // The parameter's own value rides on the value object; the
            // control's float setter would move the step instead.
            if (GRP<GValue> value = control->GetValueObject(valueId))
                value->SetParameterValue(CurrentValueOf(*shell, parameter));
        }
    }
}

}  // namespace fx_controls
