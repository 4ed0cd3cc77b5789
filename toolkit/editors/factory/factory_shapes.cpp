// Shapes for the shape-graph editors. The editors name a shape by its
// child id first and its group second, where the shapes' constructors take
// the group first: the words are swapped here, once. A missing parent or
// value gives no shape rather than one that would fail at its first draw.
// The shapes come back counted, so one that the parent refused (its id
// was taken) still belongs to somebody.

#include <string>

#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/shape-graph/shapes/point_b.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/shapes/poly_line.h"
#include "toolkit/shape-graph/shapes/window.h"

namespace {

template <typename Shape, typename... Args>
GRP<Shape> Counted(Args&&... args) {
    return GRP<Shape>(GCheckAlloc(new Shape(std::forward<Args>(args)...)));
}

}  // namespace

GRP<ZUZShPoint_XY> GCreate::CreatePointShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                             const GRP<ZUZValue>& xValue, const GRP<ZUZValue>& yValue,
                                             const std::string& name) {
    if (!parent || !xValue || !yValue) return {};
    return Counted<ZUZShPoint_XY>(name, parent.Get(), id2, id1, xValue, yValue);
}

GRP<ZUZShPointB> GCreate::CreatePointShapeB(long id1, long id2, const GRP<ZUZObject>& parent,
                                            const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle,
                                            const std::string& name) {
    if (!parent || !radius || !angle) return {};
    return Counted<ZUZShPointB>(name, parent.Get(), id2, id1, radius, angle);
}

GRP<ZUZShCustomLine_XY> GCreate::CreateShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                             const std::string& name) {
    if (!parent) return {};
    return Counted<ZUZShCustomLine_XY>(name, parent.Get(), id2, id1, GRP<ZUZValue>(), GRP<ZUZValue>());
}

GRP<ZUZShWindow_XY> GCreate::CreateWindowShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                               const GRP<ZUZValue>& xValue, const GRP<ZUZValue>& yValue,
                                               const std::string& name) {
    if (!parent || !xValue || !yValue) return {};
    return Counted<ZUZShWindow_XY>(name, parent.Get(), id2, id1, xValue, yValue);
}

GRP<ZUZShButton_S> GCreate::CreateButtonShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                              const GRP<ZUZValue>& bitmapValue, const ZUZCoPointXY& position,
                                              const std::string& name) {
    if (!parent || !bitmapValue) return {};
    return Counted<ZUZShButton_S>(name, parent.Get(), id2, id1, bitmapValue, position);
}

GRP<ZUZShButtonB> GCreate::CreateButtonShapeB(long id1, long id2, const GRP<ZUZObject>& parent,
                                              const GRP<ZUZValue>& value1, const GRP<ZUZValue>& value2,
                                              const GRP<ZUZValue>& value3, const std::string& name) {
    if (!parent || !value1 || !value2 || !value3) return {};
    return Counted<ZUZShButtonB>(name, parent.Get(), id2, id1, value1, value2, value3);
}

GRP<ZUZShPolyLine_XY> GCreate::CreatePolyLineShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                                   const std::string& name) {
    if (!parent) return {};
    return Counted<ZUZShPolyLine_XY>(name, parent.Get(), id2, id1);
}
