// The Panoskel editor for a stereo input: the display buttons, the analyzer
// and goniometer controls, the band analyzer, the goniometer, the
// correlation meter and a level meter with a peak readout per channel; and
// the refresh it shares with the surround layouts. The views are fed on the
// editor's timer from the wrapper's readings; main thread only.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/meter_suite_editor_look.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/correlation_meter.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/value.h"

namespace {

using namespace meter_suite_look;

using W = CMultiMeterWrapper;

constexpr long kStereoChannels = 2;
constexpr long kPeakBar = 0;
constexpr long kRmsBar = 1;
constexpr float kQuietestReadoutDb = -99.0f;
// Markers that never fall: a day, longer than any session.
constexpr long kEndlessHoldMs = 24L * 3600L * 1000L;

// The stereo controls: display, analyzer input and bar-mode buttons.
enum StereoId : long {
    kDisplayGroup = 7, kAnalyzerButton = 8, kGonioButton = 9, kInputGroup = 11, kLeftButton = 16,
    kRightButton = 17, kMaxButton = 18, kMonoButton = 19, kBarModeGroup = 24, kRmsSlowButton = 25,
    kRmsFastButton = 26, kPeakButton = 27, kTopField = 28, kRangeField = 29, kAutoGainField = 30,
    kDecayField = 31, kHoldButton = 40, kHoldTimeField = 42
};

// The surround layouts' two input buttons; ids 16..23 are their channel
// buttons, which choose what the analyzer hears.
constexpr long kSurroundMonoButton = 14, kSurroundMaxButton = 15;
// The surround goniometer-mode group and its buttons, and the LFE group and
// its buttons.
constexpr long kGonioModeGroup = 32, kLastGonioModeButton = 35, kLfeGroup = 36, kLastLfeButton = 39;
// Full-size goniometer views, then the split pair's halves.
constexpr long kUpperHalfView = 2, kLowerHalfView = 3;
constexpr float kDegreesPerRadian = 57.29578f;

bool IsAnalyzerControl(long id) {
    return id == kInputGroup || id == kSurroundMonoButton || id == kSurroundMaxButton ||
           (id >= kLeftButton && id <= kPeakButton) || id == kTopField || id == kRangeField;
}

bool IsGonioControl(long id) {
    return id == kDecayField || id == kAutoGainField || (id >= kGonioModeGroup && id <= kLastGonioModeButton);
}

bool IsCorrelationControl(long id) { return id >= kLfeGroup && id <= kLastLfeButton; }

}  // namespace

void CMeterSuiteShell::BuildEditor() {
    ForgetEditorViews();
    if (surround_) {
        BuildSurroundEditor();
        return;
    }
    GView* background = CreateBackground("uv_ruk5_back_panoskel", 1, 0, 0);
    if (!background) return;
    GFXCreate f(this, background, GetNamedColour(kTextColourIndex), kTextSize, kTextStyle, false, false);
    f.CreateButton(kAnalyzerButton, 0, 15, 16, "uv_ruk5_button_15", 0, kBoundOption);
    f.CreateButton(kGonioButton, 0, 15, 157, "uv_ruk5_button_15", 1, kBoundOption);
    f.CreateRemoteGroup(kDisplayGroup, kDisplaySelect, {kAnalyzerButton, kGonioButton});
    f.CreateButton(kLeftButton, 0, 16, 37, "uv_ruk5_button_16", 0, kBoundOption);
    f.CreateButton(kRightButton, 0, 50, 37, "uv_ruk5_button_17", 0, kBoundOption);
    f.CreateButton(kMaxButton, 0, 84, 37, "uv_ruk5_button_17", 1, kBoundOption);
    f.CreateButton(kMonoButton, 0, 118, 37, "uv_ruk5_button_16", 1, kBoundOption);
    // The input menu's steps run left, right, mono, maximum.
    f.CreateRemoteGroup(kInputGroup, kAnalyzerInputMode, {kLeftButton, kRightButton, kMonoButton, kMaxButton});
    f.CreateValueField50(kTopField, kAnalyzerTop, 17, 84);
    f.CreateValueField50(kRangeField, kAnalyzerRange, 99, 84);
    f.CreateButton(kRmsSlowButton, 0, 16, 118, "uv_ruk5_button_18", 0, kBoundOption);
    f.CreateButton(kRmsFastButton, 0, 77, 118, "uv_ruk5_button_18", 1, kBoundOption);
    f.CreateButton(kPeakButton, 0, 117, 118, "uv_ruk5_button_19", 0, kBoundOption);
    f.CreateRemoteGroup(kBarModeGroup, kAnalyzerBarMode, {kRmsSlowButton, kRmsFastButton, kPeakButton});
    f.CreateValueField50(kAutoGainField, kGonioAutoGain, 17, 194);
    f.CreateValueField50(kDecayField, kGonioDecay, 99, 194);
    f.CreateButton(kHoldButton, kPeakHold, 16, 260, "uv_ruk5_button_20", 0, kBoundOption);
    f.CreateEditField48(kHoldTimeField, kPeakHoldTime, 56, 261);
    f.CreateButton(kResetButtonId, 0, 117, 260, "uv_ruk5_button_21", 0, kResetOption);

    bandView_ = f.CreateBandAnalyzerMeter(kBandViewId, kAnalyzerTop, kAnalyzerRange, 168, 15, 261, 212, W::kBands);
    gonioViews_[0] = f.CreateGonioMeter(kGonioViewId, kGonioAutoGain, 174, 16);

    GCreate::TSaver saver(&f);
    f.SetSize(kMeterTextSize);
    f.GIText::SetColor(kMeterTextColour);
    for (long i = 0; i < kStereoChannels; ++i) {
        f.CreateLabel(kFirstReadoutId + i, 0, 444 + 25 * i, 25, 24, 15, false);
        GLevelMeterBar* meter = f.CreateSurroundMeterDual(kFirstMeterId + i, 452 + 24 * i, 43, 10, 178);
        meter->SetRange(kChannelMeterFloorDb, kChannelMeterTopDb);
        meter->SetThreshold(0.0f);
        channelMeters_[i] = meter;
    }
    correlationView_ = f.CreateCorrelationMeter(kLfeCorrelationId, 192, 261, 240, 18);
    correlationView_->SetClickCallback(this, &CMeterSuiteShell::OnCorrelationClicked);
}

