// The standard factory's band graph of the multiband compressor: four bands
// between three crossovers, each with its switch and level, its meter at
// rest in the middle, on the graph's label and handle pictures.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"

namespace {

constexpr long kBands = 4;
constexpr GRGB kLine{255, 198, 198, 198};
constexpr GRGB kIdleFill{200, 54, 162, 220};
constexpr GRGB kActiveFill{255, 54, 162, 220};
constexpr float kRest = 0.5f;
constexpr long kMeterHoldMs = 1000;
constexpr long kMeterFallMs = 1000;
constexpr float kTolerance = 5.0f;

void AddBands(GFXGraphBrenzara& graph) {
    // Band i lies between crossovers 3 + i and 4 + i; the outer edges are
    // the graph's own.
    const long lefts[kBands] = {-1, 4, 5, 6}, rights[kBands] = {4, 5, 6, -1};
    for (long i = 0; i < kBands; ++i) {
        GFXGraphBrenzara::TBand band(&graph, i, i + 8, lefts[i], rights[i], kRest);
        for (long part : {0L, 1L}) {
            band.SetLineWidth(1.0f, part, 0);
            band.SetLineColor(kLine, part, 0);
        }
        band.SetFillColor(kIdleFill, 0, 0);
        band.SetFillColor(kActiveFill, 0, 1);
        band.SetFillColor(kActiveFill, 0, 2);
        band.SetMeterValue(kRest, false);
        band.SetMeterTiming(kMeterHoldMs, kMeterFallMs);
        graph.AddBand(band);
    }
}

void SetPictures(GFXGraphBrenzara& graph) {
    graph.SetImageByName(0, "uv_ruk5_graph_01_brenzara", 0, false);
    graph.SetImageByName(3, "uv_ruk5_thumb_03_brenzara", 0, false);
    graph.SetImageByName(1, "uv_ruk5_thumb_03a_brenzara", 0, false);
    graph.SetImageByName(2, "uv_ruk5_thumb_03b_brenzara", 0, false);
    graph.SetImageByName(4, "uv_ruk5_thumb_04_brenzara", 0, false);
    graph.SetImageOffset(3, {5, 3});
    graph.SetImageOffset(1, {5, 3});
    graph.SetImageOffset(2, {-1, 3});
    graph.SetImageOffset(4, {4, 4});
}

}  // namespace

GFXGraphBrenzara* GFXCreate::CreateBrenzaraGraph(long id, long p0, long p1, long p2, long p3, long p4, long p5,
                                                 long p6, long p8, long p9, long p10, long p11, long x, long y) {
    GFXGraphBrenzara* graph = GCreate::CreateBrenzaraGraph(id, x, y, 459, 129);
    // Value ids 0 to 3 the band switches, 4 to 6 the crossovers, 8 to 11 the
    // band levels; a parameter of 0 leaves its value unbound.
    const long parameters[] = {p0, p1, p2, p3, p4, p5, p6, 0, p8, p9, p10, p11};
    for (long valueId = 0; valueId < 12; ++valueId)
        if (parameters[valueId] != 0) BindControl(graph, parameters[valueId], valueId);
    AddBands(*graph);
    SetPictures(*graph);
    if (graph->GetTolerance() != kTolerance) graph->SetTolerance(kTolerance);
    return graph;
}
