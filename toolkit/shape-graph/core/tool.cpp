#include "toolkit/shape-graph/core/tool.h"

#include <algorithm>
#include <utility>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/shape-graph/core/value.h"

namespace {

constexpr long kTouchEnter = 0;
constexpr long kTouchLeave = 2;

}  // namespace

ZUZTool::ZUZTool(std::string name, ZUZObject* owner) : name_(std::move(name)), owner_(owner) {}

// The listed objects are not told: they may be going away themselves.
ZUZTool::~ZUZTool() = default;

bool ZUZTool::SetPxOffset(const ZUZPxPoint& offset) { return ZUZ::SetAttribute(pxOffset_, offset); }

GGeoRect<float> ZUZTool::OnZUZTouch(const Pair& hit, const ZUZPxPoint& /*p*/, long mode) {
    SetCurrentPart(hit.part);
    if (mode != kTouchEnter && mode != kTouchLeave) return ZUZ::PxRectEmpty;
    SetTouched(mode == kTouchEnter);
    // Redrawn whether or not the state changed: the part under the mouse
    // may have.
    return GetPxInvalidRect();
}

// A listener may drop the last other reference to this tool: each action
// holds the tool until it has answered.
GGeoRect<float> ZUZTool::OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& /*p*/) {
    const GRP<ZUZTool> self = GetSelfRP();
    bool changed = SetClicked(true);
    changed |= NotifyObjects(Phase::kBegin, hit);
    return changed ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZTool::OnZUZAction(const Pair& hit, const ZUZPxPoint& /*p*/, bool /*inside*/, bool /*wasInside*/) {
    const GRP<ZUZTool> self = GetSelfRP();
    return NotifyObjects(Phase::kMove, hit) ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZTool::OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& /*p*/, bool /*inside*/) {
    const GRP<ZUZTool> self = GetSelfRP();
    bool changed = SetClicked(false);
    changed |= NotifyObjects(Phase::kEnd, hit);
    return changed ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

bool ZUZTool::NotifyObjects(Phase phase, const Pair& hit) {
    // A hook may change the list: walk a copy. Each hook gets its own
    // counted reference to the tool.
    const std::vector<ZUZObject*> snapshot = objects_;
    bool changed = false;
    for (ZUZObject* object : snapshot) {
        if (!object) continue;
        const GRP<ZUZTool> self = GetSelfRP();
        switch (phase) {
            case Phase::kBegin: changed |= object->OnZUZToolActionBegin(self, hit); break;
            case Phase::kMove: changed |= object->OnZUZToolAction(self, hit); break;
            case Phase::kEnd: changed |= object->OnZUZToolActionEnd(self, hit); break;
        }
    }
    return changed;
}

GGeoRect<float> ZUZTool::OnValueChanged(bool force, long valueId) {
    const GRP<ZUZValue> value = GetValueByID(valueId);
    if (!value) return ZUZ::PxRectEmpty;
    value->UpdateFromControl(force);
    return GetPxInvalidRect(valueId);
}

GGeoRect<float> ZUZTool::UpdateValues() {
    bool changed = false;
    for (const auto& [key, value] : std::map<long, GRP<ZUZValue>>(values_)) changed |= value->Attach();
    return changed ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

bool ZUZTool::SetValue(long key, const GRP<ZUZValue>& value) {
    if (!value || !owner_ || !owner_->GetControl()) return false;
    const size_t before = values_.size();
    values_[key] = value;
    value->Attach();
    return values_.size() > before;
}

GRP<ZUZValue> ZUZTool::GetValue(long key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? GRP<ZUZValue>() : found->second;
}

bool ZUZTool::RemoveValue(long key) { return values_.erase(key) > 0; }

bool ZUZTool::ClearValues() {
    if (values_.empty()) return false;
    values_.clear();
    return true;
}

GRP<ZUZValue> ZUZTool::GetValueByID(long valueId) const {
    for (const auto& [key, value] : values_) {
        if (value->GetID() == valueId) return value;
    }
    return {};
}

long ZUZTool::GetValueKey(const GRP<ZUZValue>& value) const {
    for (const auto& [key, held] : values_) {
        if (held.Get() == value.Get()) return key;
    }
    return 0;
}

bool ZUZTool::AddObject(ZUZObject* object) {
    if (std::find(objects_.begin(), objects_.end(), object) != objects_.end()) return false;
    objects_.push_back(object);
    return true;
}

bool ZUZTool::SetObject(ZUZObject* object) {
    if (!object) return false;
    const bool listed = std::find(objects_.begin(), objects_.end(), object) != objects_.end();
    objects_.assign(1, object);
    return !listed;
}

bool ZUZTool::ClearObjects() {
    if (objects_.empty()) return false;
    objects_.clear();
    return true;
}

bool ZUZTool::RemoveObjects(const std::set<const ZUZObject*>& leaving) {
    const auto kept = std::remove_if(objects_.begin(), objects_.end(),
                                     [&leaving](const ZUZObject* object) { return leaving.count(object) != 0; });
    if (kept == objects_.end()) return false;
    objects_.erase(kept, objects_.end());
    return true;
}

GRP<ZUZCoordSystem> ZUZTool::GetCoordSystem() const {
    return owner_ ? owner_->GetActiveCoordSystem() : GRP<ZUZCoordSystem>();
}

bool ZUZTool::SetControlDragOffset(const ZUZPxPoint& offset) const {
    ZUZGraphHost* control = owner_ ? owner_->GetControl() : nullptr;
    return control && control->SetGrabOffset(GGeoPoint<float>(offset.x, offset.y));
}
