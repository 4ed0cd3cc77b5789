#include "toolkit/editors/factory/control_group.h"

#include <algorithm>

namespace {

// Members are off below their own index.
constexpr long kMemberOff = -1;
// A group value that no member has.
constexpr long kNoMember = -2;
constexpr long kInitialMaximum = 100;

}  // namespace

GControlGroup::GControlGroup(GView* parent, long id, unsigned long tag)
    : GControl(parent, id, Rect(), static_cast<long>(tag), kNoMember, 0, kInitialMaximum, 1) {}

// The listener part leaves the members' senders that are still there.
GControlGroup::~GControlGroup() = default;

std::vector<GControl*> GControlGroup::LiveMembers() const {
    // A member that went before the group has cut its link to it; its
    // pointer must not be followed any more.
    // Only the sender addresses taken while the members lived are compared.
    const std::vector<GSender*>& senders = GetSenders();
    std::vector<GControl*> live;
    for (const Member& member : members_) {
        if (std::find(senders.begin(), senders.end(), member.sender) != senders.end()) live.push_back(member.control);
    }
    return live;
}

void GControlGroup::AddControl(GControl* member) {
    if (!member) return;
    const long index = static_cast<long>(members_.size());
    member->SetMinValue(kMemberOff, 0);
    member->SetMaxValue(index, 0);
    member->GetValueSender().SetListener(this);
    SetMaxValue(index, 0);
    members_.push_back({member, &member->GetValueSender()});
}

void GControlGroup::PassOn(const GChangeMessage& message) {
    // The group's own listeners could lead back to it; it must not take the
    // message a second time.
    SetEnabled(false);
    GChangeMessage copy(message);
    GetValueSender().Notify(copy);
    SetEnabled(true);
}

void GControlGroup::OnMessage(const GChangeMessage& message) {
    if (message.GetId() <= 0) {
        PassOn(message);
        return;
    }
    if (message.GetValueId() != 0) return;
    SetMouseTracking(false);
    if (!IsPressedEntryEnabled(message.GetId())) {
        ShowValue();
        return;
    }
    // The message names its sender by the id it sends under; the factory
    // makes members whose sender id is their control id.
    for (GControl* member : LiveMembers()) {
        if (member->GetSenderId() == message.GetId()) {
            const long index = member->GetMaxValue(0);
            member->SetValue(index, false, false, false, 0, 0);
            member->Invalidate();
            // Runs UpdateValuePos when the group's value changes, which sets
            // every member again.
            SetValue(index, false, true, true, 0, 0);
        } else {
            member->SetValue(kMemberOff, false, false, false, 0, 0);
            member->Invalidate();
        }
    }
}

bool GControlGroup::IsPressedEntryEnabled(long senderId) const {
    for (GControl* member : LiveMembers())
        if (member->GetSenderId() == senderId) return IsEntryEnabled(member->GetMaxValue(0));
    return true;
}

void GControlGroup::EnableEntry(long value, bool enabled) {
    const auto found = std::find(disabledEntries_.begin(), disabledEntries_.end(), value);
    if (enabled && found != disabledEntries_.end()) disabledEntries_.erase(found);
    if (!enabled && found == disabledEntries_.end()) disabledEntries_.push_back(value);
}

bool GControlGroup::IsEntryEnabled(long value) const {
    return std::find(disabledEntries_.begin(), disabledEntries_.end(), value) == disabledEntries_.end();
}

void GControlGroup::SwitchMembers(long value, bool redraw) {
    for (GControl* member : LiveMembers()) {
        const long on = member->GetMaxValue(0);
        member->SetValue(value == on ? on : kMemberOff, redraw, false, false, 0, 0);
    }
}

void GControlGroup::UpdateValuePos(bool, bool, bool, long) { SwitchMembers(GetValue(0), true); }

void GControlGroup::ShowValue() { SwitchMembers(GetValue(0), true); }

void GControlGroup::PrepareValues() {
    const long parameter = GetValueParamId(0);
    for (GControl* member : LiveMembers())
        if (const GRP<GValue> value = member->GetValueObject(0)) value->SetLinkedParameterId(parameter);
}

void GControlGroup::HandleOpened() {
    GControl::HandleOpened();
    PrepareValues();
    ShowValue();
}
