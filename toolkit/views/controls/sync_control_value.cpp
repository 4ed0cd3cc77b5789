#include "toolkit/views/controls/sync_control_value.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

bool GSyncControlValue::TSyncOrder::operator()(const TSync& a, const TSync& b) const {
    return std::make_tuple(a.Leads(), reinterpret_cast<uintptr_t>(a.control), a.valueId) <
           std::make_tuple(b.Leads(), reinterpret_cast<uintptr_t>(b.control), b.valueId);
}

GSyncedControl::~GSyncedControl() {
    // Forgetting edits the list: walk a copy.
    const std::vector<GSyncControlValue*> syncs = syncs_;
    for (GSyncControlValue* sync : syncs) sync->ForgetControl(this);
}

void GSyncedControl::AddSync(GSyncControlValue* sync) {
    if (std::find(syncs_.begin(), syncs_.end(), sync) == syncs_.end()) syncs_.push_back(sync);
}

void GSyncedControl::RemoveSync(GSyncControlValue* sync) {
    syncs_.erase(std::remove(syncs_.begin(), syncs_.end(), sync), syncs_.end());
}

GSyncControlValue::~GSyncControlValue() {
    // The listener part disconnects from every sender; the controls only
    // have to stop naming this synchronisation.
    for (const TSync& entry : entries_)
        if (entry.control) entry.control->RemoveSync(this);
    entries_.clear();
}

void GSyncControlValue::ForgetControl(const GSyncedControl* control) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->control == control ? entries_.erase(it) : std::next(it);
}

long GSyncControlValue::AddControl(GSyncedControl* control, long valueId, long syncFlags) {
    if (control) {
        entries_.insert(TSync{control, valueId, syncFlags});
        control->GetValueSender().AddListener(this);
        control->AddSync(this);
    }
    return static_cast<long>(entries_.size());
}

long GSyncControlValue::RemoveControl(GSyncedControl* control, long valueId) {
    if (!control) return static_cast<long>(entries_.size());
    bool othersLeft = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->control != control) {
            ++it;
        } else if (it->valueId == valueId) {
            it = entries_.erase(it);
        } else {
            othersLeft = true;
            ++it;
        }
    }
    if (!othersLeft) {
        control->GetValueSender().RemoveListener(this);
        control->RemoveSync(this);
    }
    return static_cast<long>(entries_.size());
}

const GSyncControlValue::TSync* GSyncControlValue::FindLeader(const GChangeMessage& message) const {
    for (const TSync& entry : entries_) {
        if (entry.Leads() && entry.control && entry.control->GetViewId() == message.GetId() &&
            entry.valueId == message.GetValueId())
            return &entry;
    }
    return nullptr;
}

void GSyncControlValue::Message(GChangeMessage& message) {
    const TSync* leader = FindLeader(message);
    if (!leader) return;
    GSyncedControl* leading = leader->control;
    const float position = leading->GetNormValue(leader->valueId);
    const bool force = (message.GetFlags() & 0x1) != 0;
    for (const TSync& entry : entries_) {
        if (!entry.Follows() || !entry.control || entry.control == leading) continue;
        if (entry.control->GetNormValue(entry.valueId) == position) continue;
        const long minimum = entry.control->GetMinValue(entry.valueId);
        const long maximum = entry.control->GetMaxValue(entry.valueId);
        const double range = static_cast<double>(maximum) - minimum;
        const long value = static_cast<long>(std::floor(minimum + range * position + 0.5));
        entry.control->SetValue(value, true, false, force, entry.valueId, 1);
    }
}
