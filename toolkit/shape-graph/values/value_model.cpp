#include "toolkit/shape-graph/values/value_model.h"

#include <bit>
#include <cmath>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/views/controls/control.h"

bool ZUZValueModel::SetControl(GControl* control) { return ZUZ::SetAttribute(control_, control); }

GRP<ZUZVmRational> ZUZVmRational::Create(GControl* control, double offset, double scale) {
    return GRP<ZUZVmRational>(new ZUZVmRationalLinear(control, offset, scale));
}

bool ZUZVmRational::SetOffset(double offset) { return ZUZ::SetAttribute(offset_, offset); }
bool ZUZVmRational::SetScale(double scale) { return ZUZ::SetAttribute(scale_, scale); }

float ZUZVmRationalLinear::GetNormValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control) return 0;
    const double width = value->GetMax() - value->GetMin();
    // Nothing to divide by: the write leaves the control where it is.
    if (GetScale() == 0 || width == 0) return control->GetNormValue(value->GetID());
    const float norm =
        static_cast<float>((value->GetValue() - (value->GetMin() + GetOffset())) / (GetScale() * width));
    if (norm < 0) return 0;
    if (norm > 1) return 1;
    return norm;
}

double ZUZVmRationalLinear::GetValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value) return 0;
    if (!control) return value->GetValue();
    const double norm = control->GetNormValue(value->GetID());
    return (value->GetMin() + GetOffset()) + norm * (value->GetMax() - value->GetMin()) * GetScale();
}

GRP<ZUZVmBitmap> ZUZVmBitmap::Create(GControl* control) { return GRP<ZUZVmBitmap>(new ZUZVmBitmapDirect(control)); }

long ZUZVmBitmapDirect::GetControlValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control) return 0;
    return control->GetMinValue(value->GetID()) + static_cast<long>(value->GetBits());
}

unsigned long ZUZVmBitmapDirect::GetBits(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value) return 0;
    if (!control) return value->GetBits();
    const long id = value->GetID();
    return static_cast<unsigned long>(control->GetValue(id) - control->GetMinValue(id));
}

GRP<ZUZVmBitmap> ZUZVmBitmapIndex::Create(GControl* control) {
    return GRP<ZUZVmBitmap>(new ZUZVmBitmapIndex(control));
}

// The lowest bit set names the index; no bit the minimum.
long ZUZVmBitmapIndex::GetControlValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control) return 0;
    const unsigned long bits = value->GetBits() & 0xFFFFFFFFul;
    const long minimum = control->GetMinValue(value->GetID());
    return bits == 0 ? minimum : minimum + std::countr_zero(bits) + 1;
}

unsigned long ZUZVmBitmapIndex::GetBits(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value) return 0;
    if (!control) return value->GetBits();
    const long id = value->GetID();
    const long index = control->GetValue(id) - control->GetMinValue(id);
    // An index past the word's 32 bits stands for no bit rather than a shift
    // out of range.
    if (index <= 0 || index > 32) return 0;
    return 1ul << (index - 1);
}
