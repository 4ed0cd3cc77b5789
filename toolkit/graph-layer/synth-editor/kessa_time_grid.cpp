#include "toolkit/graph-layer/synth-editor/kessa_time_grid.h"

#include "toolkit/graph-layer/shapes/grid_shape.h"

void GKessaStyleTimeGrid(GAGAsGrid& grid, uint8_t backgroundAlpha, double originX, double stepX) {
    grid.SetEditable(false);
    grid.SetSelectable(false);
    grid.SetEnabled(false);
    grid.SetColor0(GRGB(backgroundAlpha, 100, 100, 100));
    grid.SetOrigin(originX, 0.0);
    grid.SetStepX(stepX);
    grid.SetStepY(0.0);
    grid.ShowVerticalLines(true);
    grid.ShowHorizontalLines(false);
    grid.SetAllLineColors(GRGB(255, 100, 100, 100));
    const struct {
        long level, slot;
        uint8_t alpha;
    } entries[] = {{0, 1, 10}, {0, 3, 20}, {1, 1, 30}, {1, 3, 80}, {2, 1, 80}, {2, 3, 120}};
    for (const auto& e : entries) grid.SetLineColor(GRGB(e.alpha, 100, 100, 100), e.level, e.slot);
}
