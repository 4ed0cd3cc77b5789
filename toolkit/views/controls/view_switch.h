#pragma once
// A control whose value picks which one of a set of views is shown: pages
// switched by a parameter. It draws nothing itself. The views stay owned by
// their parents.

#include <map>

#include "toolkit/views/controls/control.h"

class GViewSwitch : public GControl {
public:
    // An empty frame and one value, 0 over [0, 0] until a parameter binds it.
    GViewSwitch(GView* parent, long id, long senderId);
    ~GViewSwitch() override = default;

    // Stores or replaces the view shown at that value.
    void AddView(long value, GView* view);
    // True when an entry was erased.
    bool RemoveView(long value);
    // True when there were entries.
    bool RemoveAllViews();
    const std::map<long, GView*>& GetViews() const { return views_; }

protected:
    // The view of the value is shown, every other one hidden.
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    std::map<long, GView*> views_;
};
