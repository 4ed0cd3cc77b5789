#include "plugins/modulation-pitch/flanger_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugins/modulation-pitch/lfo_delay_presets.h"
#include "plugins/modulation-pitch/refused_layout.h"

CFlangerShell::CFlangerShell() : CLfoDelayShellBase("Jetrova", nullptr, kPlugInId) { SetEditorSize(298, 177, 15); }

CPlugInShell* CFlangerShell::Create(int32_t) { return new CFlangerShell; }

long CFlangerShell::InitPlugIn() {
    if (!CreateDSP()) return kRefusedLayout;
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Intensity", "Int", "%", 0.0f, 20.0f, 100.0f, 40, 120, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate", "Rate", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Feedback", "FB", "%", -99.0f, 99.0f, 99, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 50.0, 10.0, 0.5, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    GetDSP()->Reset();
    return 0;
}

void CFlangerShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    Apply(FixedChorusValues(ParameterValue(kMix), ParameterValue(kIntensity), ParameterValue(kRate),
                            ParameterValue(kFeedback), kFlangerOffset));
}
