#include "toolkit/editors/factory/remote_button.h"

#include <algorithm>

GRemoteButton::GRemoteButton(GView* parent, const TInfo& info, unsigned long tag, GControl* target, long value,
                             long valueId, long option)
    : GImageButton(parent, info, static_cast<long>(tag), option) {
    if (target) params_.push_back({target, value, valueId, false});
}

bool GRemoteButton::AddParam(GControl* target, long value, long valueId) {
    if (!target) return false;
    params_.push_back({target, value, valueId, false});
    return true;
}

bool GRemoteButton::RemoveParam(GControl* target, long valueId) {
    if (!target || valueId < 0) return false;
    const auto found = std::find_if(params_.begin(), params_.end(), [&](const TParam& record) {
        return record.target == target && record.valueId == valueId;
    });
    if (found == params_.end()) return false;
    params_.erase(found);
    return true;
}

void GRemoteButton::Draw(GPort* port) {
    if (HasImage(0)) GImageButton::Draw(port);
}

void GRemoteButton::UpdateValuePos(bool invalidate, bool notify, bool force, long id) {
    GImageButton::UpdateValuePos(invalidate, notify, force, id);
    if (GetButtonState() != kStateOn) return;
    // By index: a target's change may add or remove records.
    for (size_t i = 0; i < params_.size(); ++i) {
        if (!params_[i].busy) Apply(i);
    }
}

void GRemoteButton::Apply(size_t index) {
    params_[index].busy = true;
    const TParam record = params_[index];
    record.target->SetValue(record.value, false, true, true, record.valueId, kMouseEdit);
    // The target's change is complete: its parameter takes it as final.
    record.target->EndEdit(kMouseEdit);
    record.target->Invalidate();
    if (index < params_.size()) params_[index].busy = false;
}