void CMeterSuiteShell::ForgetEditorViews() {
    bandView_ = nullptr;
    std::fill(std::begin(gonioViews_), std::end(gonioViews_), nullptr);
    surroundView_ = nullptr;
    lfePicture_ = nullptr;
    std::fill(std::begin(channelMeters_), std::end(channelMeters_), nullptr);
    correlationView_ = nullptr;
}

void CMeterSuiteShell::OnCorrelationClicked(void* target) {
    auto* shell = static_cast<CMeterSuiteShell*>(target);
    if (shell && shell->wrapper_) shell->wrapper_->Correlation().LatchLowest();
}

std::string CMeterSuiteShell::PeakReadoutText(float maximumDb) {
    if (!(maximumDb >= kQuietestReadoutDb)) return "";
    char text[32];
    if (std::fabs(maximumDb) < 10.0f)
        std::snprintf(text, sizeof text, "%.1f", maximumDb);
    else
        std::snprintf(text, sizeof text, "%4d", static_cast<int>(maximumDb));
    return text;
}

float CMeterSuiteShell::Read(long request, long index) {
    const void* word = wrapper_ ? wrapper_->GetData(request, 4, index, false) : nullptr;
    return word ? *static_cast<const float*>(word) : 0.0f;
}

bool CMeterSuiteShell::HasFreshData() {
    const auto* word = static_cast<const int32_t*>(wrapper_->GetData(W::kFreshData, 4, 0, false));
    return word && *word != 0;
}

float CMeterSuiteShell::SecondsSinceLastBlock() { return Read(W::kSecondsSinceStamp, 0); }

// ---- Opening and closing ----

void CMeterSuiteShell::EditorOpened() {
    if (!wrapper_) return;
    wrapper_->SetEditorOpen(true);
    if (!HasEditorViews()) return;
    for (long index : {kDisplaySelect, kAnalyzerBarMode, kAnalyzerTop, kAnalyzerRange, kGonioBrightness, kGonioDecay, kPeakHold,
                       kPeakHoldTime})
        ControlsUpdated(index, 0);
    const bool hold = peakHold_.load();
    if (IsAnalyzerShown()) {
        for (long band = 0; band < W::kBands; ++band) {
            Read(W::kBandPeak, band);  // restarts the band's peak
            if (hold) bandView_->SetLevel2(band, Read(W::kBandHold, band), false);
        }
        bandView_->Invalidate();
    }
    for (long i = 0; i < channels_ && i < 8; ++i) {
        const long channel = i < static_cast<long>(channelOrder_.size()) ? channelOrder_[i] : i;
        Read(W::kPeak, channel);  // restarts the channel's peak
        GLevelMeter* meter = channelMeters_[i];
        if (hold && meter && meter->GetShowHold2(kPeakBar)) meter->SetLevel2(kPeakBar, Read(W::kHold, channel), false);
    }
}

