#include "plugins/metering-utility/gain_utility_shell.h"

#include <vector>

#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/plugin_dependencies.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/foundation/exceptions.h"

namespace {
// Old controllers carry this bit with the hide bits.
constexpr uint32_t kOldLayoutFlag = 0x8;

CCTRLMenu* Menu(const char* name, const char* shortName, std::initializer_list<const char*> entries,
                CPlugInShell* shell) {
    auto* menu = new CCTRLMenu(name, shortName, "", static_cast<long>(entries.size()), shell, 0, false);
    long index = 0;
    for (const char* entry : entries) {
        menu->SetEntry(index, entry, nullptr, static_cast<float>(index));
        ++index;
    }
    return menu;
}
}  // namespace

// Info flag 1: an editor of its own.
CGainUtilityShell::CGainUtilityShell() : CEditorShellBasis("Tolp", "", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Utility");
}

CGainUtilityShell::~CGainUtilityShell() = default;

CPlugInShell* CGainUtilityShell::Create(int32_t) { return new CGainUtilityShell; }

// Mono to mono, mono to stereo, stereo to stereo.
TConfigurationTable CGainUtilityShell::GetConfigurations() { return kConfigurationSetB; }

void CGainUtilityShell::AddControllers(bool twoInputs, bool twoOutputs) {
    CCTRLController* oldGain = new CCTRLLinear("(old Gain)", "(old Gain)", "dB", -96.0f, 24.0f, 120, this, 1, "%f", 0);
    AddController(oldGain);
    oldGain->AddStateFlags(kCtrlHidden | kOldLayoutFlag);
    AddController(Menu("(old Phase)", "(old Phase)", {"Norm", "Inv", "L-  R+", "L+  R-"}, this));
    AddController(new CCTRLLinear(twoInputs ? "Balance" : "Pan", twoInputs ? "Bal" : "Pan", "%", -100.0f, 100.0f,
                                  400, this, 1, "%0.1f", 0));
    AddController(Menu("(old Options)", "(old Options)", {"Normal", "SwapLR", "Mono"}, this));
    // The editor shows the gain's value without its unit.
    AddController(new CCTRLLinear("Gain", "Gain", "dB", -96.0f, 24.0f, 1200, this, 1 | kFormatNoUnit, "%0.1f", 0));
    AddController(Menu(twoInputs ? "Phase Left" : "Phase Invert", twoInputs ? "Phase L" : "Phase", {"Norm", "Inv"},
                       this));
    if (!twoOutputs) return;
    if (twoInputs) AddController(Menu("Phase Right", "Phase R", {"Norm", "Inv"}, this));
    else AddEmptyControllerSlot();
    AddController(Menu("Swap L/R", "Swap", {"Norm", "Swap"}, this));
    AddController(Menu("Make Mono", "Mono", {"Stereo", "Mono"}, this));
}

long CGainUtilityShell::InitPlugIn() {
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    const bool twoInputs = inputs == 2, twoOutputs = outputs == 2;
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    stage_ = std::make_unique<CEQGainStage>(GetSampleRate(), inputs, outputs);
    AddControllers(twoInputs, twoOutputs);
    IndexControllers();
    AddDependency(new CDEPLinkValues(this, kOldGain, kGain, false));
    AddDependency(new CDEPPhaseReworked(this, kOldPhase, kPhaseLeft, kPhaseRight, twoInputs));
    if (twoInputs) AddDependency(new CDEPOptionsReworked(this, kOldOptions, kSwap, kMono));
    const long count = twoOutputs ? kStereoOutControllerCount : kMonoOutControllerCount;
    const std::vector<double> zeros(static_cast<size_t>(count), 0.0);
    SetDefaults(count, zeros.data());
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CGainUtilityShell::ProcessBuffers(TBufferList& list) { return stage_ ? stage_->ProcessBlock(list) : 0; }

void CGainUtilityShell::ResetDSP() {
    if (stage_) stage_->Reset();
}

CDataExchange* CGainUtilityShell::GetDSPObject() {
    return stage_ ? static_cast<CDataExchange*>(stage_.get()) : CPlugInShell::GetDSPObject();
}

float CGainUtilityShell::ValueOf(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetValue() : 0.0f;
}

void CGainUtilityShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!stage_) return;
    const bool twoInputs = GetInputChannels(0) == 2, twoOutputs = GetOutputChannels(0) == 2;
    const float invertLeft = ValueOf(kPhaseLeft);
    stage_->SetParameters(ValueOf(kGain), twoOutputs ? ValueOf(kBalance) : 0.0f, invertLeft,
                          twoInputs ? ValueOf(kPhaseRight) : invertLeft, twoOutputs ? ValueOf(kSwap) : 0.0f,
                          twoOutputs ? ValueOf(kMono) : 0.0f);
    // The gain stage delays nothing.
    SetLatency(0);
}
