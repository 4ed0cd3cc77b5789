#include "toolkit/shape-graph/values/bitmap_value.h"

#include <sstream>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/control_binding.h"
#include "toolkit/views/controls/control.h"

namespace {
constexpr long kEditValueWrite = 1;
}  // namespace

ZUZVaBitmap::ZUZVaBitmap(unsigned long bits, long id, unsigned long flags, const GRP<ZUZVmBitmap>& model,
                         unsigned long setMask, unsigned long clearMask, long tag)
    : ZUZValue(id, flags, tag), bits_(bits), setMask_(setMask), clearMask_(clearMask), model_(model) {}

GRP<ZUZVaBitmap> ZUZVaBitmap::Create(const std::string& /*name*/, unsigned long bits, long id, unsigned long flags,
                                     const GRP<ZUZVmBitmap>& model, unsigned long setMask, unsigned long clearMask,
                                     long tag) {
    GRP<ZUZVaBitmap> value(new ZUZVaBitmap(bits, id, flags, model, setMask, clearMask, tag));
    ZUZ::BindToControl(*value, ZUZ::kBitmapControlMaximum);
    return value;
}

GControl* ZUZVaBitmap::GetControl() const { return model_ ? model_->GetControl() : nullptr; }

bool ZUZVaBitmap::SetModel(const GRP<ZUZVmBitmap>& model) { return ZUZ::SetAttribute(model_, model); }

bool ZUZVaBitmap::SetMasks(unsigned long setMask, unsigned long clearMask) {
    setMask &= ~clearMask;
    const bool setChanged = ZUZ::SetAttribute(setMask_, setMask);
    const bool clearChanged = ZUZ::SetAttribute(clearMask_, clearMask);
    return setChanged || clearChanged;
}

std::string ZUZVaBitmap::GetDebugString() const {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << ZUZValue::GetDebugString() << "value(" << bits_ << ")";
    return text.str();
}

GGeoRect<float> ZUZVaBitmap::SetOn(bool on, bool send, bool forced, bool /*sync*/) {
    if (GetFlags() == 0) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    const unsigned long old = bits_;
    const unsigned long next = on ? ((old & ~clearMask_) | setMask_) : (old & ~setMask_);
    const bool changed = next != bits_;
    bits_ = next;
    if (!changed && !forced) return ZUZ::PxRectEmpty;
    if (!WriteToControl(send, forced)) {
        bits_ = old;
        return ZUZ::PxRectEmpty;
    }
    if (!changed) return ZUZ::PxRectEmpty;
    return GetObjectsRect() | before;
}

bool ZUZVaBitmap::WriteToControl(bool send, bool forced) {
    GControl* control = GetControl();
    if (!(GetFlags() & kWriteToControl) || !GetValueObject() || !control) return false;
    return control->SetValue(model_->GetControlValue(this), true, send, forced, GetID(), kEditValueWrite);
}

GGeoRect<float> ZUZVaBitmap::ReadFromControl() {
    if (!(GetFlags() & kReadFromControl) || !GetValueObject() || !model_) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    const unsigned long bits = model_->GetBits(this);
    if (bits == bits_) return ZUZ::PxRectEmpty;
    bits_ = bits;
    return GetObjectsRect() | before;
}

GGeoRect<float> ZUZVaBitmap::ResetToDefault() {
    GControl* control = GetControl();
    if (!control) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    if (!ZUZ::ResetControlValueToDefault(*control, GetID())) return ZUZ::PxRectEmpty;
    return ReadFromControl() | GetObjectsRect() | before;
}

GGeoRect<float> ZUZVaBitmap::HandleOptionClick(const GModifier& modifiers) {
    GControl* control = GetControl();
    if (!control || !ZUZ::IsOptionAlone(modifiers)) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    if (!ZUZ::ResetControlValueToDefault(*control, GetID())) return ZUZ::PxRectEmpty;
    return ReadFromControl() | GetObjectsRect() | before;
}
