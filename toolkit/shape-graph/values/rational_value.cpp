#include "toolkit/shape-graph/values/rational_value.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/control_binding.h"
#include "toolkit/views/controls/control.h"

namespace {

constexpr long kEditValueWrite = 1;

// Numbers as text read the same in every locale.
std::ostringstream ClassicStream() {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    return text;
}

// floor(lo + (hi - lo) * norm + 0.5) in single precision, held between the
// control's limits instead of converting out of range.
long ControlInteger(long lo, long hi, float norm) {
    if (!(norm >= 0)) norm = 0;  // NaN too
    if (norm > 1) norm = 1;
    const float position = std::floor(static_cast<float>(lo) + static_cast<float>(hi - lo) * norm + 0.5f);
    const double low = std::min(lo, hi), high = std::max(lo, hi);
    return static_cast<long>(std::clamp(static_cast<double>(position), low, high));
}

}  // namespace

ZUZVaRational::ZUZVaRational(double start, long id, unsigned long flags, const GRP<ZUZVmRational>& model,
                             double span, double min, double max, bool wrap, long tag)
    : ZUZValue(id, flags, tag),
      value_(start),
      desiredValue_(start),
      min_(min),
      max_(max),
      span_(span),
      wrap_(wrap),
      model_(model) {}

ZUZVaRational::~ZUZVaRational() {
    // Models and syncs that know this value by a plain pointer let it go.
    if (model_) model_->ForgetValue(this);
    for (ZUZVmRational* model : std::vector<ZUZVmRational*>(dependents_)) model->ForgetValue(this);
    for (const GRP<ZUZVsRational>& sync : syncs_) sync->RemoveValue(this);
}

GRP<ZUZVaRational> ZUZVaRational::Create(const std::string& /*name*/, double start, long id, unsigned long flags,
                                         const GRP<ZUZVmRational>& model, double span, double min, double max,
                                         bool wrap, long tag) {
    GRP<ZUZVaRational> value(new ZUZVaRational(start, id, flags, model, span, min, max, wrap, tag));
    ZUZ::BindToControl(*value, ZUZ::kRationalControlMaximum);
    return value;
}

GControl* ZUZVaRational::GetControl() const { return model_ ? model_->GetControl() : nullptr; }

bool ZUZVaRational::SetModel(const GRP<ZUZVmRational>& model) { return ZUZ::SetAttribute(model_, model); }
bool ZUZVaRational::SetMin(double min) { return ZUZ::SetAttribute(min_, min); }
bool ZUZVaRational::SetMax(double max) { return ZUZ::SetAttribute(max_, max); }
bool ZUZVaRational::SetSpan(double span) { return ZUZ::SetAttribute(span_, span); }
bool ZUZVaRational::ResetDesiredValue() { return ZUZ::SetAttribute(desiredValue_, value_); }

bool ZUZVaRational::AddDependentModel(ZUZVmRational* model) {
    if (!model || std::find(dependents_.begin(), dependents_.end(), model) != dependents_.end()) return false;
    dependents_.push_back(model);
    return true;
}

bool ZUZVaRational::RemoveDependentModel(ZUZVmRational* model) {
    const auto found = std::find(dependents_.begin(), dependents_.end(), model);
    if (found == dependents_.end()) return false;
    dependents_.erase(found);
    return true;
}

GGeoRect<float> ZUZVaRational::GetDependentsRect() {
    GGeoRect<float> redraw;
    // Held for the walk: a dependent value re-reading may end a model's life.
    const GRP<ZUZValue> self = GetRP();
    for (ZUZVmRational* model : std::vector<ZUZVmRational*>(dependents_)) {
        const GRP<ZUZVmRational> held(model);
        redraw |= held->GetDependentRect(this);
    }
    return redraw;
}

bool ZUZVaRational::AddSync(const GRP<ZUZVsRational>& sync) {
    if (!sync || std::find_if(syncs_.begin(), syncs_.end(), [&](const auto& held) { return held.Get() == sync.Get(); }) != syncs_.end()) return false;
    sync->AddValue(this);
    syncs_.push_back(sync);
    return true;
}

bool ZUZVaRational::RemoveSync(const GRP<ZUZVsRational>& sync) {
    const auto found = std::find_if(syncs_.begin(), syncs_.end(), [&](const auto& held) { return held.Get() == sync.Get(); });
    if (found == syncs_.end()) return false;
    // The sync lets go of this value too: it must not move a value that no
    // longer holds it and may be gone.
    (*found)->RemoveValue(this);
    syncs_.erase(found);
    return true;
}

bool ZUZVaRational::ClearSyncs() {
    if (syncs_.empty()) return false;
    for (const GRP<ZUZVsRational>& sync : syncs_) sync->RemoveValue(this);
    syncs_.clear();
    return true;
}

bool ZUZVaRational::EnableSyncs(bool enable) {
    bool changed = false;
    for (const GRP<ZUZVsRational>& sync : syncs_) changed |= sync->Enable(enable);
    return changed;
}

GGeoRect<float> ZUZVaRational::SyncOthers(double change) {
    if (change == 0 || !std::isfinite(change) || !HasVisibleObject()) return ZUZ::PxRectEmpty;
    GGeoRect<float> redraw;
    for (const GRP<ZUZVsRational>& sync : std::vector<GRP<ZUZVsRational>>(syncs_)) {
        redraw |= sync->SyncValues(change, this);
    }
    return redraw;
}

