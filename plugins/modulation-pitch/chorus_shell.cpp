#include "plugins/modulation-pitch/chorus_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugins/modulation-pitch/lfo_delay_presets.h"
#include "plugins/modulation-pitch/refused_layout.h"

CChorusShell::CChorusShell() : CLfoDelayShellBase("Melvar", nullptr, kPlugInId) { SetEditorSize(275, 179, 13); }

CPlugInShell* CChorusShell::Create(int32_t) { return new CChorusShell; }

long CChorusShell::InitPlugIn() {
    if (!CreateDSP()) return kRefusedLayout;
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Intensity", "Int", "%", 0.0f, 20.0f, 100.0f, 40, 120, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate", "Rate", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults({0.0, 50.0, 10.0, 0.5});
    ResetParameters(0);
    AllParametersChanged(0);
    GetDSP()->Reset();
    return 0;
}

void CChorusShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    Apply(FixedChorusValues(ParameterValue(kMix), ParameterValue(kIntensity), ParameterValue(kRate), 0.0f,
                            kChorusOffset));
}
