#include "plugins/dynamics/de_esser_shell.h"

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

namespace {

CCTRLMenu* MonitorMenu(CPlugInShell* shell) {
    static const char* const kTexts[] = {"Off", "Det.", "Sup.", "Sens."};
    auto* menu = new CCTRLMenu("Monitor", "Monitr", "", 4, shell, 0, false);
    for (long i = 0; i < 4; ++i) menu->SetEntry(i, kTexts[i], static_cast<float>(i));
    return menu;
}

}  // namespace

CDeEsserShell::CDeEsserShell() : CEditorShellBasis("Sibrant", "Sibra", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CDeEsserShell::~CDeEsserShell() = default;

CPlugInShell* CDeEsserShell::Create(int32_t) { return new CDeEsserShell; }

TConfigurationTable CDeEsserShell::GetConfigurations() { return kConfigurationSetA; }

long CDeEsserShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const long channels = std::max(1L, GetOutputChannels(0));
    deEsser_ = std::make_unique<CDeEsser>(GetEngineSampleRate(), channels, channels);
    // The names "Supression" and "Sensivity" are kept as they are: saved
    // settings and hosts' automation refer to the parameters by them.
    AddController(new CCTRLLinear("Supression", "Sup", "dB", 0.0f, -20.0f, 40, this, 0, "%2.1f", 3));
    AddController(new CCTRLLog("Sensivity", "Sens", "%", 1.0f, 1000.0f, 200, this, 0, "%f", -2));
    AddController(new CCTRLLog("Sup.-Frequency", "SupFrq", "Hz", 1200.0f, 12000.0f, 90, this, 0, "%f", -2));
    AddController(new CCTRLLog("Detector-Frequency", "DetFrq", "Hz", 1200.0f, 12000.0f, 90, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Smoothing", "Smooth", "ms", 0.0f, 50.0f, 100, this, 0, "%f", 0));
    AddController(MonitorMenu(this));
    IndexControllers();
    SetDefaults({0.0, -3.0, 50.0, 6000.0, 6000.0, 10.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CDeEsserShell::ProcessBuffers(TBufferList& list) { return deEsser_ ? deEsser_->ProcessBlock(list) : 0; }

void CDeEsserShell::ResetDSP() {
    if (deEsser_) deEsser_->Reset();
}

CDataExchange* CDeEsserShell::GetDSPObject() {
    return deEsser_ ? static_cast<CDataExchange*>(deEsser_.get()) : CPlugInShell::GetDSPObject();
}

float CDeEsserShell::GetPerformance() { return static_cast<float>(std::max(1L, GetOutputChannels(0))); }

void CDeEsserShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    if (!deEsser_) return;
    float v[kParameterCount] = {};
    for (long i = kSuppression; i < kParameterCount; ++i)
        if (CCTRLController* controller = GetController(i)) v[i] = controller->GetValue();
    deEsser_->SetParameters(v[kSuppression], v[kSensitivity], v[kSuppressionFrequency], v[kDetectorFrequency],
                            v[kSmoothing], v[kMonitor], GetEngineSampleRate());
}
