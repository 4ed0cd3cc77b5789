// The factory's maker of editable poly-lines: an empty line under a graph
// object, whose vertices, offsets and styles the editor then sets.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/shapes/poly_line.h"

ZUZShPolyLine_XY* GFXCreate::CreatePolyLine(long childId, long layer, const GRP<ZUZObject>& parent,
                                            const std::string& name) {
    if (!parent) return nullptr;
    return GCheckAlloc(new ZUZShPolyLine_XY(name, parent.Get(), layer, childId));
}
