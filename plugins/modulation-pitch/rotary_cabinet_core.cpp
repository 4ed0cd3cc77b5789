#include "plugins/modulation-pitch/rotary_cabinet_core.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/filter_module.h"
#include "dsp/ir_convolver.h"
#include "dsp/multi_mode_filter.h"
#include "dsp/rotor.h"
#include "plugin-framework/proc_data.h"
#include "plugins/modulation-pitch/horn_responses.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kSpeedOfSound = 334.0f;  // metres per second
constexpr long kDopplerLength = 512;
constexpr float kHornSlowHz = 0.65f, kHornFastHz = 6.28f;
constexpr float kDrumSlowHz = 0.6f, kDrumFastHz = 6.16f;

template <typename T, typename... Args>
std::unique_ptr<T> Make(Args&&... args) {
    return std::unique_ptr<T>(GCheckAlloc(new (std::nothrow) T(std::forward<Args>(args)...)));
}

}  // namespace

// Types 1 "Wood" and 4 "Split" share one preset; 2 "Proline"; 3 "Single".
const CRotorCabinetCore::CabinetPreset& CRotorCabinetCore::PresetFor(long type) {
    static const CabinetPreset kWood = {{0.47f, 13200.0f, 0.63f, 0.16f, 10500.0f, 0.56f, 12600.0f, 0.8f},
                                        {0.66f, 6000.0f, 0.75f, 0.18f, 6900.0f, 0.43f, 3300.0f, 0.89f},
                                        0.56f, -1.0f, 0.62f, 0.68f, 800.0f, 1.167f};
    static const CabinetPreset kProline = {{0.47f, 13200.0f, 0.39f, 0.16f, 10500.0f, 0.56f, 3300.0f, 0.62f},
                                           {0.66f, 6000.0f, 0.3f, 0.18f, 6900.0f, 0.43f, 6600.0f, 0.65f},
                                           0.65f, 1.0f, 0.51f, 0.53f, 800.0f, 1.0f};
    static const CabinetPreset kSingle = {{0.47f, 13200.0f, 0.74f, 0.16f, 10500.0f, 0.56f, 12600.0f, 0.85f},
                                          {0.66f, 6000.0f, 0.3f, 0.2f, 6900.0f, 0.43f, 6600.0f, 0.65f},
                                          0.0f, 1.0f, 0.62f, 0.68f, 2800.0f, 1.0f};
    if (type == 2) return kProline;
    if (type == 3) return kSingle;
    return kWood;
}

CRotorCabinetCore::CRotorCabinetCore(CProcData* context)
    : CDSPModule(context), input_(ZeroBuffer()), outputs_{ScratchBuffer(), ScratchBuffer()} {
    hornMotor_ = Make<CRotorMotor>(context);
    drumMotor_ = Make<CRotorMotor>(context);
    for (auto& rotor : hornRotor_) rotor = Make<CRotorWaveguide>(context);
    for (auto& rotor : drumRotor_) rotor = Make<CRotorWaveguide>(context);
    hornHighPass_ = Make<CFilterModule>(context);
    hornBandPass_ = Make<CFilterModule>(context);
    for (auto& filter : drumLowPass_) filter = Make<CFilterModule>(context);
    hornConvolver_ = Make<CIRConvolver>(context, 2, 1, 2, kHornResponseLength);
    stateVariable_ = Make<CStateVariableFilter>(context);
    for (auto& doppler : doppler_) doppler = Make<CDopplerDelay>(context, kDopplerLength);
    for (auto& buffer : scratch_) buffer.assign(static_cast<size_t>(context->GetMaxBlock()), 0.0f);
}

CRotorCabinetCore::~CRotorCabinetCore() = default;

float* CRotorCabinetCore::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    hornHighPass_->SetInput(0, input_);
    hornConvolver_->SetInput(0, input_);
    for (auto& rotor : drumRotor_) rotor->SetInput(0, input_);
    return input_;
}

float* CRotorCabinetCore::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    for (auto& rotor : hornRotor_) rotor->SetOutput(index, outputs_[index]);
    for (auto& rotor : drumRotor_) rotor->SetOutput(index, outputs_[index]);
    drumLowPass_[index]->SetInput(0, outputs_[index]);
    drumLowPass_[index]->SetOutput(0, outputs_[index]);
    doppler_[index]->SetOutput(0, outputs_[index]);
    return outputs_[index];
}

float CRotorCabinetCore::Samples(float metres) const { return metres * context_->GetSampleRate() / kSpeedOfSound; }

