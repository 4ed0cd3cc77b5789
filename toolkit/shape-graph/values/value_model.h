#pragma once
// Translates between values and the integer control values that stand for
// them: the rational models turn a value into a position 0..1 of its
// control value and back, the bitmap models turn bits into an integer and
// back. One model serves every value of a graph; it knows the control by a
// plain pointer (the control owns the graph).

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class GControl;
class ZUZValue;

class ZUZValueModel : public GRefCounted {
public:
    GControl* GetControl() const { return control_; }
    bool SetControl(GControl* control);

protected:
    explicit ZUZValueModel(GControl* control) : control_(control) {}

private:
    GControl* control_;
};

class ZUZVmRational : public ZUZValueModel {
public:
    // A linear model: the control's range covers the part of the value's
    // range from min + offset over scale times its width.
    static GRP<ZUZVmRational> Create(GControl* control, double offset, double scale);

    double GetOffset() const { return offset_; }
    double GetScale() const { return scale_; }
    bool SetOffset(double offset);
    bool SetScale(double scale);

    // The control position 0..1 that stands for the value's state.
    virtual float GetNormValue(const ZUZValue* value) const = 0;
    // The value the control's current position stands for.
    virtual double GetValue(const ZUZValue* value) const = 0;
    // What to redraw after the value changed, for models that derive other
    // values from it.
    virtual GGeoRect<float> GetDependentRect(const ZUZValue* /*value*/) const { return {}; }
    // A value that uses this model is going.
    virtual void ForgetValue(const ZUZValue* /*value*/) {}

protected:
    ZUZVmRational(GControl* control, double offset, double scale)
        : ZUZValueModel(control), offset_(offset), scale_(scale) {}

private:
    double offset_;
    double scale_;
};

class ZUZVmRationalLinear : public ZUZVmRational {
public:
    ZUZVmRationalLinear(GControl* control, double offset, double scale) : ZUZVmRational(control, offset, scale) {}
    float GetNormValue(const ZUZValue* value) const override;
    double GetValue(const ZUZValue* value) const override;
};

class ZUZVmBitmap : public ZUZValueModel {
public:
    // The control value holds the bits above its minimum.
    static GRP<ZUZVmBitmap> Create(GControl* control);

    virtual long GetControlValue(const ZUZValue* value) const = 0;
    virtual unsigned long GetBits(const ZUZValue* value) const = 0;

protected:
    explicit ZUZVmBitmap(GControl* control) : ZUZValueModel(control) {}
};

class ZUZVmBitmapDirect : public ZUZVmBitmap {
public:
    explicit ZUZVmBitmapDirect(GControl* control) : ZUZVmBitmap(control) {}
    long GetControlValue(const ZUZValue* value) const override;
    unsigned long GetBits(const ZUZValue* value) const override;
};

// The control value holds an index: the minimum for no bit, minimum + k for
// bit k - 1 alone.
class ZUZVmBitmapIndex : public ZUZVmBitmap {
public:
    static GRP<ZUZVmBitmap> Create(GControl* control);
    explicit ZUZVmBitmapIndex(GControl* control) : ZUZVmBitmap(control) {}
    long GetControlValue(const ZUZValue* value) const override;
    unsigned long GetBits(const ZUZValue* value) const override;
};
