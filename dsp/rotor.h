#pragma once
// Building blocks of the rotating horn and drum of a rotary speaker cabinet:
// a motor that turns a speed setting into the rotor's angle and two
// quarter-cycle-apart cosines; a Doppler delay that injects its input into a
// ring at a moving position; and a waveguide that injects at a moving
// position into two rings carrying sound in opposite directions round a
// closed path, couples them through two filters at one junction and picks
// the sound up at two points. Distances are in samples.

#include <cmath>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CFilterModule;
class CStateVariableFilter;

class CRotorMotor : public CDSPModule {
public:
    enum Mode : long { kSlow = 0, kStop = 1, kFast = 2 };

    explicit CRotorMotor(CProcData* context);

    float* SetOutput(long index, float* buffer) override;
    float* SetControlInput(long index, float* buffer) override;
    void Update() override { Reset(); }
    void Reset() override;
    void Process() override;
    // The plain per-sample form of Process, kept as its reference.
    void ProcessPerSample();
    // first.Process() then second.Process(), with the two in one loop.
    static void ProcessPair(CRotorMotor& first, CRotorMotor& second);

    void SetSpeed(float hz);
    void SetMode(long mode);
    void SetSlowSpeed(float hz);
    void SetFastSpeed(float hz);
    void SetAccelerationTime(float seconds) { accelerationTime_ = seconds; }
    void SetBrakingTime(float seconds) { brakingTime_ = seconds; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    void SetDepth(float depth) { depth_ = depth; }
    void SetStopTolerance(float hz);
    void SetStopPosition(float phase) { stopPosition_ = phase; }
    void SetStopAtPosition(bool on) { stopAtPosition_ = on; }

    float Phase() const { return phase_; }
    float Speed() const { return speed_; }
    float Coefficient() const { return coefficient_; }
    // The cosine approximation of the outputs, phase in cycles; inline, as
    // it runs twice a sample.
    static float Cosine(float phase) {
        const float t = std::fabs(2.0f * phase - 1.0f) - 0.5f;
        const float t2 = t * t;
        return (-5.132741f * t2 + 3.1415927f + 2.265482f * t2 * t2) * t;
    }

private:
    struct TMotion;
    TMotion Motion() const;
    void Keep(const TMotion& motion);
    bool Crawls() const;
    void WriteOutputs(const float* phases, long start, long n);
    float TimeCoefficient(float seconds) const;

    float* control_;
    float* outputs_[2];
    float phase_ = 0.0f;
    float speed_ = 0.0f;
    float coefficient_ = 1.0f;
    float target_ = 0.0f;
    float depth_ = 1.0f;
    float accelerationTime_ = 0.0f;
    float brakingTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float stopTolerance_;
    float stopPosition_ = 0.0f;
    float fastHz_ = 6.2f;
    float slowHz_ = 0.65f;
    int32_t mode_ = kSlow;
    bool stopAtPosition_ = false;
};

class CDopplerDelay : public CDSPModule {
public:
    CDopplerDelay(CProcData* context, long length);
    ~CDopplerDelay() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    float* SetControlInput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;
    // The plain per-sample form of Process, kept as its reference.
    void ProcessPerSample();

    void SetDelay(float samples);
    void SetDepth(float samples) { depth = samples; }
    long RingLength() const { return ringLength_; }

    // Written directly by the owner.
    float depth = 0.0f;
    float amplitudeDepth = 0.0f;
    float amplitudeShape = 0.0f;
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float inputGain = 1.0f;

private:
    int32_t ringLength_;
    std::unique_ptr<float[]> modulation_;
    float* input_;
    float* output_;
    float* modulationInputs_[2];
    std::unique_ptr<float[]> ring_;
    int32_t readIndex_ = 0;
    float previousPosition_ = 0.0f;
    float baseDelay_ = 0.0f;
};

class CRotorWaveguide : public CDSPModule {
public:
    static constexpr long kMaxLength = 1024;

    explicit CRotorWaveguide(CProcData* context);
    ~CRotorWaveguide() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    float* SetControlInput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;
    // The plain per-sample form of Process, kept as its reference.
    void ProcessPerSample();
    // Process() then filter.Process(), in one loop, so that the filter's
    // chain overlaps with the rings' work.
    void ProcessAlongside(CStateVariableFilter& filter);

    void SetLength(long samples);
    void SetPosition(float fraction);
    void SetPickup(long index, float fraction);
    void SetFilterType(long index, long type);
    void SetFilterOutputMode(long index, long mode);
    void SetFilterPrototype(long index, float a, float b);
    void SetFilterFrequency(long index, float hz);
    void SetFilterQ(long index, float q);
    void SetFilterLevel(long index, float gain);
    void SetFilterGain(long index, float dB);
    void SetDepth(float samples) { depth_ = samples; }
    void SetAmplitudeDepth(float depth) { amplitudeDepth_ = depth; }
    void SetAngle(float degrees);
    void SetOutputGain(long index, float gain);

    long Length() const { return length_; }
    float BasePosition() const { return basePosition_; }
    long PickupOffset(int index) const { return pickup_[index]; }

private:
    template <typename Fn>
    void ForFilters(long index, Fn fn);
    // Process(), calling companion(n) after the work of each frame n.
    template <typename Companion>
    void RunRings(Companion&& companion);
    void CopyCoefficients();

    std::unique_ptr<CFilterModule> filterA_, filterB_;
    float coefA_[6] = {};
    float coefB_[6] = {};
    std::unique_ptr<float[]> work_;
    std::unique_ptr<float[]> pickupWork_[2];
    float* input_;
    float* outputs_[2];
    float* modulationInputs_[2];
    std::unique_ptr<float[]> ringMemory_;
    float* forward_ = nullptr;
    float* backward_ = nullptr;
    float depth_ = 0.0f;
    float amplitudeDepth_ = 0.0f;
    float weights_[2] = {0.0f, 0.0f};
    float outputGains_[2] = {1.0f, 1.0f};
    float previousPosition_ = 0.0f;
    float stateA_[2] = {};
    float stateB_[2] = {};
    int32_t forwardIndex_ = 0;
    int32_t backwardIndex_ = 0;
    int32_t length_ = 0;
    float basePosition_ = 0.0f;
    int32_t pickup_[2] = {0, 0};
};
