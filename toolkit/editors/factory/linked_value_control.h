#pragma once
// A control of two values that stands for two other views of its parent:
// value k carries the parameter of linked view k's value 0 as its tag, so
// that what it sends names the parameters of the views it links.

#include "toolkit/views/controls/control.h"

class GLinkedValueControl : public GControl {
public:
    static constexpr long kMinValue = -1;
    static constexpr long kMaxValue = 127;

    GLinkedValueControl(GView* parent, const TInfo& info, long senderId)
        : GControl(parent, info, senderId, 0, kMinValue, kMaxValue, 2) {}

    // Keeps the two views (either may be null) and takes their parameters
    // as the tags of values 0 and 1; a view that is no control leaves its
    // tag as it was.
    void Link(GView* first, GView* second);
    // Linked view 0 or 1; null for none or another index.
    GView* GetLinkedView(long index) const;

private:
    GView* linked_[2] = {nullptr, nullptr};
};
