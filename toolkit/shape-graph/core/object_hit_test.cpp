// Hit tests walk front to back: top tools, then the children (the newest
// of the highest group first), then the other tools, and finally the
// object's own test.

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/object.h"

namespace {

bool Inside(const GGeoRect<float>& r, const ZUZPxPoint& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

std::vector<GRP<ZUZTool>> ZUZObject::ToolsFrontToBack(bool top) const {
    std::vector<GRP<ZUZTool>> snapshot;
    for (auto entry = tools_.rbegin(); entry != tools_.rend(); ++entry) {
        if ((entry->first.first == kToolModeTop) == top) snapshot.push_back(entry->second);
    }
    return snapshot;
}

bool ZUZObject::HitTool(const GRP<ZUZTool>& tool, const ZUZPxPoint& px, ZUZHotSpot& hit) {
    if (!tool->IsUsable()) return false;
    const GControl::GHotSpot pair = tool->HitTest(px);
    if (pair.part == 0) return false;
    hit = ZUZHotSpot(GetRP(), pair.part, pair.subPart);
    SetActiveTool(tool);
    return true;
}

ZUZHotSpot ZUZObject::FindHotSpot(const ZUZCoPointXY& point) {
    const GRP<ZUZCoordSystem> parentSystem = GetParentCoordSystem();
    if (!parentSystem) return ZUZ::HotSpotNone;
    const ZUZPxPoint px = parentSystem->CoToPx(point);
    const ZUZCoPointXY childPoint = LocalToChild(point);
    ZUZHotSpot hit;
    for (const GRP<ZUZTool>& tool : ToolsFrontToBack(true)) {
        if (HitTool(tool, px, hit)) return hit;
    }
    for (const GRP<ZUZObject>& child : ChildrenFrontToBack()) {
        if (!child->IsUsable()) continue;
        hit = child->FindHotSpot(childPoint);
        if (hit.object) {
            SetActiveChild(child);
            return hit;
        }
    }
    for (const GRP<ZUZTool>& tool : ToolsFrontToBack(false)) {
        if (HitTool(tool, px, hit)) return hit;
    }
    SetActiveChild({});
    SetActiveTool({});
    lastHitPoint_ = point;
    return OnZUZTestAction(point);
}

double ZUZObject::GetLongClickDelay(const ZUZCoPointXY& point) {
    const GRP<ZUZCoordSystem> parentSystem = GetParentCoordSystem();
    if (!parentSystem) return 0;
    const ZUZPxPoint px = parentSystem->CoToPx(point);
    const ZUZCoPointXY childPoint = LocalToChild(point);
    for (const GRP<ZUZTool>& tool : ToolsFrontToBack(true)) {
        if (tool->IsUsable() && Inside(tool->GetPxRect(), px)) return tool->GetScalar(px);
    }
    for (const GRP<ZUZObject>& child : ChildrenFrontToBack()) {
        if (child->IsUsable() && child->coRect_.Contains(childPoint.x, childPoint.y)) {
            return child->GetLongClickDelay(childPoint);
        }
    }
    for (const GRP<ZUZTool>& tool : ToolsFrontToBack(false)) {
        if (tool->IsUsable() && Inside(tool->GetPxRect(), px)) return tool->GetScalar(px);
    }
    return OnZUZLongClickDelay(point);
}

bool ZUZObject::SetLastHitPoint(const ZUZCoPointXY& point) { return ZUZ::SetAttribute(lastHitPoint_, point); }
