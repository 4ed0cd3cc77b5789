#include "toolkit/graph-layer/values/graph_value.h"

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/graph-layer/values/value_shape.h"
#include "toolkit/graph-layer/core/store_changed.h"

using graph_layer::Store;

GAGValue::GAGValue(GAGValueShape* owner, long id, GAGValueMapper* mapper, double value)
    : owner_(owner), requested_(value), value_(value), id_(int32_t(id)), mapper_(mapper) {}

bool GAGValue::SetOwner(GAGValueShape* owner) { return Store(owner_, owner); }
bool GAGValue::SetMin(double min) { return Store(min_, min); }
bool GAGValue::SetMax(double max) { return Store(max_, max); }
bool GAGValue::SetId(long id) { return Store(id_, int32_t(id)); }
bool GAGValue::SetEnabled(bool enabled) { return Store(enabled_, enabled); }
bool GAGValue::SetMapper(GAGValueMapper* mapper) { return Store(mapper_, mapper); }

bool GAGValue::SetChanged(bool on) {
    return Store(flags_, uint8_t(on ? (flags_ | kChanged) : (flags_ & ~kChanged)));
}

bool GAGValue::SetSent(bool on) {
    if (IsSent() == on) return false;
    flags_ = on ? uint8_t(flags_ | kSentPair) : uint8_t(flags_ & ~kSentPair);
    return true;
}

bool GAGValue::SetFlags(bool on) {
    flags_ = on ? kSentPair : 0;
    return true;
}

bool GAGValue::SetValue(double x) {
    if (x == requested_) return false;
    requested_ = x;
    if (x == value_) return false;
    value_ = x;
    if (IsSent()) flags_ = 0;
    flags_ |= kChanged;
    return true;
}

double GAGValue::GetMappedValue() const { return mapper_ ? mapper_->NormToValue(*this) : 0.0; }

GAGLayerView* GAGValue::GetControl() const {
    GAGLayer* layer = owner_ ? owner_->GetLayer() : nullptr;
    return layer ? layer->GetView() : nullptr;
}

bool GAGValue::SendToControl(double x) {
    GAGLayerView* view = GetControl();
    if (!enabled_ || !view || !mapper_) return false;
    const float n = mapper_->ValueToNorm(x, *this);
    if (!view->SetNormValue(n, id_)) return false;
    flags_ |= kSentPair;
    return true;
}
