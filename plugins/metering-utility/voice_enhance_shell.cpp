#include "plugins/metering-utility/voice_enhance_shell.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/iokit/platform_model.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr long kRefused = -1001;
constexpr unsigned long kMenuFlags = 22;

// The noise reduction's fixed settings around the "Denoise" threshold.
constexpr float kReduceDb = -9.0f, kNoiseType = -0.9f, kFrequencySmoothingHz = 500.0f,
                kTimeSmoothingMs = 450.0f, kTransition = 0.52f;

struct TPresetBand {
    float crossover, reduction, expanderThreshold, expanderRatio, compressorThreshold, compressorRatio, makeUp;
};
struct TPresetRow {
    float outputGainDb;
    TPresetBand bands[3];
};
const TPresetRow kPresets[CVoiceEnhanceShell::kEnhanceModes] = {
    {-3.2f, {{1600, -50, -50, 1.01f, -13, 2.11f, 0}, {64, -42, -50, 1.01f, -15, 2.11f, 0}, {60, -50, -50, 1.01f, -5, 2.11f, 0}}},
    {-8.0f, {{1600, -50, -50, 3.05f, -25, 1.76f, -1.5f}, {90, -42, -50, 2.57f, -15, 9.75f, 0}, {60, -30, -21, 1.61f, -5, 11.1f, 0}}},
    {-2.0f, {{1600, -50, -50, 10.1f, -10, 1.67f, 0}, {120, -42, -50, 2.57f, -10, 1.67f, -1}, {100, -30, -50, 1.61f, -5, 1.67f, 0}}},
    {-2.8f, {{1600, -50, -50, 10.1f, -10, 9.08f, -1}, {120, -42, -50, 2.57f, -10, 15.15f, -4}, {100, -30, -41, 1.61f, -5, 7.05f, 0}}},
};
// The fourth band is the same in every preset, and switched off.
constexpr TPresetBand kLowestBand = {20, -50, -50, 1.01f, -5, 2.11f, 0};

CMultibandCompressor::TBandSettings BandSettings(const TPresetBand& b, float mode) {
    CMultibandCompressor::TBandSettings s;
    s.crossover = b.crossover;
    s.detectorAttack = 200.0f;
    s.reduction = b.reduction;
    s.expanderThreshold = b.expanderThreshold;
    s.expanderRatio = b.expanderRatio;
    s.compressorThreshold = b.compressorThreshold;
    s.compressorRatio = b.compressorRatio;
    s.makeUp = b.makeUp;
    s.attack = 2.0f;
    s.release = 98.0f;
    s.mode = mode;
    return s;
}

// The computer's model is looked up once per program run.
long ComputerModelIndex() {
    static const long index = [] {
        char name[128];
        platform::iokit::GetPlatformModelName(name, sizeof name);  // empty when unknown
        return FindComputerModel(name);
    }();
    return index;
}

}  // namespace

CVoiceEnhanceShell::CVoiceEnhanceShell() : CEditorShellBasis("Vokarin", "Vokarin", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Specialized");
}

CVoiceEnhanceShell::~CVoiceEnhanceShell() { ClearDependencies(); }

CPlugInShell* CVoiceEnhanceShell::Create(int32_t) { return new CVoiceEnhanceShell; }

TConfigurationTable CVoiceEnhanceShell::GetConfigurations() { return kConfigurationSetA; }

int32_t CVoiceEnhanceShell::DetectMicModel() {
    return MicModelForComputer(ComputerModels()[ComputerModelIndex()].code);
}

CVoiceEnhanceShell::TEnhancePreset CVoiceEnhanceShell::EnhancePreset(long mode) {
    const TPresetRow& row = kPresets[std::clamp(mode, 0L, kEnhanceModes - 1)];
    TEnhancePreset preset;
    preset.outputGainDb = row.outputGainDb;
    for (long k = 0; k < 3; ++k) preset.bands[k] = BandSettings(row.bands[k], 2.0f);
    preset.bands[3] = BandSettings(kLowestBand, 0.0f);
    return preset;
}

