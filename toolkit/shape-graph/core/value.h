#pragma once
// What the core needs of a graph value: its id and range, a write that
// follows the value's clamping and binding rules, and the re-read from the
// control. The value kinds (a double in a range, a word of switch bits)
// derive from it further up; coordinate systems and objects hold values
// through this base.

#include <cstdint>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class ZUZValue : public GRefCounted {
public:
    long GetID() const { return id_; }
    bool SetID(long id) {
        if (id_ == id) return false;
        id_ = id;
        return true;
    }

    virtual double GetValue() const { return 0; }
    virtual double GetMin() const { return 0; }
    virtual double GetMax() const { return 0; }
    // Answers the pixel rectangle to redraw; empty when nothing changed.
    virtual GGeoRect<float> SetValue(double value, bool send, bool forced, bool sync) = 0;
    // The value's object joined a control: the parameter or the value,
    // whichever is the master, sets the other.
    virtual bool Attach() = 0;
    // Re-reads the control value; the pixel rectangle to redraw.
    virtual GGeoRect<float> UpdateFromControl(bool force) = 0;

protected:
    explicit ZUZValue(long id) : id_(id) {}

private:
    long id_;
};
