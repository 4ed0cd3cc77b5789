#include "toolkit/views/controls/control.h"

#include <cstring>

#include "toolkit/views/core/root_view.h"

GControl::GControl(GView* parent, const TInfo& info, long senderId, long initialValue, long min, long max,
                   long valueCount)
    : GView(parent, info) {
    Construct(senderId, initialValue, min, max, valueCount);
}

GControl::GControl(GView* parent, long id, const Rect& frame, long senderId, long initialValue, long min,
                   long max, long valueCount)
    : GView(parent, id, frame) {
    Construct(senderId, initialValue, min, max, valueCount);
}

void GControl::Construct(long senderId, long initialValue, long min, long max, long valueCount) {
    for (long id = 0; id < valueCount; ++id) {
        GRP<GValue> value = GValue::Create(nullptr, nullptr, 0, min, max, 0);
        if (!value) continue;
        value->SetValue(initialValue);
        values_[id] = value;
    }
    senderId_ = senderId;
    state_ = 0;
    SetResetToDefaultEnabled(true);
}

GControl::~GControl() {
    // The listeners must hear the end of every edit they heard begin, even
    // when the control goes in the middle of a press or a wheel turn.
    CancelTracking();
    ReleaseTrackingPort();
    // Hover tracking is suspended for every control while one tracks (an
    // inline text edit open over it, too): one that goes lifts it.
    if (IsTracking()) SetMouseTracking(false);
    CancelDeferredUpdate();
    EndEdit(kDiscreteEdit);
    sender_.DetachAll(false);
}

// ---- Values by id ----

GValue* GControl::Find(long id) const {
    auto found = values_.find(id);
    return found == values_.end() ? nullptr : found->second.Get();
}

std::vector<long> GControl::GetValueIds() const {
    std::vector<long> ids;
    ids.reserve(values_.size());
    for (const auto& entry : values_) ids.push_back(entry.first);
    return ids;
}

GRP<GValue> GControl::GetValueObject(long id) const {
    auto found = values_.find(id);
    return found == values_.end() ? GRP<GValue>() : found->second;
}

bool GControl::SetValueObject(GRP<GValue> value, long id) {
    auto found = values_.find(id);
    const bool replaced = found != values_.end();
    if (replaced)
        found->second = value;
    else if (value)
        values_[id] = value;
    if (GetFlags() & kViewFlagOpened) ValueAdded(id);
    return replaced;
}

long GControl::GetValue(long id) const {
    GValue* value = Find(id);
    return value ? value->GetValue() : 0;
}

float GControl::GetValueAsFloat(long id) const {
    GValue* value = Find(id);
    return value ? value->GetValueAsFloat() : 0.0f;
}

float GControl::GetNormValue(long id) const {
    GValue* value = Find(id);
    return value ? value->GetNormValue() : 0.0f;
}

long GControl::GetMinValue(long id) const {
    GValue* value = Find(id);
    return value ? value->GetMinValue() : 0;
}

long GControl::GetMaxValue(long id) const {
    GValue* value = Find(id);
    return value ? value->GetMaxValue() : 0;
}

long GControl::GetStartValue(long id) const {
    GValue* value = Find(id);
    return value ? value->GetStartValue() : 0;
}

void GControl::SetStartValue(long start, long id) {
    if (GValue* value = Find(id)) value->SetStartValue(start);
}

long GControl::GetResetValue(long id) const {
    GValue* value = Find(id);
    return value ? value->GetResetValue() : 0;
}

void GControl::SetResetValue(long reset, long id) {
    if (GValue* value = Find(id)) value->SetResetValue(reset);
}

std::string GControl::GetValueText(long id) const {
    GValue* value = Find(id);
    return value ? value->GetText() : std::string();
}

std::string GControl::GetValueUnit(long id) const {
    GValue* value = Find(id);
    return value ? value->GetUnit() : std::string();
}

long GControl::GetValueParamId(long id) const {
    GValue* value = Find(id);
    return value ? value->GetParameterId() : 0;
}

void GControl::SetValueParamId(long paramId, long id) {
    if (GValue* value = Find(id)) value->SetParameterId(paramId);
}

