// Which controls show which parameters, and their refresh from the
// parameters' controllers.

#include <algorithm>
#include <memory>
#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/menu.h"

namespace {

// Text sizes of a step text, a controller's unit and a value text.
constexpr long kStepTextSize = 256;
constexpr long kUnitSize = 32;

bool ShowsUnit(const CCTRLController& controller) { return (controller.GetFormatFlags() & kFormatNoUnit) == 0; }

}  // namespace

// Every controller may show in the editor, also those a shell keeps out of
// its saved and host-visible parameters (such as the heights the channel
// EQ's handles sit at).
bool CEditorShellBasis::IsParameterIndex(long index) { return index >= 1 && index < GetControllerCount(); }

// A value that only names its parameter by its tag (a radio group's
// member) is not refreshed from it: it shows its own value, not the step.
long CEditorShellBasis::RefreshedParameter(const GControl& control, long valueId) {
    const long parameter = control.GetValueParamId(valueId);
    return IsParameterIndex(parameter) ? parameter : 0;
}

long CEditorShellBasis::BoundParameter(const GControl& control, long valueId) {
    const long parameter = control.GetValueParamId(valueId);
    if (IsParameterIndex(parameter)) return parameter;
    const GRP<GValue> value = control.GetValueObject(valueId);
    return value ? value->GetLinkedParameterId() : 0;
}

void CEditorShellBasis::BindControls() {
    controlMap_.clear();
    for (long id = kFirstParameterControl; id < controlCount_; ++id) {
        GControl* control = GetControl(static_cast<unsigned long>(id));
        if (!control) continue;
        for (long valueId : control->GetValueIds()) {
            const long index = RefreshedParameter(*control, valueId);
            if (!IsParameterIndex(index) || !GetController(index)) continue;
            std::vector<GControl*>& bound = controlMap_[index];
            // A control with two values on one parameter is listed once.
            if (std::find(bound.begin(), bound.end(), control) == bound.end()) bound.push_back(control);
        }
    }
}

std::vector<GControl*> CEditorShellBasis::GetBoundControls(long index) const {
    const auto found = controlMap_.find(index);
    return found == controlMap_.end() ? std::vector<GControl*>{} : found->second;
}

bool CEditorShellBasis::UpdateControls() {
    bool refreshed = false;
    for (const auto& [index, controls] : controlMap_) {
        CCTRLController* controller = GetController(index);
        if (!controller || !controller->IsChanged()) continue;
        for (GControl* control : controls) {
            RefreshControl(*control, *controller, index);
            refreshed = true;
        }
    }
    ClearControlsNeedRefresh();
    for (const auto& entry : controlMap_) {
        CCTRLController* controller = GetController(entry.first);
        if (!controller || !controller->IsChanged()) continue;
        controller->SetChanged(false);
        ControlsUpdated(entry.first, 0);
    }
    return refreshed;
}

void CEditorShellBasis::RefreshControl(GControl& control, CCTRLController& controller, long index) {
    for (long valueId : control.GetValueIds()) {
        if (RefreshedParameter(control, valueId) == index) RefreshValue(control, controller, valueId);
    }
}

void CEditorShellBasis::RefreshValue(GControl& control, CCTRLController& controller, long valueId) {
    // A menu's lines are the steps of its value 0; another value of it
    // only carries a parameter along.
    if (GMenu* menu = control.AsPopUpMenu(); menu && valueId == 0) RebuildMenu(*menu, controller);
    if (const GRP<GValue> value = control.GetValueObject(valueId)) value->SetParameterValue(controller.GetValue());

    char text[kStepTextSize] = {};
    char unit[kUnitSize] = {};
    const long step = controller.GetStep();
    if (const char* shortText = controller.GetStepShortText(step); shortText && shortText[0] != '\0') {
        controller.GetUnit(unit, kUnitSize);
        control.SetValueTextAndUnit(shortText, unit, valueId);
    } else {
        controller.GetValueAsString(text, kStepTextSize);
        if (ShowsUnit(controller)) controller.GetUnit(unit, kUnitSize);
        control.SetValueTextAndUnit(text, unit, valueId);
    }
    control.SetValue(step, true, false, false, valueId, 0);
    // A control that waits to redraw shows the new value now, unless the
    // user is moving it.
    if (control.IsShown() && !control.IsTracking() && controller.IsChanged()) control.RunDeferredUpdate();
}

void CEditorShellBasis::RebuildMenu(GMenu& menu, CCTRLController& controller) {
    menu.RemoveItems(0, -1);
    const bool showUnit = ShowsUnit(controller);
    for (long step = 0; step <= controller.GetStepCount(); ++step) {
        char stepText[kStepTextSize] = {};
        controller.StepToText(stepText, kStepTextSize, step);
        if (stepText[0] == '\0') break;
        char unit[kUnitSize] = {};
        controller.GetUnit(unit, kUnitSize);
        std::string text = stepText;
        if (showUnit && unit[0] != '\0') text.append(" ").append(unit);
        // Step texts are shown as they are: a colon in a text or a unit
        // must not open a sub-menu, nor a lone "-" make a separator.
        auto line = std::make_unique<GMenuTextEntry>(text.c_str(), controller.GetStepShortText(step), step);
        line->SetEnabled(controller.IsStepEnabled(step));
        menu.AppendItem(std::move(line));
    }
}
