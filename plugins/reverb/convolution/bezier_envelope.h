#pragma once
// A two-segment envelope (attack, then decay) whose segments are each a pair
// of cubic Bezier curves: one maps the curve parameter to normalised time,
// the other to level. Renders one value per control block of its context.
// Used off the audio thread to shape impulse responses.
//
// Inner points (t1, t2, l1, l2) and segment times take effect at the next
// Start; the outer points (t0, t3, l0, l3) at once.

#include "dsp/dsp_module.h"

class CBezierEnvelope : public CDSPModule {
public:
    enum Segment { kAttack = 0, kDecay = 1, kFinished = 3 };
    // SetSegmentTime kinds.
    enum TimeKind { kAttackTime = 0, kDecayTime = 1, kHoldTime = 2, kNoTime = 3, kAttackTimeToo = 4,
                    kDecayEnd = 5, kHoldEnd = 6 };
    // SetTimePoint index that places the point on the whole attack + decay span.
    static constexpr long kWholeSpan = 4;

    CBezierEnvelope(CProcData* context, long mode);

    float* SetOutput(long index, float* buffer) override;
    void SetSegmentTime(long kind, float ms);
    void SetTimePoint1(long index, float value) { SetTimePoint(1, index, value); }
    void SetTimePoint2(long index, float value) { SetTimePoint(2, index, value); }
    void SetLevelPoint(long segment, long point, float value);
    void SetOuterTimePoint(long segment, long point, float value);
    void SetHoldEndLevel(bool on) { holdEndLevel_ = on; }

    void Reset() override;
    void Trigger() override { Start(); }
    void Start();
    void Process() override { Render(); }
    void Render();
    bool IsRunning() const { return segment_ == kAttack || segment_ == kDecay; }

    float TimePoint(long segment, long point) const { return time_[segment][point]; }
    float AttackTime() const { return times_[0]; }
    float DecayTime() const { return times_[1]; }
    float HoldTime() const { return times_[2]; }
    double Step(long segment) const { return steps_[segment]; }

private:
    void SetTimePoint(long point, long index, float value);
    double StepFor(float ms) const;
    float TailValue() const { return holdEndLevel_ ? level_[1][3] : 0.0f; }
    double TimeAt(long segment, double h) const;
    double LevelAt(long segment, double h) const;

    float* output_ = nullptr;
    double parameter_ = 0.0;
    float time_[2][4] = {{0.0f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.5f, 1.0f}};
    float level_[2][4] = {{0.0f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.5f, 0.0f}};
    float workingTime_[2][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}};
    float workingLevel_[2][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}};
    double lastTime_ = 0.0;
    float lastLevel_ = 0.0f;
    double elapsed_ = 0.0;
    double steps_[2];
    double workingSteps_[2];
    float times_[3] = {100.0f, 1000.0f, 900.0f};
    int segment_ = kFinished;
    bool holdEndLevel_ = false;
};
