// The Panoskel editor for a surround input: per channel configuration its
// picture, display buttons, analyzer controls, one on/off button per
// channel, the goniometer-mode and LFE-correlation buttons, up to four
// goniometer views, the surround correlation and balance view, the LFE
// pair's correlation meter and a level meter with a peak readout per
// channel. The refresh is shared with the stereo editor; main thread only.

#include <algorithm>
#include <vector>

#include "plugins/metering-utility/meter_suite_editor_look.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using namespace meter_suite_look;

enum SurroundId : long {
    kDisplayGroup = 7, kAnalyzerButton = 8, kGonioButton = 9, kCorrelationButton = 10, kInputGroup = 11,
    kMonoButton = 14, kMaxButton = 15, kFirstChannelButton = 16, kBarModeGroup = 24, kRmsSlowButton = 25,
    kRmsFastButton = 26, kPeakButton = 27, kTopField = 28, kRangeField = 29, kAutoGainField = 30,
    kDecayField = 31, kGonioModeGroup = 32, kFirstGonioModeButton = 33, kLfeGroup = 36, kFirstLfeButton = 37,
    kHoldButton = 40, kHoldTimeField = 42, kLfePictureId = 59
};

struct TButton {
    long x;
    const char* image;
    long frame;
};

// Where one configuration puts its controls.
struct TSurroundLayout {
    long code;
    const char* background;
    long gonioY, correlationY;  // display buttons 2 and 3
    long inputX, inputSecondX, inputY;
    long rangeY, barModeY, gonioFieldsY;
    long channelRowY;
    std::vector<TButton> channelButtons;
    long gonioModeY;  // 0: no goniometer-mode buttons
    long gonioModeFrames[3];
    bool lfeButtons;
};

const TSurroundLayout kLayouts[] = {
    {17, "uv_ruk5_back_panoskel_quadro", 180, 278, 48, 84, 38, 107, 141, 217, 60,
     {{15, "uv_ruk5_button_31", 1}, {50, "uv_ruk5_button_32", 2}, {84, "uv_ruk5_button_32", 1},
      {118, "uv_ruk5_button_31", 3}},
     235, {0, 1, 2}, false},
    {23, "uv_ruk5_back_panoskel_lcrs", 180, 253, 48, 84, 38, 107, 141, 217, 60,
     {{15, "uv_ruk5_button_31", 0}, {50, "uv_ruk5_button_32", 0}, {84, "uv_ruk5_button_32", 1},
      {118, "uv_ruk5_button_31", 2}},
     0, {}, false},
    {29, "uv_ruk5_back_panoskel_51", 159, 239, 48, 84, 36, 100, 130, 192, 56,
     {{16, "uv_ruk5_button_50", 0}, {40, "uv_ruk5_button_35", 0}, {62, "uv_ruk5_button_35", 1},
      {84, "uv_ruk5_button_35", 2}, {106, "uv_ruk5_button_35", 3}, {128, "uv_ruk5_button_50", 1}},
     210, {0, 1, 2}, true},
    {35, "uv_ruk5_back_panoskel_61", 159, 239, 32, 85, 38, 100, 130, 192, 56,
     {{16, "uv_ruk5_button_37", 0}, {37, "uv_ruk5_button_38", 0}, {56, "uv_ruk5_button_38", 1},
      {75, "uv_ruk5_button_39", 0}, {93, "uv_ruk5_button_38", 2}, {112, "uv_ruk5_button_38", 3},
      {131, "uv_ruk5_button_37", 1}},
     210, {0, 1, 2}, true},
    {41, "uv_ruk5_back_panoskel_71sdds", 159, 239, 48, 84, 36, 100, 130, 192, 56,
     {{15, "uv_ruk5_button_40", 0}, {33, "uv_ruk5_button_41", 0}, {50, "uv_ruk5_button_41", 1},
      {67, "uv_ruk5_button_41", 2}, {84, "uv_ruk5_button_41", 3}, {101, "uv_ruk5_button_41", 4},
      {118, "uv_ruk5_button_41", 5}, {135, "uv_ruk5_button_40", 1}},
     210, {0, 1, 4}, true},
    {47, "uv_ruk5_back_panoskel_71itu", 159, 239, 48, 84, 36, 100, 130, 192, 56,
     {{15, "uv_ruk5_button_40", 0}, {33, "uv_ruk5_button_41", 6}, {50, "uv_ruk5_button_41", 0},
      {67, "uv_ruk5_button_41", 2}, {84, "uv_ruk5_button_41", 4}, {101, "uv_ruk5_button_41", 7},
      {118, "uv_ruk5_button_41", 5}, {135, "uv_ruk5_button_40", 1}},
     210, {0, 1, 4}, true},
};

