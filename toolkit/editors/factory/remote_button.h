#pragma once
// An image button that, when it is switched on, sets fixed values on other
// controls of the editor; each value is sent on to that control's parameter.
// A target whose change leads back to the button is not set twice. The
// targets belong to the editor's view tree like the button. Main thread only.

#include <cstddef>
#include <vector>

#include "toolkit/views/controls/image_button.h"

class GRemoteButton : public GImageButton {
public:
    struct TParam {
        GControl* target = nullptr;
        long value = 0;
        long valueId = 0;
        // Set while the record is applied, against re-entry.
        bool busy = false;
    };

    // With a target, its first record is (target, value, valueId).
    GRemoteButton(GView* parent, const TInfo& info, unsigned long tag, GControl* target, long value, long valueId,
                  long option);

    // False for a null target.
    bool AddParam(GControl* target, long value, long valueId);
    // Removes the first record of that target and value id (the value is
    // not compared); false for a null target, a negative value id or no match.
    bool RemoveParam(GControl* target, long valueId);
    const std::vector<TParam>& GetParams() const { return params_; }

    // Without image 0 the button is invisible but still works.
    void Draw(GPort* port) override;

protected:
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    void Apply(size_t index);

    std::vector<TParam> params_;
};
