#include "toolkit/shape-graph/values/bitmap_value.h"

#include <algorithm>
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

ZUZVaBitmap::~ZUZVaBitmap() {
    // Syncs know this value by a plain pointer.
    for (const GRP<ZUZVsBitmap>& sync : syncs_) sync->RemoveValue(this);
}

bool ZUZVaBitmap::AddSync(const GRP<ZUZVsBitmap>& sync) {
    if (!sync || std::find_if(syncs_.begin(), syncs_.end(), [&](const auto& held) { return held.Get() == sync.Get(); }) != syncs_.end()) return false;
    sync->AddValue(this);
    syncs_.push_back(sync);
    return true;
}

bool ZUZVaBitmap::RemoveSync(const GRP<ZUZVsBitmap>& sync) {
    const auto found = std::find_if(syncs_.begin(), syncs_.end(), [&](const auto& held) { return held.Get() == sync.Get(); });
    if (found == syncs_.end()) return false;
    (*found)->RemoveValue(this);
    syncs_.erase(found);
    return true;
}

bool ZUZVaBitmap::ClearSyncs() {
    if (syncs_.empty()) return false;
    for (const GRP<ZUZVsBitmap>& sync : syncs_) sync->RemoveValue(this);
    syncs_.clear();
    return true;
}

bool ZUZVaBitmap::EnableSyncs(bool enable) {
    bool changed = false;
    for (const GRP<ZUZVsBitmap>& sync : syncs_) changed |= sync->Enable(enable);
    return changed;
}

GGeoRect<float> ZUZVaBitmap::SyncOthers() {
    if (!HasVisibleObject()) return ZUZ::PxRectEmpty;
    GGeoRect<float> redraw;
    for (const GRP<ZUZVsBitmap>& sync : std::vector<GRP<ZUZVsBitmap>>(syncs_)) redraw |= sync->SyncValues(IsOn(), this);
    return redraw;
}

GGeoRect<float> ZUZVaBitmap::ResetSynced() {
    if (!HasVisibleObject()) return ZUZ::PxRectEmpty;
    GGeoRect<float> redraw;
    for (const GRP<ZUZVsBitmap>& sync : std::vector<GRP<ZUZVsBitmap>>(syncs_)) redraw |= sync->ResetValues(this);
    return redraw;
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

GGeoRect<float> ZUZVaBitmap::SetOn(bool on, bool send, bool forced, bool sync) {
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
    GGeoRect<float> redraw = GetObjectsRect() | before;
    if (sync) redraw |= SyncOthers();
    return redraw;
}

bool ZUZVaBitmap::WriteToControl(bool send, bool forced) {
    GControl* control = GetControl();
    if (!(GetFlags() & kWriteToControl) || !GetValueObject() || !control) return false;
    const GRP<ZUZValue> self = GetRP();
    EnableSyncs(false);
    const bool written = control->SetValue(model_->GetControlValue(this), true, send, forced, GetID(), kEditValueWrite);
    EnableSyncs(true);
    return written;
}

GGeoRect<float> ZUZVaBitmap::ReadFromControl() {
    if (!(GetFlags() & kReadFromControl) || !GetValueObject() || !model_) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    const unsigned long bits = model_->GetBits(this);
    if (bits == bits_) return ZUZ::PxRectEmpty;
    bits_ = bits;
    return SyncOthers() | GetObjectsRect() | before;
}

GGeoRect<float> ZUZVaBitmap::ResetToDefault() {
    GControl* control = GetControl();
    if (!control) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    GGeoRect<float> redraw;
    // The synced values are reset below, not switched by this value's change.
    EnableSyncs(false);
    if (ZUZ::ResetControlValueToDefault(*control, GetID())) redraw = ReadFromControl() | GetObjectsRect() | before;
    EnableSyncs(true);
    return redraw | ResetSynced();
}

GGeoRect<float> ZUZVaBitmap::HandleOptionClick(const GModifier& modifiers) {
    GControl* control = GetControl();
    if (!control || !ZUZ::IsOptionAlone(modifiers)) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    if (!ZUZ::ResetControlValueToDefault(*control, GetID())) return ZUZ::PxRectEmpty;
    return ReadFromControl() | GetObjectsRect() | before;
}
