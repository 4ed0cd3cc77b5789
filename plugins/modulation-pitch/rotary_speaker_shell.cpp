#include "plugins/modulation-pitch/rotary_speaker_shell.h"

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

CRotarySpeakerShell::CRotarySpeakerShell() : CEditorShellBasis("Vorquen", "Vorqu", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Modulation");
    SetEditorSize(269, 134, 18);
}

CRotarySpeakerShell::~CRotarySpeakerShell() = default;

CPlugInShell* CRotarySpeakerShell::Create(int32_t) { return new CRotarySpeakerShell; }

TConfigurationTable CRotarySpeakerShell::GetConfigurations() { return kConfigurationSetD; }

void CRotarySpeakerShell::AddParameters() {
    auto* speed = new CCTRLMenu("Rotor Speed", "Rotor Speed", "", 3, this, 0, false);
    speed->SetEntry(0, "Chorale", 0.0f);
    speed->SetEntry(1, "Brake", 1.0f);
    speed->SetEntry(2, "Tremolo", 2.0f);
    AddController(speed);
    auto* cabinet = new CCTRLMenu("Cabinet Type", "Cabinet", "", 7, this, 0, false);
    const char* cabinets[] = {"Wood", "Proline", "Single", "Split", "Wood & Horn IR", "Proline & Horn IR",
                              "Split & Horn IR"};
    for (long i = 0; i < 7; ++i) cabinet->SetEntry(i, cabinets[i], static_cast<float>(i + 1));
    AddController(cabinet);
    auto* deflector = new CCTRLMenu("Horn Deflector", "Deflector", "", 2, this, 0, false);
    deflector->SetEntry(0, "On", 0.0f);
    deflector->SetEntry(1, "Off", 1.0f);
    AddController(deflector);
    auto* motor = new CCTRLMenu("Motor Control", "Motor Control", "", 4, this, 0, false);
    const char* motors[] = {"normal", "inv", "910", "Sync"};
    for (long i = 0; i < 4; ++i) motor->SetEntry(i, motors[i], static_cast<float>(i));
    AddController(motor);
    AddController(new CCTRLLinear("Rotor Fast Rate", "Fst Rt", "", 0.0f, 8.0f, 160, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Acc/Dec Scale", "A/DScl", "", 0.0f, 4.0f, 80, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Mic Distance", "Mic Dist.", "", 0.0f, 1.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Mic Angle", "Mic Angle", "", 0.0f, 180.0f, 18, this, 0, "%f", 0));
}

long CRotarySpeakerShell::InitPlugIn() {
    // Two microphones: nothing but a stereo output makes sense.
    if (GetOutputChannels(0) != 2) return kRefusedOutputs;
    dsp_ = std::make_unique<CRotorCabinetDSP>(GetMaxBlockSize(), GetEngineSampleRate(),
                                              GetInputChannels(0));
    AddParameters();
    IndexControllers();
    SetDefaults({0.0, 0.0, 1.0, 0.0, 0.0, 6.2, 1.0, 0.6, 120.0});
    ResetParameters(0);
    dsp_->Reset();
    return 0;
}

float CRotarySpeakerShell::GetPerformance() { return Value(kCabinetType) >= 5.0f ? 17.0f : 13.0f; }

// Every change goes to the DSP as one whole set of settings, applied at the
// start of its next block.
void CRotarySpeakerShell::ParameterChanged(long index) {
    if (!dsp_ || index < kRotorSpeed || index >= kParameterCount) return;
    TRotarySettings s;
    s.speed = Value(kRotorSpeed);
    s.cabinet = Value(kCabinetType);
    s.deflector = Value(kHornDeflector);
    s.motorControl = Value(kMotorControl);
    s.fastRate = Value(kFastRate);
    s.inertiaScale = Value(kInertiaScale);
    s.micDistance = Value(kMicDistance);
    s.micAngle = Value(kMicAngle);
    dsp_->SetSettings(s);
    if (index == kCabinetType) PerformanceChanged(kPerformanceReason);
}

long CRotarySpeakerShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CRotarySpeakerShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CRotarySpeakerShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