void GControl::SetMinValue(long min, long id) {
    GValue* value = Find(id);
    if (!value) return;
    const long old = value->GetValue();
    value->SetMinValue(min);
    ValueRangeChanged(id);
    if (value->GetValue() != old) ValueChanged(false, false, false, id);
}

void GControl::SetMaxValue(long max, long id) {
    GValue* value = Find(id);
    if (!value) return;
    const long old = value->GetValue();
    value->SetMaxValue(max);
    ValueRangeChanged(id);
    if (value->GetValue() != old) ValueChanged(false, false, false, id);
}

void GControl::SetStepCount(long count, long id) {
    if (GValue* value = Find(id)) value->SetStepCount(count);
}

void GControl::SetValueEnabled(bool enabled, long id) {
    GValue* value = Find(id);
    if (!value) return;
    const unsigned long flags = value->GetFlags();
    value->SetFlags(enabled ? (flags | GValue::kEnabled) : (flags & ~GValue::kEnabled));
}

bool GControl::FindValueIdByParamId(long paramId, long& id) const {
    for (const auto& [key, value] : values_) {
        if (value && value->GetParameterId() == paramId) {
            id = key;
            return true;
        }
    }
    return false;
}

bool GControl::SetValueRange(long start, long min, long max, long id) {
    if (GValue* value = Find(id)) {
        value->SetMinValue(min);
        value->SetMaxValue(max);
        value->SetValue(start);
    } else {
        GRP<GValue> created = GValue::Create(nullptr, nullptr, 0, min, max, 0);
        if (!created) return false;
        values_[id] = created;
    }
    ValueAdded(id);
    ValueRangeChanged(id);
    ValueChanged(false, false, false, id);
    return true;
}

bool GControl::RemoveValue(long id) {
    auto found = values_.find(id);
    if (found == values_.end()) return false;
    // The listeners heard this value's edits begin: they hear them end.
    if (found->second) {
        EndValueEdit(id, *found->second, kMouseEdit);
        EndValueEdit(id, *found->second, kDiscreteEdit);
    }
    values_.erase(id);
    return true;
}

bool GControl::IsAnyValueEnabled() const {
    for (const auto& entry : values_)
        if (entry.second && entry.second->IsEnabled()) return true;
    return false;
}

bool GControl::IsValueEnabled(long id) const {
    GValue* value = Find(id);
    return value && value->IsEnabled();
}

bool GControl::IsValueVisible(long id) const {
    return GetVisibility() == 2 && !GetFrame().IsEmpty() && HasValue(id);
}

std::string GControl::GetValueDisplayText(long id) const {
    GValue* value = Find(id);
    return value ? value->GetText() + value->GetUnit() : std::string();
}

void GControl::SetValueTextAndUnit(const std::string& text, const std::string& unit, long id) {
    GValue* value = Find(id);
    if (!value) return;
    value->SetText(text, unit);
    ValueTextChanged(id);
}

void GControl::InvalidateValue(long id) {
    if (IsValueVisible(id)) Invalidate();
}

void GControl::RedrawNow() {
    if (!IsShown()) return;
    InvalidateChangeForRedrawNow();
    if (GBaseView* root = GetRoot()) root->FlushDirtyRects();
    RedrawNowEnded();
}

// ---- Setting values ----

bool GControl::SetValue(long newValue, bool invalidate, bool notify, bool force, long id, long editMode) {
    GValue* value = Find(id);
    if (!value) return false;
    const long old = value->GetValue();
    if (newValue == old && !force) return false;
    value->SetValue(newValue);
    if (value->GetValue() == old) return false;
    ValueChanged(invalidate, notify, force, id);
    SetRootFlag(true);
    if (invalidate) InvalidateValue(id);
    if (notify) {
        BeginEdit(editMode, id);
        BroadcastValue(force, id);
    }
    return true;
}

bool GControl::SetValueFloat(float newValue, bool redraw, bool notify, bool force, long id) {
    GValue* value = Find(id);
    if (!value || !value->SetValueFloat(newValue)) return false;
    ValueChanged(redraw, notify, force, id);
    SetRootFlag(true);
    if (redraw) {
        InvalidateValue(id);
        // During a press the change shows at once.
        if (trackingPort_) RedrawNow();
    }
    if (notify) BroadcastValue(force, id);
    return true;
}

