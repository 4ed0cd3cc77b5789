// The controls' change messages: value changes of parameter controls,
// edit gestures, reset requests and the shell's own control ids.

#include <cstring>
#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/text_edit_attachment.h"
#include "toolkit/views/controls/value.h"

namespace {

// A text entry value (GTextEditAttachment::kTextEntryKind) sets the
// controller's text; every other kind sets steps.
constexpr int kValueTextSize = 128;
// The kinds of values a plug-in answers itself.
constexpr long kCustomItemsKind = 2;
constexpr long kCustomLongKind = 3;
constexpr long kCustomBoolKind = 4;
constexpr long kCustomBool2Kind = 5;
constexpr long kCustomByteKind = 6;
constexpr long kCustomActionKind = 7;
constexpr long kCustomAction2Kind = 8;

}  // namespace

void CEditorShellBasis::OnControlMessage(GChangeMessage& message) {
    lastMessage_ = message;
    const long id = message.GetId();
    if (HasList(id)) {
        HandleListValue(message);
    } else if (HasCustomValue(id)) {
        HandleCustomValue(message);
    } else if (id < 0) {
        HandleEditNotice(message);
    } else if (IsParameterControlId(id)) {
        HandleParameterControl(message);
        ControlsUpdated(0, id);
    } else {
        ControlsUpdated(0, id);
        if (id != kQuietCustomId) OnCustomMessage(id, message.GetValueId(), message.GetValue());
    }
}

// The control shows the plug-in's selection; its value is marked while any
// item of the list reports a state.
void CEditorShellBasis::HandleListValue(const GChangeMessage& message) {
    const long id = message.GetId();
    GControl* control = GetControl(static_cast<unsigned long>(id));
    const long valueId = message.GetValueId();
    const GRP<GValue> value = control ? control->GetValueObject(valueId) : GRP<GValue>();
    if (!value) return;
    const long selection = GetListSelection(id);
    bool anyState = false;
    for (const std::string& item : GetListItems(id)) anyState = GetListItemState(id, item) != 0 || anyState;
    value->SetFlags(anyState ? (value->GetFlags() | GValue::kMarked) : (value->GetFlags() & ~GValue::kMarked));
    if (control->GetValue(valueId) != selection) control->SetValue(selection, true, false, false, valueId, 0);
}

// The plug-in answers the value by its kind; the control follows when the
// answer differs. Actions only run.
void CEditorShellBasis::HandleCustomValue(const GChangeMessage& message) {
    const long id = message.GetId();
    GControl* control = GetControl(static_cast<unsigned long>(id));
    const long valueId = message.GetValueId();
    const GRP<GValue> value = control ? control->GetValueObject(valueId) : GRP<GValue>();
    if (!value) return;
    long answer = control->GetValue(valueId);
    switch (value->GetKind()) {
        case kCustomItemsKind:
            // The items are the plug-in's own; the control keeps its value.
            GetCustomItems(id);
            return;
        case kCustomLongKind: answer = GetCustomLong(id, value.Get()); break;
        case kCustomBoolKind: answer = GetCustomBool(id, value.Get()) ? 1 : 0; break;
        case kCustomBool2Kind: answer = GetCustomBool2(id, value.Get()) ? 1 : 0; break;
        case kCustomByteKind: answer = GetCustomByte(id, value.Get()); break;
        case kCustomActionKind: CustomAction(id); return;
        case kCustomAction2Kind: CustomAction2(id); return;
        default: return;
    }
    if (answer != control->GetValue(valueId)) control->SetValue(answer, true, false, false, valueId, 0);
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

    if (value && value->GetKind() == GTextEditAttachment::kTextEntryKind) {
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
