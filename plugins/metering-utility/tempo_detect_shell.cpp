#include "plugins/metering-utility/tempo_detect_shell.h"

#include <chrono>

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

constexpr long kRefused = -1001;
constexpr float kMaxBpm = 320.0f;

}  // namespace

CTempoDetectShell::CTempoDetectShell() : CEditorShellBasis("Taktoren", "Taktor", nullptr, 0) {
    lastActivityUs_.store(NowMicroseconds(), std::memory_order_relaxed);
    SetPlugInInfo(kPlugInId, kInfoOwnEditor, "Metering");
}

CTempoDetectShell::~CTempoDetectShell() = default;

CPlugInShell* CTempoDetectShell::Create(int32_t) { return new CTempoDetectShell; }

TConfigurationTable CTempoDetectShell::GetConfigurations() { return kConfigurationSetA; }

int64_t CTempoDetectShell::NowMicroseconds() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

float CTempoDetectShell::GetPerformance() {
    return FindShellConstants(kPlugInId)->performance.Evaluate(GetOutputChannels(0), 6.0f);
}

CCTRLController* CTempoDetectShell::GetController(long index) {
    return index > 0 && index < kControllerCount ? table_[index].get() : nullptr;
}

long CTempoDetectShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const long channels = GetInputChannels(0);
    if (channels < 1 || channels > CTempoDetectFX::kMaxChannels || channels != GetOutputChannels(0)) return kRefused;
    const float rate = GetEngineSampleRate();
    dsp_ = std::make_unique<CTempoDetectFX>(rate, channels, kDspMaxBlock);
    table_[kMeasuredBpm].reset(new CCTRLLinear("measured BPM", "BPM", "val", 0.0f, kMaxBpm, 3200, this, 0, "%4.1f", 0));
    table_[kReset].reset(new CCTRLMenuToggle("Reset", "Reset", this, "keep", "reset", 0));
    table_[kState].reset(new CCTRLLinear("State", "State", "", 0.0f, 3.0f, 3, this, 0, "%.0f", 0));
    for (long i = kMeasuredBpm; i <= kReset; ++i) {
        table_[i]->SetIndex(i);
        table_[i]->SetDefault(0.0f, nullptr);
    }
    ResetParameters(0);
    return 0;
}

long CTempoDetectShell::ProcessBuffers(TBufferList& list) {
    if (!dsp_) return 0;
    const long frames = dsp_->ProcessBlock(list);
    if (dsp_->Detector().HasActivity()) lastActivityUs_.store(NowMicroseconds(), std::memory_order_relaxed);
    return frames;
}

void CTempoDetectShell::ResetDSP() {
    if (dsp_) dsp_->ResetDetector();
}

CDataExchange* CTempoDetectShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

void CTempoDetectShell::ParameterChanged(long index) {
    if (index != kReset || !dsp_ || !table_[kReset]) return;
    if (table_[kReset]->GetValue() == 0.0f) return;
    // The audio thread restarts the detector at its next block.
    dsp_->Detector().RequestRestart();
    table_[kReset]->SetValue(0.0f, kReasonSilent, nullptr);
}

void CTempoDetectShell::RefreshDisplay() {
    if (!dsp_ || !table_[kState]) return;
    const int64_t quietUs = NowMicroseconds() - lastActivityUs_.load(std::memory_order_relaxed);
    if (float(quietUs) * 0.000001f > kQuietSeconds) table_[kState]->SetValue(2.0f, kReasonSilent, nullptr);
    CBeatDetect& detector = dsp_->Detector();
    const float tempo = detector.GetCurrentTempo();
    if (detector.TakeTempoChanged()) table_[kMeasuredBpm]->SetValue(tempo, kReasonSilent, nullptr);
    const long state = detector.GetState();
    if (detector.TakeStateChanged()) table_[kState]->SetValue(float(state), kReasonSilent, nullptr);
}
