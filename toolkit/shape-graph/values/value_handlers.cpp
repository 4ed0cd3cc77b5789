#include "toolkit/shape-graph/values/value_handlers.h"

GRP<ZUZValueHandler> ZUZVhRational::Create(const GRP<ZUZValue>& value) {
    if (!value) return {};
    return GRP<ZUZValueHandler>(new ZUZVhRational(value));
}

bool ZUZVhRational::HasValueId(long id) const { return value_ && value_->GetID() == id; }
GRP<ZUZValue> ZUZVhRational::GetValue(long index) const { return index == 0 ? value_ : GRP<ZUZValue>(); }
double ZUZVhRational::GetRational() const { return value_ ? value_->GetValue() : 0; }

GGeoRect<float> ZUZVhRational::SetRational(double v, bool send, bool forced, bool sync) {
    return value_ ? value_->SetValue(v, send, forced, sync) : GGeoRect<float>();
}

GGeoRect<float> ZUZVhRational::ResetToDefault() { return value_ ? value_->ResetToDefault() : GGeoRect<float>(); }
GGeoRect<float> ZUZVhRational::ReadFromControl() { return value_ ? value_->ReadFromControl() : GGeoRect<float>(); }
bool ZUZVhRational::Synchronize() { return value_ && value_->Attach(); }

GGeoRect<float> ZUZVhRational::HandleOptionClick(const GModifier& modifiers) {
    return value_ ? value_->HandleOptionClick(modifiers) : GGeoRect<float>();
}

GGeoRect<float> ZUZVhRational::UpdateValue(bool force, long /*id*/) {
    return value_ ? value_->UpdateFromControl(force) : GGeoRect<float>();
}

GGeoRect<float> ZUZVhRational::SetSelected(bool selected) {
    return value_ ? value_->SetSelected(selected) : GGeoRect<float>();
}

GRP<ZUZValueHandler> ZUZVhPosition::Create(const GRP<ZUZValue>& value) {
    if (!value) return {};
    return GRP<ZUZValueHandler>(new ZUZVhPosition(value));
}

GGeoRect<float> ZUZVhPosition::SetPosition(double v, bool send, bool forced, bool sync) {
    return SetRational(v, send, forced, sync);
}

GGeoRect<float> ZUZVhPosition::BeginActionPosition(double position) {
    beginOffset_ = position - GetPosition();
    return {};
}

GGeoRect<float> ZUZVhPosition::ActionPosition(double position) {
    return SetRational(position - beginOffset_, true, false, true);
}

GGeoRect<float> ZUZVhPosition::EndActionPosition(double position) {
    return SetRational(position - beginOffset_, true, true, true);
}

GRP<ZUZValueHandler> ZUZVhBitmap::Create(const GRP<ZUZValue>& value) {
    if (!value) return {};
    return GRP<ZUZValueHandler>(new ZUZVhBitmap(value));
}

bool ZUZVhBitmap::HasValueId(long id) const { return value_ && value_->GetID() == id; }
GRP<ZUZValue> ZUZVhBitmap::GetValue(long index) const { return index == 0 ? value_ : GRP<ZUZValue>(); }
bool ZUZVhBitmap::IsOn() const { return value_ && value_->IsOn(); }
unsigned long ZUZVhBitmap::GetBits() const { return value_ ? value_->GetBits() : 0; }

GGeoRect<float> ZUZVhBitmap::SetOn(bool on, bool send, bool forced) {
    return value_ ? value_->SetOn(on, send, forced, true) : GGeoRect<float>();
}

GGeoRect<float> ZUZVhBitmap::ResetToDefault() { return value_ ? value_->ResetToDefault() : GGeoRect<float>(); }
GGeoRect<float> ZUZVhBitmap::ReadFromControl() { return value_ ? value_->ReadFromControl() : GGeoRect<float>(); }
bool ZUZVhBitmap::Synchronize() { return value_ && value_->Attach(); }

GGeoRect<float> ZUZVhBitmap::HandleOptionClick(const GModifier& modifiers) {
    return value_ ? value_->HandleOptionClick(modifiers) : GGeoRect<float>();
}

GGeoRect<float> ZUZVhBitmap::UpdateValue(bool force, long id) {
    if (!HasValueId(id)) return {};
    return value_->UpdateFromControl(force);
}

GGeoRect<float> ZUZVhBitmap::SetSelected(bool selected) {
    return value_ ? value_->SetSelected(selected) : GGeoRect<float>();
}
