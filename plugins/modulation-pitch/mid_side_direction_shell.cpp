#include "plugins/modulation-pitch/mid_side_direction_shell.h"

#include <new>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/modulation-pitch/refused_layout.h"

CMidSideDirectionShell::CMidSideDirectionShell() : CEditorShellBasis("Richtane", "Richtn", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Imaging");
}

CMidSideDirectionShell::~CMidSideDirectionShell() = default;

CPlugInShell* CMidSideDirectionShell::Create(int32_t) { return new CMidSideDirectionShell; }

TConfigurationTable CMidSideDirectionShell::GetConfigurations() { return kConfigurationSetD; }

long CMidSideDirectionShell::InitPlugIn() {
    SetEditorSize(275, 202, 14);
    const float rate = GetEngineSampleRate();
    try {
        dsp_ = std::make_unique<CMidSideDirectionDSP>(rate, GetInputChannels(0), GetOutputChannels(0));
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    auto* input = new CCTRLMenu("Input", "Input", "", 2, this, 0, false);
    input->SetEntry(0, "LR", 0.0f);
    input->SetEntry(1, "MS", 1.0f);
    AddController(input);
    AddController(new CCTRLLinear("Direction", "Dir", "", -180.0f, 180.0f, 120, this, kFormatPlusSign, "%f", 0));
    AddController(new CCTRLLinear("Spread", "Spread", "", 0.0f, 2.0f, 20, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 0.0, 0.0, 1.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

void CMidSideDirectionShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    dsp_->SetDirection(Value(kInput), -Value(kDirection), Value(kSpread));
}

long CMidSideDirectionShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CMidSideDirectionShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CMidSideDirectionShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
