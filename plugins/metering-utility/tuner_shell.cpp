#include "plugins/metering-utility/tuner_shell.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugin-framework/host.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/views/core/view.h"

namespace {

constexpr long kRefused = -1001;
constexpr long kDsp = 2;
constexpr float kLowestReferenceHz = 410.0f;
constexpr float kHighestReferenceHz = 470.0f;
constexpr long kReferenceSteps = 600;  // 0.1 Hz
constexpr float kStandardPitchHz = 440.0f;
// Lights per second: fast across the arc, slow for the last light and a half.
constexpr float kFastSpeed = 15.0f;
constexpr float kSlowSpeed = 3.0f;
constexpr float kSlowDistance = 1.5f;
constexpr long kHighestOctaveFrame = 8;
constexpr long kSetByProgram = 3;

// Lights for 0..50 cents; the flat side mirrors them around the centre.
constexpr long kLightForCents[51] = {
    15, 16, 17, 18, 19, 20, 21, 22, 22, 23, 23, 23, 23,  // 0..12
    24, 24, 24, 24, 24, 25, 25, 25, 25, 25,              // 13..22
    26, 26, 26, 26, 26, 27, 27, 27, 27, 27,              // 23..32
    28, 28, 28, 28, 28, 29, 29, 29, 29, 29, 29, 29, 29,  // 33..45
    30, 30, 30, 30, 30,                                  // 46..50
};

}  // namespace

CTunerShell::CTunerShell() : CEditorShellBasis("Pindo", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Metering");
    lastRefresh_ = NowSeconds();
}

CTunerShell::~CTunerShell() = default;

CPlugInShell* CTunerShell::Create(int32_t) { return new CTunerShell; }

TConfigurationTable CTunerShell::GetConfigurations() { return kConfigurationSetG; }

double CTunerShell::NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

long CTunerShell::InitPlugIn() {
    const long channels = GetOutputChannels(0);
    if (channels < 1 || channels != GetInputChannels(0)) return kRefused;
    SetEditorSize(300, 300, kEditorControls);
    const float rate = GetEngineSampleRate();
    dsp_ = std::make_unique<CTunerFX>(rate, channels);
    AddController(new CCTRLLinear("Reference", "Ref", "", kLowestReferenceHz, kHighestReferenceHz, kReferenceSteps,
                                  this, 0, "%3.1f", 4));
    IndexControllers();
    SetDefaults({0.0, kStandardPitchHz});
    ResetParameters(0);
    return 0;
}

long CTunerShell::ProcessBuffers(TBufferList& list) {
    if (!dsp_) return 0;
    dsp_->SetAnalysisSuspended(!GetHostFlag() && !IsEditorVisible());
    return dsp_->ProcessBlock(list);
}

void CTunerShell::ResetDSP() {
    if (IsEditorVisible()) {
        HideAllLights();
        SetDisplayFrame(noteDisplay_, 0);
        SetDisplayFrame(octaveDisplay_, 0);
    }
    currentLight_ = kNoLight;
    shownNoteFrame_ = shownOctaveFrame_ = -1;
    needle_ = static_cast<float>(kCentreLight);
    if (dsp_) dsp_->Reset();
}

CDataExchange* CTunerShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CTunerShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    float reference = kStandardPitchHz;
    if (dsp_ && GetParameter(kReference, &reference)) dsp_->SetReference(reference);
    SetLatency(0);
}

long CTunerShell::LightForCents(float meanCents) {
    float limited = meanCents + 0.5f;
    if (std::isnan(meanCents)) limited = 0.5f;
    else if (meanCents > 50.0f) limited = 50.5f;
    else if (meanCents < -50.0f) limited = -49.5f;
    const long index = static_cast<long>(limited);  // towards zero: -49..50
    return index >= 0 ? kLightForCents[index] : kLights - 1 - kLightForCents[-index];
}

CTunerShell::TReading CTunerShell::ReadTuner() {
    TReading reading;
    reading.detected = GetExchangeLong(CTunerFX::kDetected, 0, kDsp) != 0;
    if (GetExchangeFloat(CTunerFX::kSecondsSinceBlock, 0, kDsp) > kStaleSeconds) reading.detected = false;
    return reading;
}