// The views stay: a closed editor is only hidden, and the next opening
// shows the same widgets again.
void CMeterSuiteShell::EditorClosing() {
    if (wrapper_) wrapper_->SetEditorOpen(false);
}

bool CMeterSuiteShell::HasEditorViews() const { return HasRootView() && bandView_ && wrapper_; }

// ---- Controller and control changes ----

void CMeterSuiteShell::ControlsUpdated(long index, long controlId) {
    if (!HasEditorViews()) return;
    switch (index) {
        case kDisplaySelect: ShowSelectedDisplay(); break;
        case kAnalyzerBarMode: ApplyBarMode(); break;
        case kAnalyzerTop:
        case kAnalyzerRange: ApplyAnalyzerRange(); break;
        case kGonioBrightness:
        case kGonioDecay: ApplyGonioLook(); break;
        case kPeakHold:
        case kPeakHoldTime: ApplyHoldDisplay(); break;
        case kGonioMode: ShowGonioViews(); break;
        default: break;
    }
    if (controlId < kFirstParameterControl) return;
    SelectDisplayOfControl(controlId);
    if (controlId == kResetButtonId) ResetDisplays();
    if (controlId >= kFirstReadoutId && controlId < kFirstReadoutId + 9) ClearPeakReadouts();
    if (controlId >= kFirstMeterId && controlId < kFirstMeterId + 9) RestartChannelHolds();
}

void CMeterSuiteShell::SelectDisplayOfControl(long controlId) {
    long display = -1;
    if (IsAnalyzerControl(controlId)) display = kAnalyzer;
    if (IsGonioControl(controlId)) display = kGoniometer;
    if (IsCorrelationControl(controlId)) display = kCorrelationBalance;
    CCTRLController* controller = GetController(kDisplaySelect);
    if (display < 0 || !controller || controller->GetValue() == static_cast<float>(display)) return;
    controller->SetValue(static_cast<float>(display), kReasonUser, nullptr);
    ShowSelectedDisplay();
}

void CMeterSuiteShell::ShowSelectedDisplay() {
    const bool analyzer = IsAnalyzerShown(), gonio = IsGonioShown();
    ShowGonioViews();
    for (long id : {kDecayField, kAutoGainField})
        if (GControl* control = GetControl(id)) control->SetVisibility(gonio ? 2 : 0, true);
    bandView_->SetVisibility(analyzer ? 2 : 0, true);
    for (long id = kSurroundMonoButton; id <= kPeakButton; ++id)
        if (GControl* control = GetControl(id); control && id != kBarModeGroup)
            control->SetVisibility(analyzer ? 2 : 0, true);
    // Surround keeps the LFE pair's meter on its picture.
    GView* lfe = lfePicture_ ? static_cast<GView*>(lfePicture_) : correlationView_;
    if (lfe) lfe->SetVisibility(IsLfeCorrelationShown() ? 2 : 0, true);
    if (surroundView_) surroundView_->SetVisibility(IsCorrelationShown() ? 2 : 0, true);
}

// The step of the goniometer-mode buttons: pair 0, pair 1, then both pairs
// or pair 2. Without the menu only the first pair is shown.
long CMeterSuiteShell::GonioViewStep() const {
    const long mode = gonioMode_.load();
    if (!surround_ || mode < 1 || mode > kGonioBoth) return 0;
    return mode == kGonioBoth ? 2 : mode - 1;
}

// One view (or the split pair of halves) for the chosen step; only an
// active goniometer keeps its fading timer running.
void CMeterSuiteShell::ShowGonioViews() {
    const bool gonio = IsGonioShown();
    const long step = GonioViewStep();
    const bool split = gonioViews_[kLowerHalfView] != nullptr && step == kUpperHalfView;
    const long single = gonioViews_[step] ? step : 0;
    for (long v = 0; v < kGonioViews; ++v) {
        if (!gonioViews_[v]) continue;
        const bool chosen = split ? (v == kUpperHalfView || v == kLowerHalfView) : v == single;
        gonioViews_[v]->SetActive(gonio && chosen);
    }
}

// Peak bars stand joined to their neighbours; the RMS bars apart.
void CMeterSuiteShell::ApplyBarMode() {
    const uint8_t joined = rmsDisplay_ ? 0 : 1;
    for (long band = 0; band < bandView_->GetLevelCount(); ++band) bandView_->SetLevelHighlight(band, joined);
    bandView_->Invalidate();
}

