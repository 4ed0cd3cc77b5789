#include "toolkit/shape-graph/values/relative_models.h"

#include <cmath>
#include <iterator>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/views/controls/control.h"

GRP<ZUZVmRelativ> ZUZVmRelativ::Create(GControl* control, double offset, double scale) {
    return GRP<ZUZVmRelativ>(new ZUZVmRelativ(control, offset, scale));
}

ZUZVmRelativ::~ZUZVmRelativ() { ClearRefValues(); }

void ZUZVmRelativ::Unregister(ZUZValue& value) {
    if (auto* rational = dynamic_cast<ZUZVaRational*>(&value)) rational->RemoveDependentModel(this);
}

bool ZUZVmRelativ::AddRefValue(long id, const GRP<ZUZValue>& value) {
    auto* rational = dynamic_cast<ZUZVaRational*>(value.Get());
    if (!rational || GetRefValueId(rational) != -1) return false;
    const GRP<ZUZValue> replaced = GetRefValueByID(id);
    refValues_[id] = value.Get();
    if (replaced) Unregister(*replaced);
    rational->AddDependentModel(this);
    return true;
}

GRP<ZUZValue> ZUZVmRelativ::GetRefValueByID(long id) const {
    const auto entry = refValues_.find(id);
    return entry == refValues_.end() ? GRP<ZUZValue>() : GRP<ZUZValue>(entry->second);
}

long ZUZVmRelativ::GetRefValueId(const ZUZValue* value) const {
    for (const auto& [id, held] : refValues_) {
        if (held == value) return id;
    }
    return -1;
}

long ZUZVmRelativ::GetRefValueIndex(const ZUZValue* value) const {
    long position = 0;
    for (const auto& [id, held] : refValues_) {
        if (held == value) return position;
        ++position;
    }
    return -1;
}

GRP<ZUZValue> ZUZVmRelativ::GetRefValueAt(long position) const {
    if (position < 0 || position >= static_cast<long>(refValues_.size())) return {};
    return GRP<ZUZValue>(std::next(refValues_.begin(), position)->second);
}

bool ZUZVmRelativ::ClearRefValues() {
    if (refValues_.empty()) return false;
    auto removed = std::move(refValues_);
    refValues_.clear();
    for (auto& [id, value] : removed) Unregister(*value);
    return true;
}

void ZUZVmRelativ::ForgetValue(const ZUZValue* value) {
    for (auto entry = refValues_.begin(); entry != refValues_.end();) {
        entry = entry->second == value ? refValues_.erase(entry) : std::next(entry);
    }
}

bool ZUZVmRelativ::RemoveRefValueAt(long position) {
    if (position < 0 || position >= static_cast<long>(refValues_.size())) return false;
    const auto entry = std::next(refValues_.begin(), position);
    ZUZValue* removed = entry->second;
    refValues_.erase(entry);
    Unregister(*removed);
    return true;
}

float ZUZVmRelativ::GetNormValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control) return 0;
    const float position = control->GetNormValue(value->GetID());
    const GRP<ZUZValue> previous = GetRefValueAt(GetRefValueIndex(value) - 1);
    const double span = value->GetSpan();
    if (GetRefValueIndex(value) <= 0 || !previous || GetScale() == 0 || span == 0) return position;
    return static_cast<float>((value->GetValue() - (previous->GetValue() + GetOffset())) / (span * GetScale()));
}

double ZUZVmRelativ::GetValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value) return 0;
    if (!control) return value->GetValue();
    const long index = GetRefValueIndex(value);
    const GRP<ZUZValue> previous = GetRefValueAt(index - 1);
    if (index <= 0 || !previous) return value->GetValue();
    const double position = control->GetNormValue(value->GetID());
    return (previous->GetValue() + GetOffset()) + value->GetSpan() * position * GetScale();
}

GGeoRect<float> ZUZVmRelativ::GetDependentRect(const ZUZValue* changed) const {
    const long index = GetRefValueIndex(changed);
    if (!GetControl() || index < 0 || index > static_cast<long>(refValues_.size()) - 2) return {};
    const GRP<ZUZValue> next = GetRefValueAt(index + 1);
    return next ? next->ReadFromControl() : GGeoRect<float>();
}

GRP<ZUZVmRelativSelect> ZUZVmRelativSelect::Create(GControl* control, double offset) {
    return GRP<ZUZVmRelativSelect>(new ZUZVmRelativSelect(control, offset));
}

bool ZUZVmRelativSelect::SetTarget(ZUZValue* target) { return ZUZ::SetAttribute(target_, target); }

void ZUZVmRelativSelect::ForgetValue(const ZUZValue* value) {
    ZUZVmRelativ::ForgetValue(value);
    if (target_ == value) target_ = nullptr;
}

float ZUZVmRelativSelect::GetNormValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value || !control || GetScale() == 0) return 0;
    const double wanted = value->GetValue() / GetScale();
    long chosen = 0;
    double nearest = 0;
    bool found = false;
    for (const auto& [id, reference] : RefValues()) {
        if (!reference || !reference->HasUsableObject()) continue;
        const double distance = std::abs(reference->GetValue() - wanted);
        if (!found || distance < nearest) {
            chosen = id;
            nearest = distance;
            found = true;
        }
    }
    if (!found) return 0;
    const long range = control->GetValueRange(value->GetID());
    if (range == 0) return control->GetNormValue(value->GetID());
    return static_cast<float>(chosen - control->GetMinValue(value->GetID())) / static_cast<float>(range);
}

double ZUZVmRelativSelect::GetValue(const ZUZValue* value) const {
    const GControl* control = GetControl();
    if (!value) return 0;
    if (!control) return value->GetValue();
    const long valueId = value->GetID();
    const float position = static_cast<float>(control->GetMinValue(valueId)) +
                           static_cast<float>(control->GetValueRange(valueId)) * control->GetNormValue(valueId);
    const GRP<ZUZValue> reference = GetRefValueByID(static_cast<long>(position));
    if (!reference || !reference->HasUsableObject()) return value->GetValue();
    return reference->GetValue() * GetScale();
}

GGeoRect<float> ZUZVmRelativSelect::GetDependentRect(const ZUZValue* /*changed*/) const {
    if (!target_) return {};
    const GRP<ZUZValue> target(target_);
    return target->ReadFromControl();
}
