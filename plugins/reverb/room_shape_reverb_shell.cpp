#include "plugins/reverb/room_shape_reverb_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/reverb/reverb_shell_support.h"

namespace {

constexpr double kDefaults[CRoomShapeReverbShell::kParameterCount] = {0, 20, 10, 10, 5, 0.2, 50, 10, 100, 2, 50, 6000, 100};

// The crossover and low band are fixed so that the tail is full-band.
constexpr float kLowRatio = 100.0f;
constexpr float kCrossoverHz = 400.0f;
constexpr float kLowLevelDb = 0.0f;

template <typename T>
T* Marked(T* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    return controller;
}

}  // namespace

CRoomShapeReverbShell::CRoomShapeReverbShell() : CEditorShellBasis("Halvoran", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, reverb::kCategory);
}

CRoomShapeReverbShell::~CRoomShapeReverbShell() = default;

CPlugInShell* CRoomShapeReverbShell::Create(int32_t) { return new CRoomShapeReverbShell; }

TConfigurationTable CRoomShapeReverbShell::GetConfigurations() { return kConfigurationSetB; }

long CRoomShapeReverbShell::InitPlugIn() {
    SetEditorSize(462, 267, kControlCount);
    engine_ = std::make_unique<CRoomShapeReverbDSP>(GetEngineSampleRate(), reverb::EngineInputs(*this),
                                                   reverb::EngineOutputs(*this), GetMaxBlockSize());
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Predelay", "PreDel", "ms", 0.0f, 50.0f, 200.0f, 50, 125, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Room Size", "Size", "m", 1.0f, 40.0f, 200.0f, 39, 79, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Room Shape", "Shape", "", 3.0f, 7.0f, 4, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Stereo Base", "Base", "m", 0.0f, 2.0f, 20, this, 0, "%f", 0));
    AddController(Marked(new CCTRLLinear("Balance ER/Reverb", "ER/Rev", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0), 0x800));
    AddController(new CCTRLFloat("Initial Delay", "Ini", "ms", 0.0f, 50.0f, 200.0f, 50, 125, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Spread", "Spread", "%", 0.0f, 200.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Reverb Time", "Time", "sec", 0.5f, 5.0f, 20.0f, 90, 120, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Density", "Dens.", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Tipsel", "HiCut", "Hz", 1200.0f, 12000.0f, 119, this, 0, "%f", -2));
    AddController(Marked(new CCTRLLinear("Diffusion", "Diffusion", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0), kCtrlPlugInMark));
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    // The engine starts with the defaults before the first block.
    AllParametersChanged(0);
    return 0;
}

long CRoomShapeReverbShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CRoomShapeReverbShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

float CRoomShapeReverbShell::GetPerformance() { return 2.0f * static_cast<float>(reverb::EngineOutputs(*this)) + 2.0f; }

void CRoomShapeReverbShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!engine_) return;
    auto value = [this](long index) { return Value(index); };
    CRoomShapeReverbDSP::Parameters p;
    p.dry = 100.0f - value(kMix);
    p.wet = value(kMix);
    p.preDelayMs = value(kPreDelay);
    p.initialDelayMs = value(kInitialDelay);
    p.roomSize = value(kRoomSize);
    p.reverbTime = value(kReverbTime);
    p.density = value(kDensity);
    p.lowRatio = kLowRatio;
    p.crossoverHz = kCrossoverHz;
    p.lowLevelDb = kLowLevelDb;
    p.balance = value(kBalance);
    p.highCutHz = value(kHighCut);
    p.spread = value(kSpread);
    p.roomShape = static_cast<int>(value(kRoomShape));
    p.stereoBase = value(kStereoBase);
    p.diffusion = value(kDiffusion);
    engine_->SetParameters(p);
    SetTailLength(reverb::TailForHost(engine_->GetTailLength()));
}