constexpr long kSurroundControlsY = 317;
constexpr long kGonioX = 173, kGonioY = 25, kGonioLowerY = 165;
constexpr long kModeButtonX[3] = {15, 61, 106};
constexpr long kLfeButtonsY = 275;

const TSurroundLayout* LayoutOf(long code) {
    for (const TSurroundLayout& layout : kLayouts)
        if (layout.code == code) return &layout;
    return nullptr;
}

}  // namespace

long CMeterSuiteShell::ConfigurationCode() {
    const long selected = GetSelectedConfiguration();
    TConfigurationTable table = GetConfigurations();
    for (long i = 0; table && table[i]; ++i)
        if (i == selected) return table[i]->identifier;
    return 0;
}

void CMeterSuiteShell::BuildSurroundEditor() {
    const TSurroundLayout* layout = LayoutOf(ConfigurationCode());
    if (!layout) return;
    GView* background = CreateBackground(layout->background, 1, 0, 0);
    if (!background) return;
    GFXCreate f(this, background, GetNamedColour(kTextColourIndex), kTextSize, kTextStyle, false, false);
    f.CreateButton(kAnalyzerButton, 0, 15, 16, "uv_ruk5_button_15", 0, kBoundOption);
    f.CreateButton(kGonioButton, 0, 15, layout->gonioY, "uv_ruk5_button_15", 1, kBoundOption);
    f.CreateButton(kCorrelationButton, 0, 15, layout->correlationY, "uv_ruk5_button_15", 2, kBoundOption);
    f.CreateRemoteGroup(kDisplayGroup, kDisplaySelect, {kAnalyzerButton, kGonioButton, kCorrelationButton});
    f.CreateButton(kMonoButton, 0, layout->inputX, layout->inputY, "uv_ruk5_button_30", 0, kBoundOption);
    f.CreateButton(kMaxButton, 0, layout->inputSecondX, layout->inputY, "uv_ruk5_button_30", 1, kBoundOption);
    f.CreateRemoteGroup(kInputGroup, kAnalyzerInputMode, {kMonoButton, kMaxButton});
    for (long k = 0; k < static_cast<long>(layout->channelButtons.size()) && k < channels_; ++k) {
        const TButton& button = layout->channelButtons[k];
        f.CreateButton(kFirstChannelButton + k, kFirstChannel + k, button.x, layout->channelRowY, button.image,
                       button.frame, kBoundOption);
    }
    f.CreateValueField50(kTopField, kAnalyzerTop, 17, layout->rangeY);
    f.CreateValueField50(kRangeField, kAnalyzerRange, 99, layout->rangeY);
    f.CreateButton(kRmsSlowButton, 0, 16, layout->barModeY, "uv_ruk5_button_18", 0, kBoundOption);
    f.CreateButton(kRmsFastButton, 0, 77, layout->barModeY, "uv_ruk5_button_18", 1, kBoundOption);
    f.CreateButton(kPeakButton, 0, 117, layout->barModeY, "uv_ruk5_button_19", 0, kBoundOption);
    f.CreateRemoteGroup(kBarModeGroup, kAnalyzerBarMode, {kRmsSlowButton, kRmsFastButton, kPeakButton});
    f.CreateValueField50(kAutoGainField, kGonioAutoGain, 17, layout->gonioFieldsY);
    f.CreateValueField50(kDecayField, kGonioDecay, 99, layout->gonioFieldsY);
    // The mode menu exists only with two or three mirrored pairs.
    if (layout->gonioModeY > 0 && GetController(kGonioMode)) {
        for (long k = 0; k < 3; ++k)
            f.CreateButton(kFirstGonioModeButton + k, 0, kModeButtonX[k], layout->gonioModeY, "uv_ruk5_button_33",
                           layout->gonioModeFrames[k], kBoundOption);
        f.CreateRemoteGroup(kGonioModeGroup, kGonioMode,
                            {kFirstGonioModeButton, kFirstGonioModeButton + 1, kFirstGonioModeButton + 2});
    }
    if (layout->lfeButtons) {
        for (long k = 0; k < 3; ++k)
            f.CreateButton(kFirstLfeButton + k, 0, kModeButtonX[k], kLfeButtonsY, "uv_ruk5_button_36", k,
                           kBoundOption);
        f.CreateRemoteGroup(kLfeGroup, kLfeCorrelation, {kFirstLfeButton, kFirstLfeButton + 1, kFirstLfeButton + 2});
    }
    f.CreateButton(kHoldButton, kPeakHold, 16, kSurroundControlsY, "uv_ruk5_button_20", 0, kBoundOption);
    f.CreateEditField48(kHoldTimeField, kPeakHoldTime, 56, kSurroundControlsY + 1);
    f.CreateButton(kResetButtonId, 0, 117, kSurroundControlsY, "uv_ruk5_button_21", 0, kResetOption);

    bandView_ = f.CreateBandAnalyzerMeter(kBandViewId, kAnalyzerTop, kAnalyzerRange, 168, 28, 292, 271,
                                          CMultiMeterWrapper::kBands);
    BuildSurroundGonioViews(f, layout->code);
    BuildSurroundCorrelation(f, layout->code);
    if (layout->lfeButtons) BuildLfeCorrelationMeter(f);

    GCreate::TSaver saver(&f);
    f.SetSize(kMeterTextSize);
    f.GIText::SetColor(kMeterTextColour);
    for (long k = 0; k < channels_ && k < 8; ++k) {
        f.CreateLabel(kFirstReadoutId + k, 0, 472 + 21 * k, 39, 18, 14, false);
        GLevelMeterBar* meter = f.CreateSurroundMeterDual(kFirstMeterId + k, 476 + 21 * k, 55, 10, 238);
        meter->SetRange(kChannelMeterFloorDb, kChannelMeterTopDb);
        meter->SetThreshold(0.0f);
        channelMeters_[k] = meter;
    }
}

