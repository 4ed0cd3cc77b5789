// The standard factory's goniometers: the trace over its own picture with
// the two channel diagonals and the mid axis drawn as labelled lines. The
// stereo one and the surround variants differ only in their geometry.

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"

using TGonioLayout = GFXCreate::TGonioLayout;
using TScaleLine = GFXCreate::TGonioLayout::TScaleLine;

namespace {

constexpr GRGB kScaleColour{255, 110, 115, 124};
constexpr float kLabelSize = 11.0f;

constexpr const char* kLabels[3] = {"L", "M", "R"};

constexpr TGonioLayout kStereo{
    "uv_fx_graph_goniometer", 259, 225, {21, 6, 255, 203},
    {{{22, 6}, {255, 204}, {31, 32, 39, 40}},
     {{138, 20}, {138, 204}, {135, 7, 144, 16}},
     {{255, 6}, {21, 203}, {240, 32, 247, 40}}}};

constexpr TGonioLayout kSurroundFull{
    "uv_ruk5_graph_surmulti_gonio_1", 290, 288, {27, 12, 282, 267},
    {{{27, 12}, {281, 267}, {38, 49, 50, 59}},
     {{153, 42}, {154, 267}, {148, 18, 160, 28}},
     {{281, 12}, {27, 267}, {260, 49, 271, 59}}}};

constexpr TGonioLayout kSurroundTop{
    "uv_ruk5_graph_surmulti_gonio_2t", 290, 140, {27, 13, 281, 135},
    {{{27, 12}, {281, 135}, {33, 37, 52, 47}},
     {{154, 32}, {154, 135}, {150, 18, 161, 25}},
     {{281, 12}, {27, 135}, {255, 37, 275, 47}}}};

constexpr TGonioLayout kSurroundBottom{
    "uv_ruk5_graph_surmulti_gonio_2b", 290, 160, {27, 4, 282, 127},
    {{{27, 4}, {281, 126}, {33, 93, 52, 104}},
     {{154, 4}, {154, 112}, {150, 116, 161, 125}},
     {{281, 4}, {27, 126}, {255, 93, 275, 104}}}};

}  // namespace

GFXGonioMeter* GFXCreate::LaidOutGonioMeter(long id, long parameter, long x, long y, const TGonioLayout& layout) {
    GFXGonioMeter* meter = GCreate::CreateGonioMeter(id, parameter, x, y, layout.width, layout.height);
    meter->SetImageByName(0, layout.picture, 0, false);
    meter->SetTraceRect(layout.trace.left, layout.trace.top, layout.trace.right, layout.trace.bottom);
    GILine line;
    line.SetColor(kScaleColour);
    line.SetWidth(1);
    GIText text;
    text.SetColor(kScaleColour);
    text.SetSize(kLabelSize);
    for (long key = 0; key < 3; ++key) {
        const TScaleLine& scale = layout.lines[key];
        meter->AddScaleLine(key, scale.from, scale.to, scale.labelBox, kLabels[key], line, text);
    }
    // After the lines: switching the display on composes its picture once.
    meter->SetActive(true);
    return meter;
}

GFXGonioMeter* GFXCreate::CreateGonioMeter(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kStereo);
}

GFXGonioMeter* GFXCreate::CreateSurroundGonio1(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kSurroundFull);
}

GFXGonioMeter* GFXCreate::CreateSurroundGonio2(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kSurroundFull);
}

GFXGonioMeter* GFXCreate::CreateSurroundGonio3(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kSurroundFull);
}

GFXGonioMeter* GFXCreate::CreateSurroundGonio4(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kSurroundFull);
}

GFXGonioMeter* GFXCreate::CreateSurroundGonioTop(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kSurroundTop);
}

GFXGonioMeter* GFXCreate::CreateSurroundGonioBottom(long id, long parameter, long x, long y) {
    return LaidOutGonioMeter(id, parameter, x, y, kSurroundBottom);
}
