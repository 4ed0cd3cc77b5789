#pragma once
// An invisible view that listens to one control and, whenever that control
// reports a value, sets a list of other controls to fixed values: a button
// that sets several parameters at once. The source's other notices (an
// edit's begin or end, a reset request) go on to the changer's own
// listeners. It lives as a child of its source and goes with it; the
// controls it changes must outlive it.

#include <cstddef>
#include <vector>

#include "toolkit/foundation/sender.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/view.h"

class GValueChanger : public GView, public GListener, public GSender {
public:
    struct TParam {
        GControl* control = nullptr;
        long value = 0;
        long valueId = 0;
        // Set while the record is applied: a change of its own that comes
        // back through the controls does not apply it again.
        bool busy = false;
    };

    // A child of source with id 0 and an empty frame. With a control, the
    // changer listens to source and sets that control's value valueId.
    GValueChanger(GControl* source, GControl* control, long value, long valueId);
    ~GValueChanger() override = default;

    // A null control adds nothing.
    void AddParam(GControl* control, long value, long valueId);
    const std::vector<TParam>& GetParams() const { return params_; }

    virtual void OnMessage(const GChangeMessage& message);
    void Message(GChangeMessage& message) override { OnMessage(message); }

private:
    void ForwardNotice(const GChangeMessage& message);
    void Apply(size_t index);

    std::vector<TParam> params_;
};
