// Which effect graphs are drawn by themselves during drag feedback: the
// denoiser and multiband graphs always, the envelope graph while its
// direct-draw flag is on, which it is after construction.

#include <gtest/gtest.h>

#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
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
    EXPECT_TRUE((new GFXGraphMB(&root, Info(3), 3))->UseDirectDragDraw());

    auto* envelope = new GFXGraphEnvelope(&root, Info(4), 4);
    EXPECT_TRUE(envelope->UseDirectDragDraw());
    envelope->SetDirectDraw(false);
    EXPECT_FALSE(envelope->UseDirectDragDraw());
}

}  // namespace
