#pragma once
// Sums C mono channels into N outputs (1 to 8), each channel with its own
// ramped gain, pan and spread: one output sums, two outputs pan with a
// quadratic law, more outputs place each channel on a circle of speakers
// through a surround panner. A ramped master gain, a fade-out and an
// accumulate factor act on the whole mix.

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/dsp_module.h"
#include "dsp/lin_int.h"
#include "dsp/surround_panner.h"

class CMixer : public CDSPModule {
public:
    enum ChannelState : long { kSilent = 0, kRamping = 1, kSteady = 2 };

    struct tChannelData {
        tChannelData();
        long rampBlocksLeft = 0;
        bool enabled = true;
        long state = kSteady;
        bool enableChanged = false;
        float* input = nullptr;
        float* gainControl = nullptr;
        float gain = 1.0f;
        CLinInt gainRamp;
        bool gainChanged = false;
        float gainControlDepth = 1.0f;
        float gainControlOffset = 1.0f;
        float* panControl = nullptr;
        float pan = 0.0f;
        CLinIntWrap panRamp;
        bool panChanged = false;
        float panOffset = 0.0f;
        float panOffsetDepth = 0.0f;
        float* spreadControl = nullptr;
        float spread = 0.0f;
        CLinInt spreadRamp;
        bool spreadChanged = false;
        float lastAngle = 0.0f;
        float lastSpread = -1.0f;
        std::vector<CLinInt> outputRamps;
        std::vector<float> speakerGains;
        bool lfeOnly = false;
    };

    // Throws GSysMemoryException for fewer than 1 channel or outputs outside
    // 1 .. 8. speakerAngles (N degrees) is read only for more than 2 outputs.
    CMixer(CProcData* context, long channels, long outputs, const float* speakerAngles);
    ~CMixer() override;

    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long output, float* buffer) override;
    float* SetControlInput(long, float* buffer) override { return buffer; }
    void Reset() override;
    void Trigger() override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    // kind 0: gain, 1: pan, 2: spread control (one value per control block).
    virtual void SetChannelControlInput(long channel, long kind, float* buffer);
    virtual void SetGain(long channel, float gain);
    virtual void SetGainDb(long channel, float dB, bool invert);
    virtual void SetGainControlOffset(long channel, float value);
    virtual void SetGainControlDepth(long channel, float value);
    virtual void SetPan(long channel, float pan);
    virtual void SetPanOffsetDepth(long channel, float depth);
    virtual void SetPanOffset(float offset);
    virtual void SetFullLevel(bool on);
    virtual void SetAngleRange(float degrees);
    virtual void SetSpread(long channel, float spread);
    virtual void SetMasterGain(float gain);
    virtual void SetMasterGainDb(float dB);
    virtual void SetAccumulate(float factor);
    virtual void SetPanOffsetControl(float value);
    virtual bool IsActive() const;
    virtual void FadeOut(long controlBlocks);
    virtual void Restart();
    virtual void EnableChannel(long channel, bool on);

    void SetRampTime(float ms);
    void SetRampLength(long samples);
    void SetActiveSpeakers(unsigned long mask);
    void SetCenterActive(bool on);
    void SetLFELevel(float level);
    void SetChannelLFE(long channel, bool on);
    void SetCenterLevel(float level);
    void SetFrontWidth(float width);
    void SetRearWidth(float width);
    void SetDepthScale(float scale);

    long GetRampLength() const { return rampLength_; }
    const tChannelData& GetChannel(long channel) const { return channels_[channel]; }

private:
    bool ValidChannel(long channel) const { return channel >= 0 && channel < channelCount_; }
    void UpdateRouting();
    void SetTargetsForBlock(tChannelData& ch, long k, long stride, long index, float v, bool firstBlock,
                            bool panner);
    bool MixSteadyVector(long frames);
    void StartChannelRamps(long R, float reciprocal, long& activeCount, long& rampingCount);
    void MixPlain(long index, long stride, long L, long cb, long nb, float accumulate, long rampingCount);
    void MixSteadyGroup(tChannelData* const* group, int size, long frames, float a, bool keep);

    std::vector<std::unique_ptr<float[]>> privateOutputs_;
    std::vector<tChannelData> channels_;
    std::unique_ptr<CSurroundPanner> panner_;
    float angleRange_ = 90.0f;
    bool pannerChanged_ = true;
    std::vector<float*> outputs_;
    std::vector<float*> workOutputs_;
    CLinInt masterRamp_;
    std::vector<float> masterGains_;
    float masterGain_ = 1.0f;
    float levelCompensation_ = 1.0f;
    float panOffset_ = 0.0f;
    long channelCount_;
    long outputCount_;
    bool jump_ = true;
    bool fadingOut_ = false;
    long fadeCounter_ = -1;
    float accumulate_ = 0.0f;
    long rampLength_ = 0;
    bool anyActive_ = true;
    bool anyEnabled_ = true;
    bool inPlace_ = false;
    std::vector<uint8_t> activeThisBlock_;
    std::vector<tChannelData*> steadyList_;  // the vector kernels' work list
    std::vector<uint8_t> enableChangedThisBlock_;
};
