#include "toolkit/views/controls/bitmap_group.h"

#include <algorithm>

GBitmapGroup::GBitmapGroup(GView* parent, long id, long tag, long valueCount)
    : GControl(parent, id, Rect(), tag, 0, 0, 0, valueCount) {}

long GBitmapGroup::AddSlave(GControl* control, long valueId, long clearMask) {
    if (control != nullptr && slaves_.size() < kMaxSlaves) {
        slaves_.push_back({control, valueId, clearMask});
        slaveSenders_.push_back(&control->GetValueSender());
        control->AddListener(this);
        SetMaxValue(GetMaxValue(0) | BitOf(slaves_.size() - 1), 0);
    }
    return static_cast<long>(slaves_.size());
}

bool GBitmapGroup::SetSlaveClearMask(unsigned long index, long mask) {
    if (index >= slaves_.size() || slaves_[index].clearMask == mask) return false;
    slaves_[index].clearMask = mask;
    return true;
}

bool GBitmapGroup::IsPresent(size_t index) const {
    if (slaves_[index].control == nullptr) return false;
    const std::vector<GSender*>& senders = GetSenders();
    return std::find(senders.begin(), senders.end(), slaveSenders_[index]) != senders.end();
}

bool GBitmapGroup::ApplyToSlaves() {
    const long mask = GetValue(0);
    bool changed = false;
    for (size_t i = 0; i < slaves_.size(); ++i) {
        if (!IsPresent(i)) continue;
        GControl* control = slaves_[i].control;
        const long id = slaves_[i].valueId;
        const long target = (mask & BitOf(i)) ? control->GetMaxValue(id) : control->GetMinValue(id);
        // Without notify: the slave's listeners, the group among them,
        // are not told of a change the group made itself.
        changed |= control->SetValue(target, true, false, true, id, kMouseEdit);
    }
    return changed;
}

// Only value 0 is the bit set; the others are the binding's.
void GBitmapGroup::UpdateValuePos(bool, bool, bool, long id) {
    if (id == 0) ApplyToSlaves();
}

// The listening flag is off while the notice goes out, so that a group
// that listens to itself does not hear its own forward.
void GBitmapGroup::ForwardNotice(const GChangeMessage& message) {
    GChangeMessage copy = message;
    GListener::SetEnabled(false);
    GetValueSender().Notify(copy);
    GListener::SetEnabled(true);
}

// A value message is recognised by its sender id, which is what a slave
// puts in it.
long GBitmapGroup::MaskAfter(const GChangeMessage& message, long mask) const {
    for (size_t i = 0; i < slaves_.size(); ++i) {
        const TSlave& slave = slaves_[i];
        if (!IsPresent(i) || slave.control->GetSenderId() != message.GetId() ||
            slave.valueId != message.GetValueId())
            continue;
        if (message.GetValue() == slave.control->GetMaxValue(slave.valueId))
            mask = (mask & ~slave.clearMask) | BitOf(i);
        else
            mask &= ~BitOf(i);
    }
    return mask;
}

void GBitmapGroup::Receive(const GChangeMessage& message) {
    if (message.GetId() <= 0) {
        ForwardNotice(message);
        return;
    }
    SetMouseTracking(false);
    const long before = GetValue(0);
    const long after = MaskAfter(message, before);
    if (after != before) SetValue(after, true, true, true, 0, kMouseEdit);
}
