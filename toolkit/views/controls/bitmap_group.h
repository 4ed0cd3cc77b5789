#pragma once
// An invisible control that ties up to 32 other controls (its slaves,
// usually buttons) to one integer value: bit i of the group's value 0 is
// set while slave i is on (at its maximum). When a slave is switched on the
// group sets its bit and clears the bits named in that slave's clear mask,
// which makes radio groups (a mask naming all the others) or any mix of
// exclusive and independent buttons. When the group's own value changes
// (from its parameter, or after a slave's click) it drives every slave to
// its maximum or minimum. The group does not own its slaves; a slave that
// goes before the group is left alone from then on.

#include <cstdint>
#include <vector>

#include "toolkit/foundation/sender.h"
#include "toolkit/views/controls/control.h"

class GBitmapGroup : public GControl, public GListener {
public:
    static constexpr unsigned long kMaxSlaves = 32;

    struct TSlave {
        GControl* control = nullptr;  // not owned
        long valueId = 0;             // the slave's value that the group reads and writes
        long clearMask = 0;           // bits cleared when this slave turns on
    };

    // Values 0 .. valueCount - 1, each 0 over [0, 0].
    GBitmapGroup(GView* parent, long id, long tag, long valueCount);
    ~GBitmapGroup() override = default;

    // Appends a slave while fewer than 32 exist; a null control is ignored.
    // Answers the number of slaves.
    virtual long AddSlave(GControl* control, long valueId, long clearMask);
    // False for an index past the slaves or an unchanged mask.
    virtual bool SetSlaveClearMask(unsigned long index, long mask);
    // Each slave to its maximum when its bit is set, else its minimum;
    // true when any slave's value changed.
    virtual bool ApplyToSlaves();
    virtual void Receive(const GChangeMessage& message);

    const std::vector<TSlave>& GetSlaves() const { return slaves_; }
    // The view's enable state; the listener's flag is IsListening.
    using GView::IsEnabled;
    bool IsListening() const { return GListener::IsEnabled(); }

    void Message(GChangeMessage& message) override { Receive(message); }

protected:
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    static long BitOf(size_t index) { return static_cast<long>(1UL << index); }
    // A notice of a slave (entered, left, an edit's begin or end) goes on
    // to the group's own listeners.
    void ForwardNotice(const GChangeMessage& message);
    long MaskAfter(const GChangeMessage& message, long mask) const;
    // A slave that went away has cut its sender's link to the group.
    bool IsPresent(size_t index) const;

    std::vector<TSlave> slaves_;
    // Each slave's sender, compared by address only, never followed.
    std::vector<const GSender*> slaveSenders_;
};