void CMeterSuiteShell::ApplyAnalyzerRange() {
    bandView_->SetRange(analyzerTop_ - analyzerRange_, analyzerTop_);
    // The threshold stays at the top: the bars keep one colour.
    bandView_->SetThreshold(analyzerTop_);
    UpdateAnalyzerScale();
    bandView_->Invalidate();
}

void CMeterSuiteShell::UpdateAnalyzerScale() {
    bandView_->SetScale(std::lround(analyzerTop_), std::lround(analyzerRange_));
    bandView_->RebuildGrid();
}

void CMeterSuiteShell::ApplyGonioLook() {
    if (CCTRLController* brightness = GetController(kGonioBrightness)) {
        long step = 0;
        const long steps = brightness->GetStepCount();
        const bool stepped = brightness->ValueToStep(brightness->GetValue(), &step);
        const float share = static_cast<float>(stepped ? step + 1 : 1) / static_cast<float>(steps + 1);
        for (GFXGonioMeter* view : gonioViews_)
            if (view) view->SetBrightness(std::clamp(share, 0.0f, 1.0f));
    }
    // Every view fades alike: whichever pair is shown follows the controls.
    for (GFXGonioMeter* view : gonioViews_)
        if (view) view->SetDecay(Value(kGonioDecay) / 1000.0f);
}

void CMeterSuiteShell::ApplyHoldDisplay() {
    const bool hold = peakHold_.load();
    const float seconds = Value(kPeakHoldTime);
    const long holdMs = seconds < 0.0f ? kEndlessHoldMs : std::lround(seconds * 1000.0f);
    // The bars are drawn to their falling holds; the held peaks are the
    // markers.
    bandView_->SetShowHold2(hold);
    bandView_->SetHold2Time(holdMs);
    for (GLevelMeter* meter : channelMeters_) {
        if (!meter) continue;
        meter->SetShowHold2(kPeakBar, hold);
        meter->SetHold2Time(kPeakBar, holdMs);
    }
    for (GFXGonioMeter* view : gonioViews_)
        if (view) view->SetHold(hold);
}

void CMeterSuiteShell::ResetDisplays() {
    for (GFXGonioMeter* view : gonioViews_)
        if (view) view->ClearPoints();
    wrapper_->GetData(W::kResetHolds, 4, 0, false);
    wrapper_->GetData(W::kTakeFreshDataAndSet, 4, 0, false);
    if (bandView_->ResetLevels()) bandView_->Invalidate();
    for (GLevelMeter* meter : channelMeters_)
        if (meter && meter->ResetLevels()) meter->Invalidate();
}

void CMeterSuiteShell::ClearPeakReadouts() {
    for (long c = 0; c < channels_; ++c) wrapper_->GetData(W::kClearMaximum, 4, c, false);
    for (long i = 0; i < channels_ && i < 8; ++i)
        if (GControl* readout = GetControl(kFirstReadoutId + i)) {
            if (GRP<GValue> value = readout->GetValueObject(0)) value->SetText("", "");
            readout->Invalidate();
        }
}

void CMeterSuiteShell::RestartChannelHolds() {
    for (long c = 0; c < channels_; ++c) wrapper_->GetData(W::kResetHold, 4, c, false);
    for (GLevelMeter* meter : channelMeters_)
        if (meter) meter->Invalidate();
}

// ---- The editor's timer ----

// After playback stops for more than two host blocks the levels are
// cleared, once.
void CMeterSuiteShell::FollowTransport() {
    if (HasFreshData()) {
        audioRunning_ = true;
        return;
    }
    const double gap = static_cast<double>(SecondsSinceLastBlock()) * GetSampleRate();
    if (!audioRunning_ || !(gap > 2.0 * static_cast<double>(GetMaxBlockSize()))) return;
    audioRunning_ = false;
    wrapper_->GetData(W::kResetLevels, 4, 0, false);
    wrapper_->GetData(W::kTakeFreshDataAndSet, 4, 0, false);
}

void CMeterSuiteShell::IdleHook() {
    if (!HasEditorViews()) return;
    FollowTransport();
    const bool stale = !HasFreshData();
    if (IsAnalyzerShown() && !stale) RefreshAnalyzer();
    if (IsGonioShown()) RefreshGonio();
    if (IsLfeCorrelationShown() && !stale) RefreshCorrelation();
    if (IsCorrelationShown() && surroundView_ && !stale) RefreshSurroundCorrelation();
    if (!stale)
        for (long i = 0; i < channels_ && i < 8; ++i)
            RefreshChannel(i, i < static_cast<long>(channelOrder_.size()) ? channelOrder_[i] : i);
    wrapper_->GetData(W::kTakeFreshDataAndClear, 4, 0, false);
}

