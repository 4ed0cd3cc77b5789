// The standard factory's stereo goniometer: the trace over its own picture
// with the two channel diagonals and the mid axis drawn as labelled lines.

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"

namespace {

constexpr long kWidth = 259, kHeight = 225;
constexpr const char* kPicture = "uv_fx_graph_goniometer";
constexpr GRGB kScaleColour{255, 110, 115, 124};
constexpr float kLabelSize = 11.0f;

struct TScaleLine {
    GGeoPoint<float> from, to;
    GGeoRect<float> labelBox;
    const char* label;
};

const TScaleLine kStereoLines[] = {
    {{22, 6}, {255, 204}, {31, 32, 39, 40}, "L"},
    {{138, 20}, {138, 204}, {135, 7, 144, 16}, "M"},
    {{255, 6}, {21, 203}, {240, 32, 247, 40}, "R"},
};

}  // namespace

GFXGonioMeter* GFXCreate::CreateGonioMeter(long id, long parameter, long x, long y) {
    GFXGonioMeter* meter = GCreate::CreateGonioMeter(id, parameter, x, y, kWidth, kHeight);
    meter->SetImageByName(0, kPicture, 0, false);
    meter->SetTraceRect(21, 6, 255, 203);
    GILine line;
    line.SetColor(kScaleColour);
    line.SetWidth(1);
    GIText text;
    text.SetColor(kScaleColour);
    text.SetSize(kLabelSize);
    long key = 0;
    for (const TScaleLine& scale : kStereoLines)
        meter->AddScaleLine(key++, scale.from, scale.to, scale.labelBox, scale.label, line, text);
    // After the lines: switching the display on composes its picture once.
    meter->SetActive(true);
    return meter;
}