void CRotorCabinetCore::Update() {
    float* s[7];
    for (int i = 0; i < 7; ++i) s[i] = scratch_[i].data();
    hornMotor_->SetOutput(0, s[0]);
    hornMotor_->SetOutput(1, s[1]);
    hornMotor_->SetSlowSpeed(kHornSlowHz);
    hornMotor_->SetFastSpeed(kHornFastHz);
    drumMotor_->SetOutput(1, s[2]);
    drumMotor_->SetOutput(0, s[3]);
    drumMotor_->SetSlowSpeed(kDrumSlowHz);
    drumMotor_->SetFastSpeed(kDrumFastHz);

    hornHighPass_->SetType(CFilterModule::kPrototypeHighPass);
    hornHighPass_->SetPrototype(1.0f, 1.0f);
    hornHighPass_->SetFrequency(800.0f);
    hornHighPass_->SetOutputMode(CFilterModule::kOverwrite);
    hornHighPass_->SetOutput(0, s[4]);
    hornBandPass_->SetType(CFilterModule::kBandPass);
    hornBandPass_->SetFrequency(2500.0f);
    hornBandPass_->SetQ(0.9f);
    hornBandPass_->SetOutputMode(CFilterModule::kOverwrite);
    hornBandPass_->SetInput(0, s[4]);
    hornBandPass_->SetOutput(0, s[4]);

    const long longPath = std::min<long>(static_cast<long>(Samples(0.67f)), CRotorWaveguide::kMaxLength);
    const long shortPath = std::min<long>(static_cast<long>(Samples(0.49f)), CRotorWaveguide::kMaxLength);
    for (int i = 0; i < 2; ++i) {
        auto& horn = *hornRotor_[i];
        auto& drum = *drumRotor_[i];
        horn.SetInput(0, s[4]);
        horn.SetControlInput(0, s[i == 0 ? 0 : 1]);
        horn.SetControlInput(1, s[i == 0 ? 1 : 0]);
        drum.SetControlInput(0, s[i == 0 ? 2 : 3]);
        drum.SetControlInput(1, s[i == 0 ? 3 : 2]);
        for (CRotorWaveguide* rotor : {&horn, &drum}) {
            rotor->SetLength(i == 0 ? longPath : shortPath);
            rotor->SetFilterType(-1, CFilterModule::kPrototypeLowPass);
            rotor->SetFilterOutputMode(-1, CFilterModule::kOverwrite);
            if (i == 1) {
                rotor->SetPosition(0.5f);
                rotor->SetPickup(-1, 1.0f);
            }
            rotor->Update();
        }
    }
    for (auto& filter : drumLowPass_) {
        filter->SetType(CFilterModule::kPrototypeLowPass);
        filter->SetFrequency(800.0f);
        filter->SetPrototype(1.0f, 1.0f);
        filter->SetOutputMode(CFilterModule::kOverwrite);
    }
    stateVariable_->SetInput(0, s[4]);
    stateVariable_->SetOutput(0, s[5]);
    stateVariable_->SetParameters(6000.0f, 10.0f, 0.7f, CStateVariableFilter::kNormalisedBandPass);
    for (auto& doppler : doppler_) {
        doppler->SetInput(0, s[5]);
        doppler->SetControlInput(0, s[0]);
        doppler->SetControlInput(1, s[1]);
        doppler->SetDelay(Samples(1.0f));
        doppler->Update();
    }
    hornConvolver_->SetNormalization(0);
    hornConvolver_->SetFade(0.0f);
    hornConvolver_->SetLength(1.0f);
    hornConvolver_->SetMix(1.0f);
    hornConvolver_->Update();
    hornConvolver_->SetOutput(0, s[5]);
    hornConvolver_->SetOutput(1, s[4]);
    std::vector<float> response(kHornResponseLength);
    SynthesiseHornResponse(HornResponse::kDirect, response.data());
    hornConvolver_->SetResponse(0, 0, kHornResponseLength, 0, response.data(), kHornDirectGain);
    SynthesiseHornResponse(HornResponse::kReflected, response.data());
    hornConvolver_->SetResponse(0, 1, kHornResponseLength, 0, response.data(), kHornReflectedGain);
    SetHornBalance(0.5f, 1.0f);
    SetMotorControl(motorControl_);
    Reset();
}

void CRotorCabinetCore::Reset() {
    for (auto& buffer : scratch_) std::fill(buffer.begin(), buffer.end(), 0.0f);
    hornMotor_->Reset();
    drumMotor_->Reset();
    for (auto& rotor : hornRotor_) rotor->Reset();
    for (auto& rotor : drumRotor_) rotor->Reset();
    hornHighPass_->Reset();
    hornBandPass_->Reset();
    for (auto& filter : drumLowPass_) filter->Reset();
    hornConvolver_->Reset();
    stateVariable_->Reset();
    for (auto& doppler : doppler_) doppler->Reset();
}

