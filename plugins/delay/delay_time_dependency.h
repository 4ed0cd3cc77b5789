#pragma once
// Ties the tape echo's free delay time to its note value, groove and delay
// tempo (delay ms = Groove x 4800 / (tempo x Note)), switches between free
// and tempo-synced operation, keeps the delay between 10 and 4999.9 ms, and
// follows the host tempo while synced.

#include "plugin-framework/dependency.h"

// What the dependency needs of the shell that owns it.
class CDelayTimeOwner {
public:
    virtual ~CDelayTimeOwner() = default;
    // The delay the DSP should play changed.
    virtual void DelayValuesChanged() = 0;
    // A Note, Groove or Delay Tempo step was held to keep the delay in range.
    virtual void DelayStepLimited() = 0;
    // The host tempo moved a synced delay: the DSP needs the new values.
    virtual void DelayRetimed() = 0;
};

class CDelayTimeDependency : public CDEPDependency {
public:
    enum Index : long { kSync = 7, kNote = 8, kGroove = 9, kDelayTempo = 16, kDelayTime = 23 };
    static constexpr float kShortestMs = 10.0f;
    static constexpr float kLongestMs = 4999.9f;

    // The five controllers must exist (GSysMemoryException otherwise).
    CDelayTimeDependency(CPlugInShell* shell, CDelayTimeOwner* owner);

    long BeforeChange(long index, long step, long reason) override;
    void AfterChange(long index, long step, long reason) override;

    // The host tempo changed; only a synced delay follows it.
    void SetBPM(float bpm);
    // Brings the dependency's state in line with the Sync controller, as
    // after a setting was read.
    void ReapplySyncState();

    bool IsSynced() const { return synced_; }
    float GetDelayMs() const { return delayMs_; }

private:
    float Tempo() const;
    void ComputeDelay();
    void PushDelay();
    void Refit();
    long BoundStep(CCTRLController* controller, long step, float lowValue, float highValue);
    void SwitchSync(bool on, long reason);

    CDelayTimeOwner* owner_;
    CCTRLController* delayTime_;
    CCTRLController* note_;
    CCTRLController* groove_;
    CCTRLController* delayTempo_;
    CCTRLController* sync_;
    float delayMs_ = 200.0f;
    float savedFreeMs_ = 0.0f;
    bool synced_ = false;
};
