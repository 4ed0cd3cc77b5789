// The controls' change messages: value changes of parameter controls,
// edit gestures, reset requests and the shell's own control ids.

#include <cstring>
#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/views/controls/control.h"

namespace {

// A text entry value; every other kind sets steps.
constexpr long kTextEntryKind = 1;
constexpr int kValueTextSize = 128;

}  // namespace

void CEditorShellBasis::OnControlMessage(GChangeMessage& message) {
    lastMessage_ = message;
    const long id = message.GetId();
    if (id < 0) {
        HandleEditNotice(message);
    } else if (IsParameterControlId(id)) {
        HandleParameterControl(message);
        ControlsUpdated(0, id);
    } else {
        ControlsUpdated(0, id);
        if (id != kQuietCustomId) OnCustomMessage(id, message.GetValueId(), message.GetValue());
    }
}

// Gesture and reset notices name the control in the value id and the
// control's value in the value.
void CEditorShellBasis::HandleEditNotice(const GChangeMessage& message) {
    const long id = message.GetId();
    const long controlId = message.GetValueId();
    const long valueId = message.GetValue();
    if (id < GControl::kResetRequestMessage || id > GControl::kMouseEditBeginsMessage) return;
    if (!IsParameterControlId(controlId)) return;
    GControl* control = GetControl(static_cast<unsigned long>(controlId));
    if (!control) return;
    const long parameter = BoundParameter(*control, valueId);
    if (!IsParameterIndex(parameter)) return;

    switch (id) {
        case GControl::kResetRequestMessage:
            ResetParameterFromControl(parameter, controlId, valueId);
            break;
        case GControl::kMouseEditBeginsMessage:
        case GControl::kDiscreteEditBeginsMessage:
        case GControl::kMouseEditEndsMessage:
        case GControl::kDiscreteEditEndsMessage:
            if (CCTRLController* controller = GetController(parameter)) {
                const bool begins =
                    id == GControl::kMouseEditBeginsMessage || id == GControl::kDiscreteEditBeginsMessage;
                controller->SetTouched(begins, nullptr);
            }
            break;
        default:
            break;
    }
}

void CEditorShellBasis::HandleParameterControl(const GChangeMessage& message) {
    GControl* control = GetControl(static_cast<unsigned long>(message.GetId()));
    if (!control) return;
    const long valueId = message.GetValueId();
    const long parameter = BoundParameter(*control, valueId);
    if (parameter < 1) return;
    CCTRLController* controller = GetController(parameter);
    if (!controller) return;
    const bool final = message.IsFinal();
    const long reason = ReasonFor(*controller, final);
    const GRP<GValue> value = control->GetValueObject(valueId);

    if (value && value->GetKind() == kTextEntryKind) {
        char current[kValueTextSize] = {};
        const bool hasText = controller->GetValueAsString(current, kValueTextSize);
        const std::string entered = control->GetValueText(valueId);
        if (!hasText || entered != current || final) {
            if (!controller->IsFixed()) controller->SetText(entered.c_str(), reason);
            UpdateControls();
        }
        return;
    }
    if (controller->GetStep() != message.GetValue() || final) {
        if (!controller->IsFixed()) controller->SetStep(message.GetValue(), reason, nullptr);
        UpdateControls();
    }
}

long CEditorShellBasis::ReasonFor(const CCTRLController& controller, bool final) const {
    if ((controller.GetStateFlags() & kCtrlCompletingReason) == 0) return kReasonUser;
    return final ? kReasonCompleting : kReasonSilent;
}
