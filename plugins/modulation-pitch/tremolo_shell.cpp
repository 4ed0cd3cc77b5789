#include "plugins/modulation-pitch/tremolo_shell.h"

#include <array>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/host.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "plugins/modulation-pitch/refused_layout.h"
#include "plugins/modulation-pitch/surround_phase.h"

CTremoloShell::CTremoloShell() : CEditorShellBasis("Pulvin", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Modulation");
}

CTremoloShell::~CTremoloShell() { ClearDependencies(); }

CPlugInShell* CTremoloShell::Create(int32_t) { return new CTremoloShell; }

TConfigurationTable CTremoloShell::GetConfigurations() { return kConfigurationSetH; }

void CTremoloShell::AddParameters() {
    const bool surround = GetOutputChannels(0) > 2;
    AddController(new CCTRLLinear("Depth", "Depth", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    auto* rate = new CCTRLTempoSync("Rate", "Rate", "Hz", 0.02f, 20.0f, 200, this, "%3.2f", 3, true);
    // Free rates only: the note values stay switched off.
    rate->EnableNoteValues(false);
    AddController(rate);
    AddController(new CCTRLLinear("Symmetry", "Symtry", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Smoothing", "Smooth", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Stereophase", "Phase", "°", -180.0f, 180.0f, 36, this, 0, "%f", 0));
    AddController(NewSurroundPhaseMenu(this, surround));
    auto* offset = new CCTRLLinear("Offset", "Offset", "°", -180.0f, 180.0f, 36, this, 0, "%f", 0);
    offset->AddStateFlags(kCtrlPlugInMark);
    AddController(offset);
    auto* seed = new CCTRLLinear("Random Seed", "Seed", "", 0.0f, 10000.0f, 10000, this, 0, "%.0f", 0);
    seed->AddStateFlags(kCtrlHidden);
    AddController(seed);
}

long CTremoloShell::InitPlugIn() {
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    SetEditorSize(322, outputs > 2 ? 312 : 276, 19);
    const float rate = GetEngineSampleRate();
    try {
        if (outputs > 2) {
            std::array<float, CTremoloDSP::kMaxChannels> angles{};
            for (long c = 0; c < outputs && c < CTremoloDSP::kMaxChannels; ++c)
                angles[c] = GetHost() ? GetHost()->GetChannelPosition(GetOutputLayout(0), c) : CHost::kNoChannelPosition;
            dsp_ = std::make_unique<CTremoloDSP>(rate, inputs, outputs, GetMaxBlockSize(), angles.data());
            FindCurveChannels(angles.data());
        } else {
            dsp_ = std::make_unique<CTremoloDSP>(rate, inputs, outputs, 0, nullptr);
            FindCurveChannels(nullptr);
        }
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    AddParameters();
    if (outputs > 2) AddNewRandomSeedDependency(*this, kPhaseMode, kRandomSeed);
    IndexControllers();
    SetDefaults({0.0, 100.0, 5.0, 50.0, 20.0, 180.0, 0.0, 0.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

void CTremoloShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    CTremoloDSP::Values v;
    v.depth = Value(kDepth);
    v.rate = Value(kRate);
    v.symmetry = Value(kSymmetry);
    v.smoothing = Value(kSmoothing);
    v.stereoPhase = Value(kStereoPhase);
    v.offset = Value(kOffset);
    v.phaseMode = WholeSurroundSetting(Value(kPhaseMode));
    v.seed = WholeSurroundSetting(Value(kRandomSeed));
    dsp_->SetParameters(v);
    SetTailLength(CTremoloDSP::kReportedTail);
}

// A rate of 0 or below is a tempo-synced value, which this plug-in does not
// offer: such a setting loads with the default rate.
bool CTremoloShell::SetSetting(const void* data, long size, long flags) {
    const bool taken = CEditorShellBasis::SetSetting(data, size, flags);
    CCTRLController* rate = GetController(kRate);
    if (taken && rate && !(rate->GetValue() > 0.0f)) {
        if (rate->GetStepCount() > 0) rate->SetValue(rate->GetDefault(), kReasonUser, nullptr);
        else rate->SetStep(0, kReasonUser, nullptr);
    }
    return taken;
}

long CTremoloShell::ProcessBuffers(TBufferList& list) {
    if (!dsp_) return 0;
    const long result = dsp_->ProcessBlock(list);
    blocksSinceRedraw_.fetch_add(1, std::memory_order_relaxed);
    return result;
}

// Every placed channel in the host's order; the low-frequency channel has no
// place (its angle lies above 360) and no curve.
void CTremoloShell::FindCurveChannels(const float* angles) {
    const long outputs = GetOutputChannels(0);
    std::vector<long> order = GetChannelOrder(GetOutputLayout(0));
    if (static_cast<long>(order.size()) != outputs) {
        order.clear();
        for (long c = 0; c < outputs; ++c) order.push_back(c);
    }
    curveChannels_.clear();
    for (long channel : order) {
        if (channel < 0 || channel >= CTremoloDSP::kMaxChannels) continue;
        if (!angles || angles[channel] <= 360.0f) curveChannels_.push_back(channel);
    }
}

// Only the editor's curves depend on the offset; the rest reach the DSP
// through AllParametersChanged.
void CTremoloShell::ParameterChanged(long index) {
    if (index == kOffset && IsEditorVisible()) curvesPending_.store(true, std::memory_order_relaxed);
}

void CTremoloShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CTremoloShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
