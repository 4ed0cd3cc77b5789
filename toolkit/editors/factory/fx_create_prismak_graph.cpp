// The spectral gate's band graph: the overlay on top, the same marker for
// the left and right levels, and one each above and below the band's level.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"

GFXGraphSpectralGate* GFXCreate::CreatePrismakGraph(long id, long x, long y) {
    // Every image is looked up before the graph is made, so a missing one
    // leaves nothing half built.
    const char* const images[] = {"uv_fx_graph_prismak", "uv_fx_graph_prismak_01", "uv_fx_graph_prismak_01",
                                  "uv_fx_graph_prismak_02", "uv_fx_graph_prismak_03"};
    for (const char* name : images) {
        long width = 0, height = 0;
        GetImageSize(name, &width, &height);
    }
    GFXGraphSpectralGate* graph = CreateSpectralGateGraph(id, x, y, 150, 98);
    for (long slot = 0; slot < 5; ++slot) graph->SetImageByName(slot, images[slot], 0, false);
    return graph;
}
