#pragma once
// A shape-graph control whose value 51 follows one of its tools: whenever
// that value changes, the tool held under (0, the control's own object id)
// (asked of the parents when the control lacks one) gives its current
// choice, which becomes both the control's link and value 51 again. An
// editor adds value 51 and the tool; the control keeps no state of its
// own. Main thread only.

#include <string>

#include "toolkit/shape-graph/controls/graph_control.h"

class GFXShapeGraph : public ZUZControl {
public:
    static constexpr long kToolLinkValue = 51;

    GFXShapeGraph(GView* parent, long id, const Rect& frame, const std::string& name);
    ~GFXShapeGraph() override = default;

    // Links the control to `value` and sets value 51 to it (redrawn, sent
    // and forced); true when either changed.
    bool SetToolLink(long value);
    // Start the control's timer; the argument is not used.
    virtual bool StartToolTimer(const GRP<GRefCounted>& unused);
    virtual bool StartToolTimer2(const GRP<GRefCounted>& unused);

protected:
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;
};
