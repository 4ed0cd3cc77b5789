// Which effect graphs are drawn by themselves during drag feedback: the
// denoiser, level, spectral gate and multiband graphs always, the envelope
// and curve graphs (and the sub-bass graph through the curve) while their
// direct-draw flag is on, which it is after construction.

#include <gtest/gtest.h>

#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/special/fx_graph_curve.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/views/special/fx_graph_level.h"
#include "toolkit/views/special/fx_graph_mb.h"

namespace {

GView::TInfo Info(long id) {
    GView::TInfo info;
    info.Set(id, 0, 0, 40, 30, true, true, false, false, false, false);
    return info;
}

TEST(GraphDirectDraw, FixedGraphsAlwaysAndFlaggedGraphsWhileTheirFlagIsOn) {
    CRecordingRoot root{100, 100};
    EXPECT_TRUE((new GFXGraphDenoiser(&root, Info(1), 1))->UseDirectDragDraw());
    EXPECT_TRUE((new GFXGraphLevel(&root, Info(2), 2))->UseDirectDragDraw());
    EXPECT_TRUE((new GFXGraphMB(&root, Info(3), 3))->UseDirectDragDraw());

    auto* envelope = new GFXGraphEnvelope(&root, Info(4), 4);
    auto* curve = new GFXGraphCurve(&root, Info(5), 5);
    auto* subBass = new GFXGraphSubBass(&root, Info(6), 6);
    auto* gate = new GFXGraphSpectralGate(&root, Info(7), 7);
    for (GControl* graph : {static_cast<GControl*>(envelope), static_cast<GControl*>(curve),
                            static_cast<GControl*>(subBass), static_cast<GControl*>(gate)})
        EXPECT_TRUE(graph->UseDirectDragDraw()) << graph->GetId();
    envelope->SetDirectDraw(false);
    curve->SetDirectDraw(false);
    subBass->SetDirectDraw(false);
    gate->SetDirectDraw(false);
    EXPECT_FALSE(envelope->UseDirectDragDraw());
    EXPECT_FALSE(curve->UseDirectDragDraw());
    EXPECT_FALSE(subBass->UseDirectDragDraw());
    EXPECT_TRUE(gate->UseDirectDragDraw());
}

}  // namespace