GGeoRect<float> ZUZVaRational::ResetSynced() {
    if (!HasVisibleObject()) return ZUZ::PxRectEmpty;
    GGeoRect<float> redraw;
    for (const GRP<ZUZVsRational>& sync : std::vector<GRP<ZUZVsRational>>(syncs_)) redraw |= sync->ResetValues(this);
    return redraw;
}

double ZUZVaRational::RelativeChange(double old) const {
    const double range = max_ - min_;
    return range == 0 ? 0 : (value_ - old) / range;
}

double ZUZVaRational::Low() const { return std::min(min_, max_); }
double ZUZVaRational::High() const { return std::max(min_, max_); }

double ZUZVaRational::Limited(double v) const {
    const double low = Low(), high = High(), width = high - low;
    if (!wrap_ || width == 0 || !std::isfinite(v)) return std::clamp(v, low, high);
    // Whole turns in one step: a far value wraps without a turn-by-turn walk.
    if (v < low) {
        const double over = std::fmod(low - v, width);
        return over == 0 ? low : high - over;
    }
    if (v > high) {
        const double over = std::fmod(v - high, width);
        return over == 0 ? high : low + over;
    }
    return v;
}

std::string ZUZVaRational::GetDebugString() const {
    std::ostringstream text = ClassicStream();
    text << ZUZValue::GetDebugString() << "value(" << value_ << ")(" << min_ << " ... " << max_ << ")";
    return text.str();
}

std::string ZUZVaRational::GetText() const {
    const std::string text = ZUZValue::GetText();
    if (!text.empty()) return text;
    std::ostringstream number = ClassicStream();
    number << value_;
    return number.str();
}

GGeoRect<float> ZUZVaRational::SetValue(double v, bool send, bool forced, bool sync) {
    if (GetFlags() == 0) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    const double old = value_;
    if (!wrap_) desiredValue_ = v;
    v = Limited(v);
    if (wrap_) desiredValue_ = v;
    const bool changed = v != value_;
    value_ = v;
    if (!changed && !forced) return ZUZ::PxRectEmpty;
    if (!WriteToControl(send, forced)) {
        // A refused write is taken back, so the shape does not move.
        value_ = old;
        return ZUZ::PxRectEmpty;
    }
    if (!changed) return ZUZ::PxRectEmpty;
    GGeoRect<float> redraw = GetDependentsRect() | GetObjectsRect() | before;
    if (sync) redraw |= SyncOthers(RelativeChange(old));
    return redraw;
}

bool ZUZVaRational::WriteToControl(bool send, bool forced) {
    GControl* control = GetControl();
    if (!(GetFlags() & kWriteToControl) || !GetValueObject() || !control) return false;
    const long id = GetID();
    if (GetParamId() == 0) {
        std::ostringstream text = ClassicStream();
        text << std::fixed << std::setprecision(6) << value_;
        control->SetValueTextAndUnit(text.str(), control->GetValueUnit(id), id);
    }
    const long integer = ControlInteger(control->GetMinValue(id), control->GetMaxValue(id),
                                        model_->GetNormValue(this));
    // Other values under the same id re-read this write; they must not
    // start a sync pass of their own.
    const GRP<ZUZValue> self = GetRP();
    EnableSyncs(false);
    const bool written = control->SetValue(integer, true, send, forced, id, kEditValueWrite);
    EnableSyncs(true);
    return written;
}

GGeoRect<float> ZUZVaRational::ReadFromControl() {
    if (!(GetFlags() & kReadFromControl) || !GetValueObject() || !model_) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    const double v = std::clamp(model_->GetValue(this), Low(), High());
    if (v == value_) return ZUZ::PxRectEmpty;
    const double old = value_;
    value_ = v;
    return SyncOthers(RelativeChange(old)) | GetDependentsRect() | GetObjectsRect() | before;
}

bool ZUZVaRational::Attach() {
    ZUZValue::Attach();
    desiredValue_ = value_;
    return false;
}

GGeoRect<float> ZUZVaRational::ResetToDefault() {
    GControl* control = GetControl();
    if (!control) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    GGeoRect<float> redraw;
    // The synced values are reset below, not moved by this value's change.
    EnableSyncs(false);
    const bool reset = ZUZ::ResetControlValueToDefault(*control, GetID());
    if (reset) redraw = ReadFromControl() | GetObjectsRect() | before | GetDependentsRect();
    EnableSyncs(true);
    return redraw | ResetSynced();
}

GGeoRect<float> ZUZVaRational::HandleOptionClick(const GModifier& modifiers) {
    GControl* control = GetControl();
    if (!control || !ZUZ::IsOptionAlone(modifiers)) return ZUZ::PxRectEmpty;
    const GGeoRect<float> before = GetObjectsRect();
    if (!ZUZ::ResetControlValueToDefault(*control, GetID())) return ZUZ::PxRectEmpty;
    return ReadFromControl() | GetObjectsRect() | before;
}

GGeoRect<float> ZUZVaRational::SetSelected(bool selected) {
    if (!selected) ResetDesiredValue();
    return ZUZ::PxRectEmpty;
}
