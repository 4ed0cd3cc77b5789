#include "plugins/delay/tape_echo_shell.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/full_wet_mix.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/plugin_dependencies.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using P = CTapeEchoShell::Parameter;

// Settings of at most this many values predate Delay Tempo and Delay time.
constexpr long kOldSettingCount = 16;
constexpr uint32_t kControllerFlag8 = 0x8;

constexpr double kDefaults[CTapeEchoShell::kParameterCount] = {
    0, 50, 200, 0, 30, 4000, 400, 0, 4, 50, 40, 0, 0, 0.2, 0, 0, 120, 0, 0, 0, 50, 50, 1, 200,
};

float StoredValue(const unsigned char* record, long slot) {
    float value;
    std::memcpy(&value, record + kSettingHeaderSize + 4 * slot, sizeof value);
    return value;
}

}  // namespace

CTapeEchoShell::CTapeEchoShell() : CEditorShellBasis("Spulvo", "Spulv", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Delay");
    SetEditorSize(569, 214, kControlCount);
}

CTapeEchoShell::~CTapeEchoShell() {
    // The dependencies unregister from the controllers, which must still exist.
    ClearDependencies();
}

CPlugInShell* CTapeEchoShell::Create(int32_t) { return new CTapeEchoShell; }

TConfigurationTable CTapeEchoShell::GetConfigurations() { return kConfigurationSetA; }

float CTapeEchoShell::GetPerformance() {
    return FindShellConstants(kPlugInId)->performance.Evaluate(GetOutputChannels(0), 5.0f);
}

CCTRLController* CTapeEchoShell::GetController(long index) {
    return index > 0 && index < kParameterCount ? table_[index].get() : nullptr;
}

void CTapeEchoShell::Put(long index, CCTRLController* controller) {
    table_[index].reset(GCheckAlloc(controller));
    table_[index]->SetIndex(index);
}

