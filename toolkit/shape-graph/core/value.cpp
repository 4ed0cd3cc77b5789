#include "toolkit/shape-graph/core/value.h"

#include <sstream>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"

ZUZValue::~ZUZValue() = default;

bool ZUZValue::SetId(long id) { return ZUZ::SetAttribute(id_, id); }
bool ZUZValue::SetFlags(unsigned long flags) { return ZUZ::SetAttribute(flags_, flags); }
bool ZUZValue::SetTag(long tag) { return ZUZ::SetAttribute(tag_, tag); }

bool ZUZValue::AddObject(ZUZObject* object) { return object && objects_.insert(object).second; }

bool ZUZValue::RemoveObject(ZUZObject* object) { return objects_.erase(object) != 0; }

bool ZUZValue::ClearObjects() {
    if (objects_.empty()) return false;
    objects_.clear();
    return true;
}

bool ZUZValue::HasVisibleObject() const {
    for (const ZUZObject* object : objects_) {
        if (object->IsVisible()) return true;
    }
    return false;
}

bool ZUZValue::HasUsableObject() const {
    for (const ZUZObject* object : objects_) {
        if (object->IsUsable()) return true;
    }
    return false;
}

bool ZUZValue::HasSelectedObject() const {
    for (const ZUZObject* object : objects_) {
        if (object->IsSelected()) return true;
    }
    return false;
}

GGeoRect<float> ZUZValue::GetObjectsRect() const {
    GGeoRect<float> united;
    // A copy: an object may leave the value while it measures itself.
    for (ZUZObject* object : std::set<ZUZObject*>(objects_)) {
        if (object->IsVisible()) united |= object->GetPxInvalidRect(id_);
    }
    return united;
}

std::string ZUZValue::GetDebugString() const {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << name_ << ", Key(" << id_ << ")";
    return text.str();
}

std::string ZUZValue::GetText() const {
    const GControl* control = GetControl();
    if (!control || !GetValueObject()) return {};
    return control->GetValueText(id_) + control->GetValueUnit(id_);
}

GRP<GValue> ZUZValue::GetValueObject() const {
    const GControl* control = GetControl();
    if (id_ <= 0 || !control) return {};
    return control->GetValueObject(id_);
}

long ZUZValue::GetParamId() const {
    const GControl* control = GetControl();
    if (id_ < 0 || !control) return 0;
    return control->GetValueParamId(id_);
}

bool ZUZValue::Attach() {
    if (GetParamId() != 0) ReadFromControl();
    else WriteToControl(true, true);
    return false;
}
