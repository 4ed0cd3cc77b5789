#pragma once
// The spring reverb of the amp simulations: the channels summed to mono,
// convolved with one of three built-in spring responses and mixed back onto
// each channel with a dry and a wet level. Above 40 kHz the convolution runs
// at half the rate (a quarter above 80 kHz), and it is split into a
// short-partition head and a long-partition tail, so the latency stays at
// one short partition.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/dsp_module.h"

class CProcData;
class CConvolver;
class CMixer;
class CRingDelay;
class CResampler;
class CUpSampler;

class CSpringReverb : public CDSPModule {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr long kHeadOrder = 8;
    static constexpr long kTailOrder = 12;

    // The built-in responses at one convolution rate.
    struct ResponseSet {
        float rate = 0.0f;
        int32_t length[3] = {};
        int32_t offset[3] = {};
        std::vector<float> samples[3];
    };

    CSpringReverb(CProcData* context, long channels);
    ~CSpringReverb() override;

    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long channel, float* buffer) override;
    float* SetControlInput(long, float* buffer) override { return buffer; }
    void Update() override;
    void Reset() override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    void SetSpring(unsigned long index);
    void SetDryLevel(float level);
    void SetWetLevel(float level);

    long RateDivisor() const { return divisor_; }
    float ConvolutionRate() const { return convolutionRate_; }
    long Spring() const { return spring_; }
    long SplitPoint() const { return split_; }
    const ResponseSet& Responses() const { return *responses_; }
    static long InstanceCount() { return instances_.load(); }
    // Converts the three built-in responses from their recorded rate.
    static std::unique_ptr<ResponseSet> MakeResponses(float rate);

private:
    void LoadResponses();
    void RouteSlots();

    std::unique_ptr<CProcData> reduced_;
    std::unique_ptr<CResampler> down_;
    std::unique_ptr<CUpSampler> up_;
    std::unique_ptr<CRingDelay> delay_;
    std::unique_ptr<CConvolver> head_;
    std::unique_ptr<CConvolver> tail_;
    bool reducedRate_ = false;
    int32_t divisor_ = 1;
    int32_t channels_;
    float convolutionRate_;
    float* inputs_[kMaxChannels];
    float* outputs_[kMaxChannels];
    float dry_ = 1.0f;
    float wet_ = 0.5f;
    std::unique_ptr<float[]> wetSum_, mono_, reducedBuffer_;
    std::unique_ptr<CMixer> downmix_;
    std::unique_ptr<CMixer> outputMixer_;
    bool ready_ = false;
    long spring_ = 0;
    long split_ = 0;
    std::unique_ptr<ResponseSet> ownResponses_;
    const ResponseSet* responses_ = nullptr;

    static std::atomic<long> instances_;
};