void CMeterSuiteShell::RefreshAnalyzer() {
    for (long band = 0; band < W::kBands; ++band) {
        float level = Read(W::kBandPeak, band);
        if (rmsDisplay_) {
            if (GLevelMeter::GLevel* bar = bandView_->GetLevelObject(band))
                bar->SetHold(bandView_->ValueToNormalized(level, false));
            level = Read(W::kBandLevel, band);
        }
        bandView_->SetLevel(band, level, false);
    }
    bandView_->Invalidate();
}

// The split view shows the first goniometer in its upper half and the
// second in its lower; any other step shows the first in its own view.
void CMeterSuiteShell::RefreshGonio() {
    const long step = GonioViewStep();
    if (gonioViews_[kLowerHalfView] && step == kUpperHalfView) {
        FeedGonioView(kUpperHalfView, 0);
        FeedGonioView(kLowerHalfView, 1);
        return;
    }
    FeedGonioView(gonioViews_[step] ? step : 0, 0);
}

void CMeterSuiteShell::FeedGonioView(long view, long gonio) {
    GFXGonioMeter* target = gonioViews_[view];
    if (!target) return;
    const auto* available = static_cast<const int32_t*>(wrapper_->GetData(W::kGonioAvailable, 4, gonio, false));
    const long n = available ? *available : 0;
    if (n <= 0) return;
    const auto* x = static_cast<const float*>(wrapper_->GetData(W::kGonioPoints, 8 * n, gonio, false));
    if (!x) return;
    target->SetPoints(x, x + n, n);
    target->Invalidate();
}

// Each placed pair's balance, correlation and hold, then the balance
// vector: the channels' directions weighted by their power.
void CMeterSuiteShell::RefreshSurroundCorrelation() {
    for (long p = 0; p < pairs_.count; ++p) {
        const TMeterPair& pair = pairs_.pairs[p];
        if (pair.kind == 0) continue;
        const float balance = Read(W::kBalance, p);
        surroundView_->SetPairBalance(pair.kind, pair.reversed ? -balance : balance);
        surroundView_->SetPairCorrelation(pair.kind, Read(W::kDisplayCorrelation, p));
        surroundView_->SetPairHold(pair.kind, Read(W::kLowestHold, p));
    }
    double sum = 0.0, sumX = 0.0, sumY = 0.0;
    for (long c = 0; c < channels_ && c < 8; ++c) {
        if (c == pairs_.lfeChannel) continue;
        const double power = std::pow(10.0, Read(W::kLevel, c) / 10.0);
        sum += power;
        sumX += power * sin_[c];
        sumY += power * cos_[c];
    }
    float length = 0.0f, angle = 0.0f;
    if (sum > 0.0) {
        const double x = sumX / sum, y = sumY / sum;
        length = static_cast<float>(std::sqrt(x * x + y * y));
        angle = 90.0f - static_cast<float>(std::atan2(x, y)) * kDegreesPerRadian;
    }
    surroundView_->SetBalanceVector(length, angle);
    surroundView_->Invalidate();
}

void CMeterSuiteShell::RefreshCorrelation() {
    const long pair = surround_ ? pairs_.lfePair : 0;
    if (!correlationView_ || pair < 0) return;
    correlationView_->SetCorrelation(Read(W::kCorrelation, pair), true);
    correlationView_->SetLowestHold(Read(W::kLowestHold, pair), true);
    correlationView_->SetHighestHold(Read(W::kHighestHold, pair), true);
    correlationView_->SetLowestLatched(Read(W::kLowestLatched, pair), true);
}

void CMeterSuiteShell::RefreshChannel(long index, long channel) {
    GLevelMeter* meter = channelMeters_[index];
    if (!meter) return;
    if (meter->GetLevelVisible(kPeakBar)) {
        meter->SetLevel(kPeakBar, Read(W::kPeak, channel), false);
        if (meter->GetShowHold2(kPeakBar)) meter->SetLevel2(kPeakBar, Read(W::kHold, channel), false);
    }
    if (meter->GetLevelVisible(kRmsBar)) meter->SetLevel(kRmsBar, Read(W::kLevel, channel), false);
    meter->Invalidate();
    auto* readout = dynamic_cast<GTextControl*>(GetControl(kFirstReadoutId + index));
    if (!readout) return;
    const float maximum = -Read(W::kMaximumHeadroom, channel);
    readout->SetTextColor(maximum > meter->GetThreshold() ? meter->GetLevelColor2(kPeakBar) : kMeterTextColour, 0, 0);
    if (GRP<GValue> value = readout->GetValueObject(0)) value->SetText(PeakReadoutText(maximum), "");
    readout->Invalidate();
}
