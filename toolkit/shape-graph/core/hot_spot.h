#pragma once
// What a hit test found: the deepest object that claims the point, the
// part of it and the value that part edits. Nothing hit is ZUZ::HotSpotNone.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/views/controls/control.h"

class ZUZObject;

struct ZUZHotSpot {
    GRP<ZUZObject> object;
    long part = 0;
    long valueId = -1;

    ZUZHotSpot() = default;
    ZUZHotSpot(const GRP<ZUZObject>& hit, long hitPart, long hitValueId)
        : object(hit), part(hitPart), valueId(hitValueId) {}
    explicit ZUZHotSpot(const GControl::GHotSpot& pair) : part(pair.part), valueId(pair.subPart) {}

    operator GControl::GHotSpot() const { return {part, valueId}; }  // NOLINT: the toolkit's pair

    bool SetObject(const GRP<ZUZObject>& hit) { return ZUZ::SetAttribute(object, hit); }
    bool SetPart(long hitPart) { return ZUZ::SetAttribute(part, hitPart); }
    bool SetValueId(long id) { return ZUZ::SetAttribute(valueId, id); }
};

namespace ZUZ {
inline const ZUZHotSpot HotSpotNone{};
}  // namespace ZUZ
