#include "toolkit/views/controls/value_changer.h"

GValueChanger::GValueChanger(GControl* source, GControl* control, long value, long valueId)
    : GView(source, 0, Rect(), true, true) {
    if (control == nullptr) return;
    if (source != nullptr) source->AddListener(this);
    AddParam(control, value, valueId);
}

void GValueChanger::AddParam(GControl* control, long value, long valueId) {
    if (control != nullptr) params_.push_back({control, value, valueId, false});
}

// Listening is off while the notice goes out, so that a changer that hears
// its own listeners does not pass it on twice.
void GValueChanger::ForwardNotice(const GChangeMessage& message) {
    GChangeMessage copy = message;
    GListener::SetEnabled(false);
    GSender::Notify(copy);
    GListener::SetEnabled(true);
}

// By index, never by reference: the control's listeners may add records
// to this changer while it is told.
void GValueChanger::Apply(size_t index) {
    const TParam param = params_[index];
    params_[index].busy = true;
    param.control->SetValue(param.value, false, true, true, param.valueId, GControl::kMouseEdit);
    param.control->EndEdit(GControl::kMouseEdit);
    param.control->Invalidate();
    params_[index].busy = false;
}

void GValueChanger::OnMessage(const GChangeMessage& message) {
    if (message.GetId() <= 0) {
        ForwardNotice(message);
        return;
    }
    for (size_t i = 0; i < params_.size(); ++i)
        if (!params_[i].busy) Apply(i);
}
