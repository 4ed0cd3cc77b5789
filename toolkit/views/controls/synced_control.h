#pragma once
// What keeping controls in step needs of a control: its sender, its view id
// and, per value id, the normalised position, the range and a way to set
// the value. The control base answers it for every control; tests and
// other value holders may answer it themselves.

#include <vector>

#include "toolkit/foundation/sender.h"

class GSyncControlValue;

class GSyncedControl {
public:
    GSyncedControl() = default;
    GSyncedControl(const GSyncedControl&) = delete;
    GSyncedControl& operator=(const GSyncedControl&) = delete;
    // Every synchronisation that still holds the control forgets it, so
    // that none keeps a pointer to a control that went.
    virtual ~GSyncedControl();
    // The sender whose value messages a synchronisation listens to.
    virtual GSender& GetValueSender() = 0;
    // The id that the control's value messages carry as their id word.
    virtual long GetViewId() const = 0;
    virtual float GetNormValue(long valueId) const = 0;
    virtual long GetMinValue(long valueId) const = 0;
    virtual long GetMaxValue(long valueId) const = 0;
    // As the control's own setter: edit mode 1 is a mouse edit.
    virtual bool SetValue(long value, bool invalidate, bool notify, bool force, long valueId, long editMode) = 0;

    // Kept by the synchronisations themselves as they add and drop the control.
    void AddSync(GSyncControlValue* sync);
    void RemoveSync(GSyncControlValue* sync);

private:
    std::vector<GSyncControlValue*> syncs_;
};
