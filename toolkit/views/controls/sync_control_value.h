#pragma once
// Keeps several controls in step: it listens to the value messages of
// leading controls and moves the values of following controls to the same
// normalised position. Followers are set without notification, so they
// send no value messages of their own and no message loops arise.

#include <cstdint>
#include <set>

#include "toolkit/foundation/sender.h"
#include "toolkit/views/controls/synced_control.h"

class GSyncControlValue : public GListener {
public:
    static constexpr long kFollows = 0x1;
    static constexpr long kLeads = 0x2;

    struct TSync {
        GSyncedControl* control = nullptr;  // not owned
        long valueId = 0;
        long syncFlags = 0;
        bool Leads() const { return (syncFlags & kLeads) != 0; }
        bool Follows() const { return (syncFlags & kFollows) != 0; }
    };
    // Followers-only entries first, then by control address, then by value
    // id: the walk of a message meets the leaders last.
    struct TSyncOrder {
        bool operator()(const TSync& a, const TSync& b) const;
    };

    GSyncControlValue() = default;
    ~GSyncControlValue() override;

    // Listens to the control; answers the number of entries. A second
    // entry with the same control, id and leading bit is not added.
    long AddControl(GSyncedControl* control, long valueId, long syncFlags);
    // Forgets every entry of that control and id; stops listening to the
    // control once none of its entries is left. Answers the number of
    // entries.
    long RemoveControl(GSyncedControl* control, long valueId);

    void Message(GChangeMessage& message) override;
    // Drops every entry of a control that goes; its sender is already gone
    // and is not touched.
    void ForgetControl(const GSyncedControl* control);

    const std::set<TSync, TSyncOrder>& GetEntries() const { return entries_; }

private:
    const TSync* FindLeader(const GChangeMessage& message) const;

    std::set<TSync, TSyncOrder> entries_;
};
