// Brondel's editor: per band a pair of mode pictures, a frequency field, a
// gain knob, a Q or order field and a switch; an output fader; and the
// graph of the combined response, redrawn at the idle step after changes.

#include <array>

#include "plugins/eq-filter/five_band_eq_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_brondel";
constexpr const char* kGraphImage = "uv_fx_graph_brondel";
// One row per face: 0..4 the band switches, 9..13 the mode pictures.
constexpr const char* kButtons = "uv_fx_button_02";
constexpr long kFaceLowShelf = 10, kFaceLowCut = 11, kFacePeak = 13, kFaceHighShelf = 9, kFaceHighCut = 12;
// Pixels below a value field's image that still count as the field.
constexpr long kValueFieldReach = 15;
// Light blue text: the colour word ff 85 d2 f5 in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

struct TPicture {
    long id, x, face;
};
struct TBandColumn {
    long frequencyField, knob, knobValue, shapeField, switchButton, switchX, switchFace;
    long frequency, gain, shape, bandSwitch;
};

}  // namespace

void CFiveBandEQShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);

    // The mode pictures, each standing for one entry of its band's menu.
    const TPicture pictures[] = {
        {kBand1CutPicture, 53, kFaceLowCut},     {kBand1ShelfPicture, 77, kFaceLowShelf},
        {kBand2ShelfPicture, 118, kFaceLowShelf}, {kBand2PeakPicture, 142, kFacePeak},
        {kBand4PeakPicture, 250, kFacePeak},      {kBand4ShelfPicture, 274, kFaceHighShelf},
        {kBand5ShelfPicture, 316, kFaceHighShelf}, {kBand5CutPicture, 340, kFaceHighCut},
    };
    for (const TPicture& p : pictures) factory.CreateButton(p.id, 0, p.x, 8, kButtons, p.face, GButton::kToggle);

    const TBandColumn columns[] = {
        {15, 20, 27, 32, 39, 61, 0, kFrequency1, kGain1, kOrder1, kBand1},
        {16, 21, 28, 33, 37, 128, 1, kFrequency2, kGain2, kQ2, kBand2},
        {17, 22, 29, 34, 40, 194, 2, kFrequency3, kGain3, kQ3, kBand3},
        {18, 23, 30, 35, 38, 260, 3, kFrequency4, kGain4, kQ4, kBand4},
        {19, 24, 31, 36, 41, 326, 4, kFrequency5, kGain5, kOrder5, kBand5},
    };
    for (long b = 0; b < 5; ++b) {
        const TBandColumn& c = columns[b];
        const long x = 50 + 66 * b;
        factory.CreateValueField50(c.frequencyField, c.frequency, x, 145);
        factory.CreateKnob(c.knob, c.knobValue, c.gain, 40 + 66 * b, 166);
        factory.CreateValueField50(c.shapeField, c.shape, x, 268);
        factory.CreateButton(c.switchButton, c.bandSwitch, c.switchX, 294, kButtons, c.switchFace, GButton::kToggle);
    }
    // The value fields answer clicks a little below their images too, where
    // the eye still reads the value as theirs.
    for (long id : {32, 33, 34, 35, 36, 15, 16, 17, 18, 19}) factory.GrowControl(0, kValueFieldReach, id);

    graph_ = factory.CreateCurveGraph(kGraph, 18, 33, 381, 101, kGraphImage);
    // The offsets run from the graph's left edge (a 24-pixel margin before
    // 20 Hz), about its middle row.
    auto origin = graph_->GetCurveOrigin(0);
    origin.x = 0;
    graph_->SetCurveOrigin(0, origin);
    factory.CreateVerticalFader(25, 26, kMasterLevel, 379, 165);
    // Members in menu-entry order: "Shelf"/"Cut" for bands 1 and 5,
    // "Par"/"Shelf" for bands 2 and 4.
    factory.CreateRemoteGroup(kMode1Group, kMode1, {kBand1ShelfPicture, kBand1CutPicture});
    factory.CreateRemoteGroup(kMode2Group, kMode2, {kBand2PeakPicture, kBand2ShelfPicture});
    factory.CreateRemoteGroup(kMode4Group, kMode4, {kBand4PeakPicture, kBand4ShelfPicture});
    factory.CreateRemoteGroup(kMode5Group, kMode5, {kBand5ShelfPicture, kBand5CutPicture});
    curvePending_.store(true, std::memory_order_relaxed);
}

void CFiveBandEQShell::IdleHook() {
    if (!graph_ || !curvePending_.exchange(false, std::memory_order_relaxed)) return;
    RefreshCurve();
    std::array<long, kOffsetCount> offsets{};
    const int32_t* computed = GetCurveOffsets();
    for (long i = 0; i < kOffsetCount; ++i) offsets[i] = computed[i];
    graph_->SetCurve(offsets.data(), kOffsetCount, 0);
    graph_->Invalidate();
}