// Quadro, 5.1 and 6.1 show one pair, the other, or both split in halves;
// the 7.1 layouts one of three pairs; LCRS a single view.
void CMeterSuiteShell::BuildSurroundGonioViews(GFXCreate& f, long code) {
    const long param = kGonioAutoGain;
    if (code == 23) {
        gonioViews_[0] = f.CreateSurroundGonio1(kGonioViewId, param, kGonioX, kGonioY);
    } else if (code == 41 || code == 47) {
        gonioViews_[0] = f.CreateSurroundGonio1(kGonioViewId, param, kGonioX, kGonioY);
        gonioViews_[1] = f.CreateSurroundGonio2(kGonioViewId + 1, param, kGonioX, kGonioY);
        gonioViews_[2] = f.CreateSurroundGonio3(kGonioViewId + 2, param, kGonioX, kGonioY);
    } else {
        gonioViews_[0] = f.CreateSurroundGonio1(kGonioViewId, param, kGonioX, kGonioY);
        gonioViews_[1] = f.CreateSurroundGonio2(kGonioViewId + 1, param, kGonioX, kGonioY);
        gonioViews_[2] = f.CreateSurroundGonioTop(kGonioViewId + 2, param, kGonioX, kGonioY);
        gonioViews_[3] = f.CreateSurroundGonioBottom(kGonioViewId + 3, param, kGonioX, kGonioLowerY);
    }
}

// The panel draws one line per pair that has a place in it; afterwards each
// channel's direction for the balance vector is its speaker mark's place
// there, in radii from the centre, so that a channel alone puts the
// vector's point on its own mark.
void CMeterSuiteShell::BuildSurroundCorrelation(GFXCreate& f, long code) {
    std::vector<long> kinds;
    for (long p = 0; p < pairs_.count; ++p)
        if (pairs_.pairs[p].kind != 0) kinds.push_back(pairs_.pairs[p].kind);
    surroundView_ =
        f.CreatePanoskelPanel(kSurroundViewId, 176, 16, code, static_cast<long>(kinds.size()), kinds.data());
    const auto centre = surroundView_->GetCentre();
    const float radius = surroundView_->GetRadius();
    for (long c = 0; c < channels_ && c < 8 && radius > 0.0f; ++c) {
        const long sector = pairs_.sectorClass[c];
        if (sector == 0) continue;  // no place: the speaker keeps its angle
        const auto place = surroundView_->GetChannel(sector);
        if (place.x == 0.0f && place.y == 0.0f) continue;  // the view lacks that place
        sin_[c] = (place.x - centre.x) / radius;
        cos_[c] = -(place.y - centre.y) / radius;
    }
}

void CMeterSuiteShell::BuildLfeCorrelationMeter(GFXCreate& f) {
    GCreate::TSaver saver(&f);
    lfePicture_ = f.CreateImage(kLfePictureId, 177, kSurroundControlsY, "uv_ruk5_graph_01_panoskel", 0, 0, 0);
    f.SetParent(lfePicture_);
    correlationView_ = f.CreateCorrelationMeter(kLfeCorrelationId, 94, 2, 120, 18);
    correlationView_->SetClickCallback(this, &CMeterSuiteShell::OnCorrelationClicked);
}