// ---- Edits and messages ----

bool GControl::MayAnnounceEdit() const {
    GBaseView* root = GetRoot();
    return !root || root->GetMouseOverView() != nullptr;
}

void GControl::BeginEdit(long editMode, long id) {
    if (!MayAnnounceEdit()) return;
    GValue* value = Find(id);
    if (!value || (value->GetFlags() & static_cast<unsigned long>(editMode))) return;
    value->SetFlags(value->GetFlags() | static_cast<unsigned long>(editMode));
    if (editMode == kMouseEdit) SendControlMessage(kMouseEditBeginsMessage, GetId(), id);
    if (editMode == kDiscreteEdit) SendControlMessage(kDiscreteEditBeginsMessage, GetId(), id);
}

// Unlike the begin, the end does not ask for a pointer over the root: an
// edit that was announced is always closed, wherever the pointer went.
void GControl::EndEdit(long editMode) {
    for (auto& [id, value] : values_)
        if (value) EndValueEdit(id, *value, editMode);
}

void GControl::EndValueEdit(long id, GValue& value, long editMode) {
    const auto bit = static_cast<unsigned long>(editMode);
    if (!(value.GetFlags() & bit)) return;
    value.SetFlags(value.GetFlags() & ~bit);
    if (editMode != kMouseEdit && editMode != kDiscreteEdit) return;
    BroadcastValue(true, id);
    SendControlMessage(editMode == kMouseEdit ? kMouseEditEndsMessage : kDiscreteEditEndsMessage, GetId(), id);
}

void GControl::BroadcastValue(bool force, long id) {
    GValue* value = Find(id);
    if (senderId_ == 0 || !value) return;
    const float asFloat = value->GetValueAsFloat();
    uint32_t bits = 0;
    std::memcpy(&bits, &asFloat, sizeof bits);
    GChangeMessage message(senderId_, id, value->GetValue(), static_cast<long>(bits), force);
    SetContextWords(message);
    sender_.Notify(message);
}

// A value message carries the binding of the view that sent it: the pulse
// record current when the view was made, so that a listener serving several
// editors can tell them apart. The record's three addresses go as 32-bit
// tokens (compared, never followed), its tick as it is.
void GControl::SetContextWords(GChangeMessage& message) const {
    const GPulseRecord& binding = GetCreationPulse();
    const void* words[3] = {binding.drawingBuffer, binding.fontFinder, binding.main};
    for (int i = 0; i < 3; ++i)
        message.SetReference(i, static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(words[i]))));
    message.SetReference(3, static_cast<int32_t>(binding.tick));
}

void GControl::SendControlMessage(long code, long subId, long value) {
    GChangeMessage message(code, subId, value, 0, true);
    sender_.Notify(message);
}

// ---- State ----

void GControl::SetResetToDefaultEnabled(bool enabled) {
    SetStateBit(kResetToDefault, enabled);
    if (enabled) SetStateBit(kResetRequestBit, false);
}

void GControl::SetResetRequestEnabled(bool enabled) {
    SetStateBit(kResetRequestBit, enabled);
    if (enabled) SetStateBit(kResetToDefault, false);
}

void GControl::StartDeferredUpdate(long state, int32_t intervalMs) {
    deferred_ = state;
    timer_.SetInterval(intervalMs);
    timer_.Start();
}

void GControl::CancelDeferredUpdate() {
    deferred_ = kDeferredNone;
    timer_.Stop();
}

void GControl::RunDeferredUpdate() {
    const long state = deferred_;
    if (state != kDeferredInvalidate && state != kDeferredEndEdit) return;
    CancelDeferredUpdate();
    if (state == kDeferredInvalidate)
        Invalidate();
    else
        EndEdit(kDiscreteEdit);
}

void GControl::HandleOpened() {
    for (const auto& entry : values_) {
        ValueAdded(entry.first);
        ValueChanged(false, false, false, entry.first);
    }
    SetRootFlag(false);
}
