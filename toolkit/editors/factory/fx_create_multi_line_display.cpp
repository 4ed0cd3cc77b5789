// A line display on a shape layer: a bare shape view whose one line the
// owner feeds with points in a unit square, y growing upwards.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/shapes/custom_line.h"

namespace {

constexpr const char* kLineName = "MultiLineDisplay: Line";
constexpr float kLineWidth = 1.5f;
constexpr GRGB kLineColour{255, 97, 167, 213};
constexpr GRGB kClear{0, 0, 0, 0};

}  // namespace

ZUZControl* GFXCreate::CreateMultiLineDisplay(long id, long, long x, long y, long w, long h) {
    const float left = float(x), top = float(y), width = float(w), height = float(h);
    auto* view = GCheckAlloc(new ZUZControl(GetParent(), id, {left, top, left + width, top + height}, ""));
    RegisterControl(view, id);

    const GGeoRect<float> pixels{0, 0, width, height};
    const GRP<ZUZCoordSystem> system = ZUZCoordSystem::CreateFromRects(
        view->ZUZObject::GetName() + ": CoordSystem[Default]", pixels, pixels, {0, 1, 1, 0}, {false, true});
    if (system) {
        system->SetRangeRect(system->GetCoRect());
        view->SetCoordSystem(0, system);
    }
    // The area part is on but filled with nothing: the line alone shows.
    if (const GRP<ZUZShCustomLine_XY> line = CreateShape(1, 0, view->GetRP(), kLineName)) {
        line->SetPartMask(line->GetPartMask() | ZUZShCustomLine_XY::kPartArea);
        line->SetLineWidth(kLineWidth, 0, 0);
        line->SetLineColor(kLineColour, 0, 0);
        line->SetFillColor(kClear, 0, 0);
    }
    return view;
}
