#include "toolkit/editors/graphs/fx_shape_graph.h"

#include "toolkit/shape-graph/core/tool.h"

GFXShapeGraph::GFXShapeGraph(GView* parent, long id, const Rect& frame, const std::string& name)
    : ZUZControl(parent, id, frame, name) {}

bool GFXShapeGraph::SetToolLink(long value) {
    const bool linked = SetLink(value);
    const bool set = SetValue(value, true, true, true, kToolLinkValue, 0);
    return linked || set;
}

bool GFXShapeGraph::StartToolTimer(const GRP<GRefCounted>&) { return StartTimer(); }

bool GFXShapeGraph::StartToolTimer2(const GRP<GRefCounted>&) { return StartTimer(); }

// The tree first redraws the value's part as in every graph control.
// Setting value 51 again from here ends at once: the value no longer
// changes, so no second round follows.
void GFXShapeGraph::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    ZUZControl::ValueChanged(invalidate, notify, force, id);
    if (id != kToolLinkValue) return;
    if (const GRP<ZUZTool> tool = FindTool(kToolDefault, ZUZObject::GetId(), true)) SetToolLink(tool->GetCurrentValue());
}