CCTRLController* CVoiceEnhanceShell::GetController(long index) {
    if (index <= 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

void CVoiceEnhanceShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(controller);
    controller->SetIndex(index);
}

const TMicModel* CVoiceEnhanceShell::GetSelectedMicRow() const {
    return selectedRow_ >= 0 && selectedRow_ < MicModelCount() ? &MicModels()[selectedRow_] : nullptr;
}

long CVoiceEnhanceShell::InitPlugIn() {
    SetEditorSize(290, 248, kEditorControls);
    const long channels = GetInputChannels(0);
    if (channels < 1 || channels > 2 || channels != GetOutputChannels(0)) return kRefused;
    const float rate = GetEngineSampleRate();
    try {
        noise_ = std::make_unique<CNoiseReductionDSP>(rate, channels);
        equaliser_ = std::make_unique<CBiquadProcessor>(rate, channels, kEqMaxBlock, kMicBands);
        compressor_ = std::make_unique<CMultibandCompressor>(rate, channels, std::max(GetMaxBlockSize(), 1L));
    } catch (const std::exception&) {
        noise_.reset();
        equaliser_.reset();
        compressor_.reset();
        return kRefused;
    }

    auto* denoise = new CCTRLLinear("Denoise", "Denoise", "dB", -60.0f, -20.0f, 40, this, 1, "%3.0f", 0);
    denoise->SetDefault(-40.0f, nullptr);
    Put(kDenoise, denoise);
    Put(kMicCorrection, new CCTRLMenuOnOff("Mic Correction", "MicCorrect", this, 0));
    auto* model = new CCTRLMenu("Mic Model", "Mic Model", "", MicModelCount() + 1, this, kMenuFlags, false);
    model->SetEntry(0, "- auto select -", kAutoSelect);
    for (long i = 0, entry = 1; i < MicModelCount(); ++i)
        if (MicModels()[i].id != 0)
            model->SetEntry(entry++, MicModels()[i].name, MicModels()[i].shortName, static_cast<float>(MicModels()[i].id));
    model->SetDefault(static_cast<float>(DetectMicModel()), nullptr);
    Put(kMicModel, model);
    Put(kVoiceEnhance, new CCTRLMenuOnOff("Voice Enhance", "Enhance", this, 0));
    auto* mode = new CCTRLMenu("Enhance Mode", "Enhance", "", kEnhanceModes, this, kMenuFlags, false);
    const char* modes[kEnhanceModes] = {"Female Solo", "Female Voice Over", "Male Solo", "Male Voice Over"};
    for (long i = 0; i < kEnhanceModes; ++i) mode->SetEntry(i, modes[i], modes[i], static_cast<float>(i));
    mode->SetDefault(0.0f, nullptr);
    Put(kEnhanceMode, mode);
    IndexControllers();
    ResetParameters(0);
    ApplyEnhanceMode();
    AllParametersChanged(0);
    return 0;
}

// The noise reduction always runs; the later stages work in place on the
// outputs.
long CVoiceEnhanceShell::ProcessBuffers(TBufferList& list) {
    if (!noise_ || !equaliser_ || !compressor_) return 0;
    const long frames = noise_->ProcessBlock(list);
    TBufferList inPlace = list;
    inPlace.inputs = list.outputs;
    equaliser_->ProcessBlock(inPlace);
    if (enhance_.load(std::memory_order_relaxed)) compressor_->ProcessBlock(inPlace);
    return frames;
}

void CVoiceEnhanceShell::ResetDSP() {
    if (noise_) noise_->Reset();
    if (equaliser_) equaliser_->Reset();
    if (compressor_) compressor_->Reset();
}

long CVoiceEnhanceShell::GetDelaySamples() {
    const long lookahead = Value(kVoiceEnhance) > 0.0f ? lookahead_.load(std::memory_order_relaxed) : 0;
    return CNoiseReductionDSP::kDelayFrames + lookahead;
}

// On the changing thread: only what may not wait for the audio thread.
void CVoiceEnhanceShell::ParameterChanged(long index) {
    switch (index) {
        case kMicCorrection:
        case kMicModel: micChanged_.store(true); break;
        case kVoiceEnhance:
            // The host learns the new delay now, before it next arranges
            // its chains, not only when the next block takes the change.
            SetLatency(GetDelaySamples());
            CallHostCallback();
            break;
        case kEnhanceMode:
            ApplyEnhanceMode();
            CallHostCallback();
            break;
        default: break;
    }
}

void CVoiceEnhanceShell::ApplyEnhanceMode() {
    if (!compressor_) return;
    const TEnhancePreset preset = EnhancePreset(static_cast<long>(Value(kEnhanceMode)));
    compressor_->PublishCurves(preset.bands, 0.0f);
}

// Between blocks, on the audio thread while playing.
void CVoiceEnhanceShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!noise_ || !equaliser_ || !compressor_) return;
    noise_->SetParameters(Value(kDenoise), kReduceDb, kNoiseType, kFrequencySmoothingHz, kTimeSmoothingMs, kTransition);
    if (micChanged_.exchange(false)) ApplyMicModel();
    const TEnhancePreset preset = EnhancePreset(static_cast<long>(Value(kEnhanceMode)));
    compressor_->ApplySettings(3.0f, kLookaheadMs, preset.outputGainDb, preset.bands);
    // What the compressor's look-ahead really delays by (0.2 ms rounded to
    // whole frames), so that the host aligns the audio it gets.
    lookahead_.store(compressor_->GetDelaySamples());
    enhance_.store(Value(kVoiceEnhance) > 0.0f, std::memory_order_relaxed);
    // The host takes the delay back out of what it plays and bounces only
    // when it is told: without this the output would stay a frame of the
    // noise reduction (and the look-ahead) late.
    SetLatency(GetDelaySamples());
}

