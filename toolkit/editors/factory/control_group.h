#pragma once
// Turns two-state controls (buttons) into a radio group for one parameter.
// The group is an invisible control bound to the parameter; the i-th member
// (from 0) runs from -1 (off) to i (on). Pressing a member switches it on and
// every other member off and sets the parameter to i; a change of the
// parameter from elsewhere switches the members to match. The members belong
// to their parent view: the group only listens to them, and the link is cut
// from both sides when either goes. Main thread only.

#include <vector>

#include "toolkit/foundation/sender.h"
#include "toolkit/views/controls/control.h"

class GControlGroup : public GControl, public GListener {
public:
    // An empty frame: the group draws nothing and takes no clicks. One value
    // that no member matches until it is bound.
    GControlGroup(GView* parent, long id, unsigned long tag);
    ~GControlGroup() override;

    // Null changes nothing. The member's earlier listeners are replaced by
    // the group, which then passes their messages on.
    void AddControl(GControl* member);
    long GetMemberCount() const { return static_cast<long>(members_.size()); }
    // A member's message: a value change of its value 0 switches the group,
    // a code message (id 0 or below) goes on to the group's own listeners.
    void OnMessage(const GChangeMessage& message);
    void Message(GChangeMessage& message) override { OnMessage(message); }
    // Switches the members to the group's value as it is now.
    void ShowValue();
    // A disabled entry cannot be chosen: pressing its member switches the
    // members back to the group's value and leaves the parameter alone.
    void EnableEntry(long value, bool enabled);
    bool IsEntryEnabled(long value) const;

protected:
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;
    // The editor opens with the members showing the bound parameter, each
    // member's value tagged with it.
    void HandleOpened() override;

private:
    // The members' own values are not bound; their tag names the group's
    // parameter, so that the edit notices the group passes on from them
    // reach that parameter.
    void PrepareValues();
    void SwitchMembers(long value, bool redraw);
    void PassOn(const GChangeMessage& message);
    bool IsPressedEntryEnabled(long senderId) const;
    std::vector<GControl*> LiveMembers() const;

    struct Member {
        GControl* control;
        GSender* sender;
    };
    std::vector<Member> members_;
    std::vector<long> disabledEntries_;
};