void CRotorCabinetCore::Process() { Run(false); }

void CRotorCabinetCore::ProcessPerSample() { Run(true); }

void CRotorCabinetCore::Run(bool perSample) {
    const long frames = context_->GetBlockLength();
    for (int i = 4; i < 7; ++i) std::fill_n(scratch_[i].data(), frames, 0.0f);
    auto run = [perSample](auto& module) {
        if (perSample) module.ProcessPerSample();
        else module.Process();
    };
    if (perSample) {
        hornMotor_->ProcessPerSample();
        drumMotor_->ProcessPerSample();
    } else {
        CRotorMotor::ProcessPair(*hornMotor_, *drumMotor_);
    }
    run(*drumRotor_[0]);
    run(*drumRotor_[1]);
    if (perSample) {
        drumLowPass_[0]->Process();
        drumLowPass_[1]->Process();
        if (useResponses_) {
            hornConvolver_->Process();
        } else {
            hornHighPass_->Process();
            hornBandPass_->Process();
        }
    } else if (useResponses_) {
        CFilterModule::ProcessPair(*drumLowPass_[0], *drumLowPass_[1]);
        hornConvolver_->Process();
    } else {
        // The drum's low-pass filters and the horn's crossover in one loop,
        // their recursions side by side.
        CFilterModule::ProcessPairs(*drumLowPass_[0], *drumLowPass_[1], *hornHighPass_, *hornBandPass_);
    }
    run(*hornRotor_[0]);
    if (perSample) {
        hornRotor_[1]->ProcessPerSample();
        if (!useResponses_) stateVariable_->Process();
    } else if (useResponses_) {
        hornRotor_[1]->Process();
    } else {
        hornRotor_[1]->ProcessAlongside(*stateVariable_);
    }
    run(*doppler_[0]);
    run(*doppler_[1]);
}

// The speed is the motors' mode: 0 slow, 1 stop, 2 fast. The motor control
// sets the inertia and how the drum follows the horn.
void CRotorCabinetCore::SetSpeed(long speed) {
    if (speed < kChorale || speed > kTremolo) return;
    speed_ = speed;
    long drumMode = speed;
    if (motorControl_ == 1) drumMode = 2 - speed;
    else if (motorControl_ == 2) drumMode = speed == kTremolo ? kTremolo : kBrake;
    hornMotor_->SetMode(speed);
    drumMotor_->SetMode(drumMode);
}

void CRotorCabinetCore::SetMotorControl(long mode) {
    if (mode < 0 || mode > 3) return;
    motorControl_ = mode;
    const bool sync = mode == 3;
    hornMotor_->SetAccelerationTime(sync ? 4.8f : 1.45f);
    hornMotor_->SetBrakingTime(sync ? 4.2f : 0.75f);
    drumMotor_->SetAccelerationTime(4.8f);
    drumMotor_->SetBrakingTime(4.2f);
    SetSpeed(speed_);
}

void CRotorCabinetCore::SetDeflector(long value) {
    if (value != 0 && value != 1) return;
    const bool on = value == 0;
    for (auto& rotor : hornRotor_) {
        rotor->SetAmplitudeDepth(on ? 0.25f : 0.65f);
        rotor->SetAngle(on ? 90.0f : 0.0f);
    }
    for (auto& doppler : doppler_) {
        doppler->amplitudeDepth = on ? 0.145f : 0.3f;
        doppler->amplitudeShape = on ? 0.0f : 1.0f;
    }
}

void CRotorCabinetCore::SetMicDistance(float d) {
    micDistance_ = d;
    doppler_[0]->inputGain = (0.23f - 0.23f * d) * leftGain_;
    doppler_[1]->inputGain = (0.23f - 0.23f * d) * rightGain_;
}

void CRotorCabinetCore::SetMicAngle(float a) {
    const float directions[2] = {90.0f - 0.45f * a, 90.0f + 0.45f * a};
    for (int i = 0; i < 2; ++i) {
        const float radians = directions[i] * 0.017453292f;
        doppler_[i]->weight0 = std::sin(radians);
        doppler_[i]->weight1 = std::cos(radians);
    }
    for (CRotorWaveguide* rotor : {hornRotor_[0].get(), drumRotor_[0].get()}) {
        rotor->SetPickup(0, (110.0f - 0.2833f * a) / 180.0f);
        rotor->SetPickup(1, (110.0f + 0.2833f * a) / 180.0f);
    }
}