void CTunerShell::RefreshDisplay() {
    const double now = NowSeconds();
    const float seconds = static_cast<float>(now - lastRefresh_);
    lastRefresh_ = now;
    TReading reading = ReadTuner();
    CheckHostTuning();
    if (dsp_) dsp_->ApplyReference();
    if (reading.detected) {
        reading.octave = GetExchangeFloat(CTunerFX::kOctave, 0, kDsp);
        reading.semitone = GetExchangeFloat(CTunerFX::kSemitone, 0, kDsp);
        // A refresh that comes before the next analysed chunk finds no new
        // result: the needle then keeps its course instead of reading the
        // empty average as "in tune".
        const bool fresh = GetExchangeFloat(CTunerFX::kResultCount, 0, kDsp) > 0.0f;
        const float mean = GetExchangeFloat(CTunerFX::kMeanCents, 0, kDsp);
        if (fresh) lastMeanCents_ = mean;
        reading.meanCents = lastMeanCents_;
    }
    ShowReading(reading, seconds);
}

void CTunerShell::CheckHostTuning() {
    CHost* host = GetHost();
    if (!host) return;
    const int8_t offset = host->GetTuningOffset();
    if (offset == lastHostTuning_) return;
    lastHostTuning_ = offset;
    if (CCTRLController* reference = GetController(kReference))
        reference->SetValue(kStandardPitchHz * std::exp2(offset / 1200.0f), kSetByProgram, nullptr);
}

void CTunerShell::ShowReading(const TReading& reading, float seconds) {
    if (!reading.detected) {
        BlankDisplay();
        return;
    }
    ShowNote(reading);
    MoveNeedle(reading.meanCents, seconds);
}

void CTunerShell::BlankDisplay() {
    HideLight(currentLight_);
    SetDisplayFrame(octaveDisplay_, 0);
    SetDisplayFrame(noteDisplay_, 0);
    currentLight_ = kCentreLight;
    shownNoteFrame_ = shownOctaveFrame_ = -1;
    needle_ = static_cast<float>(kCentreLight);
    lastMeanCents_ = 0.0f;
}

void CTunerShell::ShowNote(const TReading& reading) {
    const long noteFrame = static_cast<long>(reading.semitone) + 1;
    const long octaveFrame = reading.octave > 7.0f ? kHighestOctaveFrame : static_cast<long>(reading.octave) + 1;
    if (noteFrame == shownNoteFrame_ && octaveFrame == shownOctaveFrame_) return;
    if (noteDisplay_ && octaveDisplay_) {
        SetDisplayFrame(noteDisplay_, noteFrame);
        SetDisplayFrame(octaveDisplay_, octaveFrame);
    }
    shownNoteFrame_ = noteFrame;
    shownOctaveFrame_ = octaveFrame;
    // A new note starts the needle from the centre.
    HideLight(currentLight_);
    currentLight_ = kNoLight;
    needle_ = static_cast<float>(kCentreLight);
}

void CTunerShell::MoveNeedle(float meanCents, float seconds) {
    const float target = static_cast<float>(LightForCents(meanCents));
    const float distance = target - needle_;
    const float speed = std::fabs(distance) > kSlowDistance ? kFastSpeed : kSlowSpeed;
    const float step = std::max(0.0f, speed * seconds);
    needle_ += std::clamp(distance, -step, step);
    const long light = static_cast<long>(needle_ + 0.5f);
    if (light == currentLight_) return;
    HideLight(currentLight_);
    ShowLight(light);
    currentLight_ = light;
}

GView* CTunerShell::GetLight(long index) const {
    return index >= 0 && index <= kNoLight ? lights_[static_cast<size_t>(index)] : nullptr;
}

void CTunerShell::HideLight(long index) {
    if (GView* light = GetLight(index)) light->Hide(true);
}

void CTunerShell::ShowLight(long index) {
    if (GView* light = GetLight(index)) light->Show(true);
}

void CTunerShell::HideAllLights() {
    for (long i = 0; i < kLights; ++i) HideLight(i);
}