void CVoiceEnhanceShell::ApplyMicModel() {
    CBiquadChain& chain = equaliser_->GetChain();
    const bool correcting = Value(kMicCorrection) != 0.0f;
    // "- auto select -" or an unknown id keeps the row in use.
    const int32_t wanted = static_cast<int32_t>(std::trunc(Value(kMicModel)));
    for (long i = 0; i < MicModelCount(); ++i)
        if (MicModels()[i].id == wanted && wanted != 0) selectedRow_ = i;
    const TMicModel* row = GetSelectedMicRow();
    for (long band = 0; band < kMicBands; ++band) {
        if (!row) {
            chain.SetBandActive(-1, band, false, false);
            continue;
        }
        const TMicBand& b = row->bands[band];
        chain.SetBandActive(-1, band, correcting && b.enabled, false);
        chain.SetType(-1, band, b.type, true);
        chain.SetFrequency(-1, band, b.frequency, true);
        chain.SetResonance(-1, band, b.q, -3.0f, true);
        chain.SetGain(-1, band, b.gain, true);
        chain.SetLevel(-1, band, b.slope, true);
    }
}

bool CVoiceEnhanceShell::SetSetting(const void* data, long size, long flags) {
    const bool read = CEditorShellBasis::SetSetting(data, size, flags);
    if (!read) return read;
    CCTRLController* model = GetController(kMicModel);
    if (model && ((flags & 1) != 0 || model->GetValue() == kAutoSelect))
        model->SetValue(static_cast<float>(DetectMicModel()), kReasonUser, nullptr);
    return read;
}

void CVoiceEnhanceShell::BuildEditor() {
    GView* background = CreateBackground("fx_back_easyview", 1, 0, 0);
    GMacroViewCreate factory(this);
    factory.SetParent(background);
    factory.CreateFrame(kFrameIds);
    factory.CreateSliderRow(kDenoiseRow, kDenoise, 10, 15, "-60", "-20", false);
    factory.CreateButtonRow(kMicCorrectionRow, kMicCorrection, 10, 75);
    factory.CreateMenuRow(kMicModelRow, kMicModel, 10, 105);
    factory.CreateButtonRow(kEnhanceRow, kVoiceEnhance, 10, 155);
    factory.CreateMenuRow(kEnhanceModeRow, kEnhanceMode, 10, 185);
}