void CRotorCabinetCore::SetHornFastRate(float hz) { hornMotor_->SetFastSpeed(hz); }

void CRotorCabinetCore::SetDrumFastRate(float hz) { drumMotor_->SetFastSpeed(hz); }

void CRotorCabinetCore::SetInertiaScale(float scale) {
    hornMotor_->SetTimeScale(scale);
    drumMotor_->SetTimeScale(scale);
    SetSpeed(speed_);  // the coefficient of a running change follows the new scale
}

void CRotorCabinetCore::SetCrossover(float hz, float spread) {
    if (spread == 0.0f) return;
    hornHighPass_->SetFrequency(hz * spread);
    for (auto& filter : drumLowPass_) filter->SetFrequency(hz / spread);
}

void CRotorCabinetCore::SetHornBalance(float a, float polarity) {
    hornHighPass_->SetLevel(a * polarity);
    for (auto& filter : drumLowPass_) filter->SetLevel(1.0f - a);
}

void CRotorCabinetCore::SetHornDepth(float metres) {
    for (auto& rotor : hornRotor_) rotor->SetDepth(Samples(metres));
    for (auto& doppler : doppler_) doppler->SetDepth(Samples(metres));
}

void CRotorCabinetCore::SetDrumDepth(float metres) {
    for (auto& rotor : drumRotor_) rotor->SetDepth(Samples(metres));
}

void CRotorCabinetCore::SetHornOutputSplit(float x) {
    hornRotor_[0]->SetOutputGain(0, x * leftGain_);
    hornRotor_[0]->SetOutputGain(1, x * rightGain_);
    hornRotor_[1]->SetOutputGain(0, (1.0f - x) * leftGain_);
    hornRotor_[1]->SetOutputGain(1, (1.0f - x) * rightGain_);
}

// The drum faces the other way: its left microphone hears the right gain.
void CRotorCabinetCore::SetDrumOutputSplit(float x) {
    drumRotor_[0]->SetOutputGain(0, x * rightGain_);
    drumRotor_[0]->SetOutputGain(1, x * leftGain_);
    drumRotor_[1]->SetOutputGain(0, (1.0f - x) * rightGain_);
    drumRotor_[1]->SetOutputGain(1, (1.0f - x) * leftGain_);
}

void CRotorCabinetCore::ApplyRotorPreset(CRotorWaveguide& first, CRotorWaveguide& second, const RotorPreset& p) {
    first.SetPosition(p.position);
    first.SetFilterFrequency(-1, p.filterHz);
    first.SetFilterLevel(-1, p.filterLevel);
    second.SetFilterFrequency(1, p.channel1Hz);
    second.SetFilterLevel(1, p.channel1Level);
    second.SetFilterFrequency(0, p.channel0Hz);
    second.SetFilterLevel(0, p.channel0Level);
}

void CRotorCabinetCore::ApplyPreset(const CabinetPreset& p, bool single) {
    ApplyRotorPreset(*hornRotor_[0], *hornRotor_[1], p.horn);
    SetHornDepth(p.horn.depthMetres);
    ApplyRotorPreset(*drumRotor_[0], *drumRotor_[1], p.drum);
    SetDrumDepth(p.drum.depthMetres);
    SetHornBalance(p.balance, p.polarity);
    if (single)
        for (auto& filter : drumLowPass_) filter->SetLevel(0.5f);
    for (auto& rotor : drumRotor_) {
        rotor->SetAmplitudeDepth(0.23f);
        rotor->SetAngle(0.0f);
    }
    SetHornOutputSplit(p.hornSplit);
    SetDrumOutputSplit(p.drumSplit);
    stateVariable_->SetParameters(4500.0f, 10.0f, 0.777f, CStateVariableFilter::kNormalisedBandPass);
    SetCrossover(p.crossoverHz, p.crossoverSpread);
}

void CRotorCabinetCore::SetCabinet(long type) {
    useResponses_ = false;
    if (type >= 5 && type <= 7) {
        useResponses_ = true;
        type = type == 5 ? 1 : type == 6 ? 2 : 4;
    }
    if (type >= 1 && type <= 4) {
        const bool split = type == 4;
        leftGain_ = split ? 0.3f : 1.0f;
        rightGain_ = split ? 1.1f : 1.0f;
        SetMicDistance(micDistance_);
        ApplyPreset(PresetFor(type), type == 3);
    }
    Reset();
}
