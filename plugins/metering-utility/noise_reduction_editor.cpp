// Clarvik's editor: faders for threshold, reduce and noise type, knobs for
// the two smoothings and the transition, and the graph of the threshold
// curve, whose values follow threshold, reduce, transition and noise type.

#include "plugins/metering-utility/noise_reduction_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/fx_graph_denoiser.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_clarvik";
constexpr const char* kGraphImage = "uv_fx_graph_clarvik";
// Light blue text: the colour word ff 85 d2 f5 in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kGraphX = 199, kGraphY = 11, kGraphWidth = 128, kGraphHeight = 256, kGraphMargin = 2;

using S = CNoiseReductionShell;

struct TPlacedControl {
    long id, parameter, x, y;
};

// The graph's values 0..3, in order.
constexpr long kGraphParameters[] = {S::kThreshold, S::kReduce, S::kTransition, S::kNoiseType};

}  // namespace

void CNoiseReductionShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    const long valueOffset = kFirstValueField - kThresholdFader;
    factory.CreateShortVerticalFader(kThresholdFader, kThresholdFader + valueOffset, kThreshold, 17, 21);
    factory.CreateShortVerticalFader(kReduceFader, kReduceFader + valueOffset, kReduce, 81, 21);
    factory.CreateVerticalFaderNoScale(kNoiseTypeFader, kNoiseTypeFader + valueOffset, kNoiseType, 145, 21);
    const TPlacedControl knobs[] = {{kFrequencyKnob, kFrequencySmoothing, 5, 183},
                                    {kTimeKnob, kTimeSmoothing, 69, 183},
                                    {kTransitionKnob, kTransition, 133, 183}};
    for (const TPlacedControl& k : knobs) factory.CreateKnob(k.id, k.id + valueOffset, k.parameter, k.x, k.y);
    GFXGraphDenoiser* graph =
        factory.CreateDenoiserGraph(kGraph, kGraphX, kGraphY, kGraphWidth, kGraphHeight, kGraphImage);
    graph->SetGraphRect(GView::Rect(float(kGraphMargin), float(kGraphMargin), float(kGraphWidth - kGraphMargin),
                                    float(kGraphHeight - kGraphMargin)));
    for (long slot = 0; slot < 4; ++slot) factory.BindControl2(graph, kGraph, kGraphParameters[slot], slot);
}