void CTapeEchoShell::MakeControllers() {
    Put(P::kMix, new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(P::kDry, new CCTRLLinear("Dry", "Dry", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(P::kWet, new CCTRLLinear("Wet", "Wet", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(P::kDelayCoarse, new CCTRLLinear("Delay coarse", "Del c", "ms", 10.0f, 4990.0f, 498, this, 0, "%4.0f", 0));
    Put(P::kDelayFine, new CCTRLLinear("Delay fine", "Del f", "ms", 0.0f, 9.9f, 99, this, 0, "%3.1f", 0));
    Put(P::kDelayTime, new CCTRLLinear("Delay time", "Delay", "ms", 0.0f, 4999.9f, 49990, this, 0, "%4.1f", 0));
    Put(P::kFeedback, new CCTRLLinear("Feedback", "fb", "%", 0.0f, 99.0f, 99, this, 0, "%f", 0));
    Put(P::kHighCut, new CCTRLLog("Tipsel", "HiCut", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    Put(P::kLowCut, new CCTRLLog("Sobrel", "LoCut", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    Put(P::kSync, new CCTRLMenuSync("Sync To Tempo", "Sync", this, 0));
    Put(P::kNote, new CCTRLLog("Note", "Note", "", 2.0f, 16.0f, 3, this, 0, "%f", -2));
    Put(P::kGroove, new CCTRLLinear("Groove", "Groove", "%", 33.0f, 75.0f, 126, this, 0, "%f", 0));
    Put(P::kSmooth, new CCTRLLinear("Smooth", "Smooth", "ms", 0.0f, 1000.0f, 100, this, 0, "%f", 0));
    Put(P::kFlutterRate, new CCTRLLinear("Flutter Rate", "Flutter", "Hz", 0.0f, 10.0f, 100, this, 0, "%f", 0));
    Put(P::kFlutterIntensity, new CCTRLLinear("Flutter Int.", "FltInt.", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(P::kLfoRate, new CCTRLFloat("LFO Rate", "Rate", "Hz", 0.0f, 1.0f, 10.0f, 50, 100, this, 0, "%f", 0));
    Put(P::kLfoDepth, new CCTRLLinear("LFO Depth", "Depth", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(P::kFreeze, new CCTRLMenuOnOff("Freeze", "Freeze", this, 0));
    Put(P::kDelayTempo,
        new CCTRLFloat("Delay Tempo", "Tempo", "bpm", 50.0f, 250.0f, 999.0f, 2000, 2749, this, 0, "%5.1f", 0));
    Put(P::kClipLevel, new CCTRLLinear("Distortion Level", "DSc", "dB", -20.0f, 20.0f, 200, this, 0, "%f", 0));
    table_[P::kClipLevel]->AddStateFlags(kCtrlPlugInMark);
    table_[P::kDelayCoarse]->AddStateFlags(kControllerFlag8);
}

long CTapeEchoShell::InitPlugIn() {
    const long channels = std::max(1L, GetOutputChannels(0));
    dsp_ = std::make_unique<CTapeEchoDSP>(GetEngineSampleRate(), channels, channels);
    dsp_->SetTempo(GetTempo());
    MakeControllers();
    AddDependency(new CDEPKeepOrder(this, P::kLowCut, P::kHighCut));
    delayTime_ = new CDelayTimeDependency(this, this);
    AddDependency(delayTime_);
    AddDependency(new CDEPDelayMappping(this, table_[P::kDelayTime].get(), table_[P::kDelayFine].get(),
                                        table_[P::kDelayCoarse].get()));
    SetDefaults(kParameterCount, kDefaults);
    dsp_->SetTempo(GetTempo());
    ResetParameters(0);
    delayTime_->ReapplySyncState();
    AllParametersChanged(0);
    return 0;
}

long CTapeEchoShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CTapeEchoShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CTapeEchoShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CTapeEchoShell::ParameterChanged(long index) {
    if (index != P::kMix) return;
    const float mix = Value(P::kMix);
    table_[P::kWet]->SetValue(mix, kReasonSilent, nullptr);
    table_[P::kDry]->SetValue(100.0f - mix, kReasonSpringBack, nullptr);
}

void CTapeEchoShell::AllParametersChanged(long reason) {
    if (!dsp_ || !delayTime_) return;
    CPlugInShell::AllParametersChanged(reason);
    const bool synced = delayTime_->IsSynced();
    const float tempo = synced ? GetTempo() : Value(P::kDelayTempo);
    dsp_->SetTempo(tempo);
    const std::array<float, kCachedCount> now = {
        Value(P::kDry),     Value(P::kWet),         Value(P::kFeedback),     Value(P::kHighCut),
        Value(P::kLowCut),  Value(P::kSmooth),      Value(P::kFlutterRate),  Value(P::kFlutterIntensity),
        Value(P::kLfoRate), Value(P::kLfoDepth),    Value(P::kFreeze),       tempo,
    };
    if (now != cached_ || dspValuesChanged_) {
        cached_ = now;
        dspValuesChanged_ = false;
        const float delay = delayTime_->GetDelayMs() * (synced ? tempo : 1.0f);
        dsp_->SetParameters(now[kCDry], now[kCWet], delay, 0.0f, now[kCFeedback], now[kCHighCut], now[kCLowCut],
                            synced ? 1.0f : 0.0f, now[kCSmooth], now[kCFlutterRate], now[kCFlutterIntensity],
                            now[kCLfoRate], now[kCLfoDepth], now[kCFreeze]);
    }
    // The clip level is applied here too, so that the DSP only ever changes
    // between blocks.
    const float clip = Value(P::kClipLevel);
    if (!clipLevelApplied_ || clip != appliedClipLevel_) {
        dsp_->SetParameter(CTapeEchoDSP::kClipLevelId, clip);
        appliedClipLevel_ = clip;
        clipLevelApplied_ = true;
    }
    // The echoes are a tail, not a delay of the signal: the host must not
    // shift the track by them.
    SetTailLength(dsp_->GetTail());
}

void CTapeEchoShell::TempoChanged(float bpm) {
    if (!dsp_ || !delayTime_) return;
    if (delayTime_->IsSynced()) dsp_->SetTempo(bpm);
    delayTime_->SetBPM(bpm);
}

void CTapeEchoShell::DelayRetimed() {
    dspValuesChanged_ = true;
    // The next block applies the new values on the processing thread.
    CountChange();
}

long CTapeEchoShell::GetSetting(void* buffer) {
    if (buffer && table_[P::kDelayTime]) {
        // Older readers know the delay only as coarse + fine.
        const float t = Value(P::kDelayTime);
        const float coarse = std::floor((t + 0.09f) / 10.0f) * 10.0f;
        table_[P::kDelayCoarse]->SetValue(coarse, kReasonSilent, nullptr);
        table_[P::kDelayFine]->SetValue(t > coarse ? t - coarse : 0.0f, kReasonSilent, nullptr);
    }
    return CPlugInShell::GetSetting(buffer);
}

bool CTapeEchoShell::SetSetting(const void* data, long size, long) {
    if (data == nullptr || size < kSettingHeaderSize || !delayTime_) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version != kSettingVersion || header.tag != kSettingTag || header.plugInId != kPlugInId) return false;
    const long count = header.count;
    // The count must be backed by the record's own length.
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;

    for (long i = std::max(count, 1L); i < kParameterCount; ++i) ResetParameters(i);
    for (long i = 1; i < std::min(count, static_cast<long>(kParameterCount)); ++i) {
        // The delay tempo belongs to the session, not to the setting.
        if (i == P::kDelayTempo || !table_[i]) continue;
        table_[i]->SetValue(StoredValue(record, i), kReasonRestore, nullptr);
    }
    if (count <= kOldSettingCount && count > P::kDelayCoarse && Value(P::kSync) == 0.0f) {
        // Old data may hold less than the coarse controller's 10 ms.
        const float stored = StoredValue(record, P::kDelayCoarse) + (count > P::kDelayFine ? StoredValue(record, P::kDelayFine) : 0.0f);
        if (stored < CDelayTimeDependency::kShortestMs)
            table_[P::kDelayTime]->SetValue(stored, kReasonRestore, nullptr);
    }
    // A setting always comes up in free operation with its stored delay.
    table_[P::kSync]->SetValue(0.0f, kReasonUser, nullptr);
    delayTime_->ReapplySyncState();
    CountChange();
    return true;
}

// As a send effect the echo plays wet only.
bool CTapeEchoShell::ApplyWetOnly() {
    return SetMixFullyWet(*this, kMix);
}
