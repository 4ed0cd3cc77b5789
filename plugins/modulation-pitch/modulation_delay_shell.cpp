#include "plugins/modulation-pitch/modulation_delay_shell.h"

#include <cmath>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugins/modulation-pitch/link_group.h"
#include "plugins/modulation-pitch/refused_layout.h"
#include "plugins/modulation-pitch/surround_phase.h"

CLfoDelayShell::CLfoDelayShell() : CLfoDelayShellBase("Wobbelon", "Wobbel", kPlugInId) {
    SetEditorSize(679, 256, 37);
    // Values no controller can have, so that the first update reaches the DSP.
    sent_.fill(-1.0e9f);
}

CPlugInShell* CLfoDelayShell::Create(int32_t) { return new CLfoDelayShell; }

void CLfoDelayShell::AddParameters() {
    const bool surround = GetOutputChannels(0) > 2;
    AddController(new CCTRLLinear("Output Mix", "OutMix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Flanger/Chorus", "Offset", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Mod. Intensity", "ModInt", "%", 0.0f, 20.0f, 100.0f, 40, 120, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate LFO 1 L", "Spd1 L", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate LFO 2 L", "Spd2 L", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLLinear("LFO Mix", "1 / 2", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    // Whole percent, so that 0 is among the steps.
    AddController(new CCTRLLinear("Feedback", "FB", "%", -99.0f, 99.0f, 99, this, kFormatPlusSign, "%f", 0));
    AddController(new CCTRLLinear("Volume Modulation", "VolMod", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLMenuOnOff("De-Warble", "DeWarb", this, 0));
    AddController(new CCTRLMenuOnOff("ConstantMod", "CntMod", this, 0));
    AddController(new CCTRLLinear("LFO Phase", "Phase", "°", -180.0f, 180.0f, 36, this, kFormatPlusSign, "%f", 0));
    AddController(new CCTRLMenuOnOff("All Pass", "True", this, kCtrlPlugInMark));
    for (const char* side : {"Left", "Right"}) {
        const bool left = side[0] == 'L';
        auto* allPass = new CCTRLLog(left ? "All Pass Left" : "All Pass Right", left ? "Ana L" : "Ana R", "Hz", 20.0f,
                                     20000.0f, 100, this, kFormatPlusSign, "%f", -2);
        allPass->AddStateFlags(kCtrlPlugInMark);
        AddController(allPass);
    }
    AddController(new CCTRLFloat("Rate LFO 1 R", "Spd1 R", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Rate LFO 2 R", "Spd2 R", "Hz", 0.0f, 2.0f, 20.0f, 60, 120, this, 0, "%f", 0));
    AddController(new CCTRLMenuToggle("Stereo", "Stereo", this, "Free", 1.0f, "Link", 0.0f, 0));
    AddController(NewSurroundPhaseMenu(this, surround));
    auto* seed = new CCTRLLinear("Random Seed", "Seed", "", 0.0f, 10000.0f, 10000, this, 0, "%.0f", 0);
    seed->AddStateFlags(kCtrlHidden);
    AddController(seed);
}

long CLfoDelayShell::InitPlugIn() {
    const long outputs = GetOutputChannels(0);
    if (!CreateDSP()) return kRefusedLayout;
    AddParameters();
    if (outputs > 1) {
        for (auto& group : rateGroups_) {
            group = new CDEPLinkGroup(this, outputs, false);
            AddDependency(group);
        }
    }
    if (outputs > 2) AddNewRandomSeedDependency(*this, kPhaseMode, kRandomSeed);
    IndexControllers();
    SetDefaults({0.0, 50.0, 0.0, 10.0, 0.5, 5.5, 0.0, 0.0, 0.0, 0.0, 0.0, 180.0, 0.0, 1000.0, 1000.0, 0.5, 5.5, 0.0,
                 0.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    GetDSP()->Reset();
    return 0;
}

float CLfoDelayShell::GetPerformance() {
    if (GetOutputChannels(0) == 1) return 2.0f;
    return ParameterValue(kDeWarble) != 0.0f ? 5.0f : 3.0f;
}

void CLfoDelayShell::ParameterChanged(long index) {
    if (index == kDeWarble && GetOutputChannels(0) > 1) PerformanceChanged(kPerformanceReason);
    if (index == kStereo && HasLinkGroups()) LinkRates(ParameterValue(kStereo) != 1.0f);
}

// A loaded "Link" holds for the loaded rates too: the right rates take the
// left ones, whatever the setting held for them.
bool CLfoDelayShell::SetSetting(const void* data, long size, long flags) {
    const bool taken = CLfoDelayShellBase::SetSetting(data, size, flags);
    if (taken && HasLinkGroups()) LinkRates(ParameterValue(kStereo) != 1.0f);
    return taken;
}

void CLfoDelayShell::LinkRates(bool linked) {
    const long pairs[2][2] = {{kRate1Left, kRate1Right}, {kRate2Left, kRate2Right}};
    for (int g = 0; g < 2; ++g) {
        const auto [left, right] = pairs[g];
        if (linked) {
            if (CCTRLController* r = GetController(right)) r->SetValue(ParameterValue(left), kReasonUser, nullptr);
            rateGroups_[g]->AddMember(left);
            rateGroups_[g]->AddMember(right);
        } else {
            rateGroups_[g]->RemoveMember(left);
            rateGroups_[g]->RemoveMember(right);
        }
    }
}

void CLfoDelayShell::AllParametersChanged(long reason) {
    CPlugInShell::AllParametersChanged(reason);
    std::array<float, kParameterCount> now{};
    for (long i = kOutputMix; i < kParameterCount; ++i) now[i] = ParameterValue(i);
    now[kPhaseMode] = static_cast<float>(WholeSurroundSetting(now[kPhaseMode]));
    now[kRandomSeed] = static_cast<float>(WholeSurroundSetting(now[kRandomSeed]));
    if (now != sent_) {
        sent_ = now;
        CLfoDelayDSP::Values v;
        v.mix = now[kOutputMix];
        v.offset = now[kOffset];
        v.intensity = now[kIntensity];
        v.rate1Left = now[kRate1Left];
        v.rate2Left = now[kRate2Left];
        v.lfoMix = now[kLfoMix];
        v.feedback = now[kFeedback];
        v.volumeModulation = now[kVolumeModulation];
        v.deWarble = now[kDeWarble];
        v.constantMod = now[kConstantMod];
        v.lfoPhase = now[kLfoPhase];
        v.allPass = now[kAllPass];
        v.allPassLeft = now[kAllPassLeft];
        v.allPassRight = now[kAllPassRight];
        v.rate1Right = now[kRate1Right];
        v.rate2Right = now[kRate2Right];
        v.stereo = now[kStereo];
        v.phaseMode = now[kPhaseMode];
        v.randomSeed = now[kRandomSeed];
        Apply(v);
    }
}
