#pragma once
// A reverb with a room model. Early reflections come from a tap model of a
// room: the room shape (3..7) selects a table of reflection distances (and,
// in stereo, directions) that the room size, the speed of sound and the
// stereo base turn into up to 11 taps per channel with inverse-square
// gains, read from a pre-delayed copy of the input. The tail feeds the sum
// of the inputs, delayed further by the initial delay, into two banks of up
// to seven parallel combs (a low-band bank with its own decay and the main
// bank); a crossover joins the main bank's high band with the low band at an
// adjustable level, and four all-passes per output channel diffuse the
// result. A fade state lets the owning shell mute the reverb around a
// structural change.

#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CFilterModule;
class CReverbDelayModule;

class CRoomShapeReverbDSP : public CDSPObject, public CProcData {
public:
    static constexpr uint16_t kClamped = 1005;
    static constexpr float kSpeedOfSound = 344.0f;  // metres per second
    static constexpr int kMaxTaps = 11;
    static constexpr int kCombs = 7;
    static constexpr int kAllPasses = 4;
    enum FadeState : int32_t { kFadeNone = 0, kFadeOut = 1, kFadeMuted = 2, kFadeIn = 3 };

    struct Parameters {
        float dry = 100.0f;          // %
        float wet = 0.0f;            // %
        float preDelayMs = 0.0f;
        float initialDelayMs = 0.0f;
        float roomSize = 10.0f;      // m
        float reverbTime = 2.0f;     // s
        float density = 50.0f;       // %
        float lowRatio = 100.0f;     // % of the reverb time for the low band
        float crossoverHz = 400.0f;
        float lowLevelDb = 0.0f;
        float balance = 50.0f;       // % of reverb against early reflections
        float highCutHz = 6000.0f;
        float spread = 100.0f;       // %
        int roomShape = 5;
        float stereoBase = 0.0f;     // m
        float diffusion = 100.0f;    // %
    };

    // Throws GSysMemoryException on bad channel counts, a maximum block
    // above 8192 frames or no memory.
    CRoomShapeReverbDSP(float sampleRate, long inputs, long outputs, long maxBlock);
    ~CRoomShapeReverbDSP() override;

    // Out-of-range values are clamped; answers kClamped then, else 0.
    uint16_t SetParameters(const Parameters& parameters);
    void Reset();
    int32_t GetTailLength() const { return tailLength_; }

    // Read and written by the owning shell between blocks.
    int32_t GetFadeState() const { return fadeState_; }
    void SetFadeState(int32_t state) { fadeState_ = state; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    // Read-outs for tests and the editor.
    int GetTapCount() const { return tapCount_; }
    int32_t GetTapDelay(int channel, int tap) const { return tapDelay_[channel][tap]; }
    float GetTapGain(int channel, int tap) const { return tapGain_[channel][tap]; }
    int32_t GetPreDelay() const { return preDelay_; }
    int32_t GetInitialDelay() const { return initialDelay_; }
    int GetActiveCombs() const { return activeCombs_; }
    const CReverbDelayModule& GetComb(int bank, int k) const { return *combs_[bank][k]; }
    const CReverbDelayModule& GetAllPass(int chain, int j) const { return *allPasses_[chain][j]; }

private:
    void SetTaps(const Parameters& p);
    void BeginBlock(long frames);
    void EarlyReflections(const float* filtered, float* reflections, float* line, int channel, long frames);
    void FeedShortLine(long frames, bool stereo);
    void RunTail(bool stereo);
    void ApplyWetFade(long frames, bool stereo);
    void ApplyInputFade(long frames);

    long outputs_;
    uint32_t t_ = 0;
    std::unique_ptr<float[]> lineMemory_;
    float* inputLines_[2] = {nullptr, nullptr};
    float* shortLine_ = nullptr;
    int32_t inputLineLength_ = 1;
    int32_t shortLineLength_ = 1;
    size_t lineFloats_ = 0;
    std::unique_ptr<float[]> scratch_[7];
    std::unique_ptr<CFilterModule> inputFilters_[2];
    std::unique_ptr<CReverbDelayModule> combs_[2][kCombs];
    std::unique_ptr<CFilterModule> crossoverLowPass_;
    std::unique_ptr<CFilterModule> crossoverHighPass_;
    std::unique_ptr<CReverbDelayModule> allPasses_[2][kAllPasses];
    int32_t preDelay_ = 1;
    int32_t initialDelay_ = 1;
    float balance_ = 0.5f;
    float wetTarget_ = 0.0f;
    float dryTarget_ = 1.0f;
    float wet_ = 0.0f;
    float dry_ = 1.0f;
    float gainGlide_ = 0.0f;
    int tapCount_ = 0;
    int32_t tapDelay_[2][kMaxTaps] = {};
    float tapGain_[2][kMaxTaps] = {};
    int activeCombs_ = 1;
    bool lowLevelOff_ = false;
    bool lowRatioNeutral_ = true;
    bool noEarlyReflections_ = false;
    bool noTail_ = false;
    int32_t tailLength_ = 0;
    int32_t fadeState_ = kFadeNone;
};
