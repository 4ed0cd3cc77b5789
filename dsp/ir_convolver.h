#pragma once
// Time-domain convolution of up to eight input channels with impulse
// responses (direct-form FIR over one ring per input). Each response is
// shaped before use (trimmed around a reference tap, faded at its ends,
// mixed with a dry impulse), its loudness normalised by an FFT measurement,
// and a new response replaces the old one through a short crossfade. A
// second FFT path multiplies a display curve by the response's magnitude.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/fft_setup.h"
#include "dsp/lin_int.h"

class CIRConvolver : public CDSPModule {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr long kCacheSize = 512;

    struct TResponse {
        float* data = nullptr;
        int32_t length = 0;
        int32_t offset = 0;
        bool flag = false;
    };
    // source, pending (flag: needs preparing), active (flag: swap at the
    // end of the crossfade), display (flag: stale).
    struct TPath {
        TResponse source, pending, active, display;
    };

    CIRConvolver(CProcData* procData, long layout, long inputs, long outputs, long maxLength);
    ~CIRConvolver() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    virtual void SetNormalization(long mode) { normalisation_ = mode; }
    virtual void SetNormalizationBand(float lowHz, float highHz);
    virtual void SetNormalizationWidth(float semitones) { smoothingWidth_ = semitones; }
    virtual void SetCrossfadeLength(long samples) { crossfadeLength_ = static_cast<int32_t>(samples); }
    virtual void SetUpdateInterval(long samples) { updateInterval_ = static_cast<int32_t>(samples); }
    virtual void SetResponse(long input, long output, long count, long offset, const float* data, float gain);
    virtual void SetLength(float fraction);
    virtual void SetFade(float fraction);
    virtual void SetMix(float wet);
    virtual void ApplyResponse(const float* in, float* out, const float* frequencies, long count);
    virtual void PrepareResponse(const TResponse* source, TResponse* target, CFFTSetup* fft,
                                 DSPSplitComplex* split, float* work);

    long Capacity() const { return capacity_; }
    long PathCount() const { return pathCount_; }
    const TPath& Path(long index) const { return paths_[index]; }
    long CrossfadeRemaining() const { return crossfadeRemaining_; }
    // Test switch: run the plain loops even where the vector kernel could.
    void ForcePlainLoops(bool on) { plainOnly_ = on; }

private:
    struct Route {
        int32_t output, input, path;
    };
    void TakeNewResponses(long frames);
    void SwapMarkedPaths();
    long BuildRoutes(Route* routes) const;
    float NormalisationGain(const TResponse& t, long order, CFFTSetup* fft, DSPSplitComplex* split,
                            float* work) const;
    float Filter(const float* ring, const TPath& path, bool blend, float x, bool vector) const;

    float* inputs_[kMaxChannels];
    float* outputs_[kMaxChannels];
    std::unique_ptr<float[]> rings_[kMaxChannels];
    std::unique_ptr<TPath[]> paths_;
    std::unique_ptr<std::unique_ptr<float[]>[]> storage_;  // four arrays per path
    int32_t layout_;
    int32_t outputCount_;
    int32_t inputCount_;
    int32_t pathCount_;
    int32_t capacity_;
    int32_t allocLength_;
    int32_t ringOrder_;
    int32_t ringLength_;
    int32_t ringMask_;
    int32_t writePosition_ = 0;
    bool takeAtOnce_ = true;
    bool reprepareAll_ = true;
    bool displayStale_ = true;
    int32_t updateInterval_;
    int32_t holdOff_ = 0;
    long normalisation_ = 1;
    float bandLow_ = 200.0f;
    float bandHigh_ = 5000.0f;
    float smoothingWidth_ = 4.0f;
    float lengthFraction_ = 1.0f;
    float fadeFraction_ = 0.1f;
    float mix_ = 1.0f;
    CLinInt ramp_;
    int32_t crossfadeLength_;
    int32_t crossfadeRemaining_ = 0;
    std::unique_ptr<CFFTSetup> prepFft_;
    std::unique_ptr<float[]> prepSplitMemory_;
    DSPSplitComplex prepSplit_;
    std::unique_ptr<float[]> prepWork_;
    std::unique_ptr<CFFTSetup> displayFft_;
    std::unique_ptr<float[]> displaySplitMemory_;
    DSPSplitComplex displaySplit_;
    std::unique_ptr<float[]> displayWork_;
    std::unique_ptr<float[]> cache_;
    long cachedCount_ = -1;
    bool plainOnly_ = false;
};
