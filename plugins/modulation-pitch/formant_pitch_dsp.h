#pragma once
// The voice transformer: the grain engine transposes the high-passed voice
// and shifts its formants independently, can replace the sung melody by a
// monotone or a partly followed pitch (robotize), glides between pitches, and
// mixes the result with the dry voice delayed by the engine's latency, so
// that a mix of 0 % is the high-passed input DryDelay() samples late.
//
// SetParameter stores plain values that the next block reads; the owner
// calls it between blocks. The nearest-note result is published after each
// block, so GetData may be asked from any thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/biquad_chain.h"
#include "dsp/crossfade_modules.h"
#include "dsp/param_smoother.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"
#include "plugins/modulation-pitch/pitch_grain_analyzer.h"
#include "plugins/modulation-pitch/pitch_grain_synthesizer.h"

class CFormantPitchDSP : public CDSPObject, public CProcData {
public:
    enum Parameter : unsigned long {
        kTransposition = 1,   // semitones
        kFormantShift = 2,    // semitones
        kMix = 3,             // percent
        kRobotize = 4,        // 0/1
        kPitchBase = 5,       // semitones from A3
        kPitchTracking = 6,   // percent
        kGlide = 7,           // ms
        kGrainSize = 8,       // ms, 0 follows the pitch
        kFormantMode = 9,     // 1 resamples unvoiced grains too
    };
    enum Request : long { kNearestNote = 1 };

    // Equal input and output counts of one or two channels, a maximum block
    // of 1..8192 frames and a usable rate; GSysMemoryException otherwise.
    CFormantPitchDSP(float sampleRate, long inputChannels, long outputChannels, CPlugInShell* shell, long maxBlock);
    ~CFormantPitchDSP() override;

    long SetParameter(unsigned long index, float value);
    long Reset();

    // Request 1, index 0, size of at least three words: octave (0..6 or -1),
    // pitch class (0..11 or -1) and deviation in cents of the latest
    // analysis, in this object's own answer area. Anything else: null.
    const void* GetData(long id, long size, long index, bool swap) override;

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;
    using CDSPObject::ProcessStereo;
    long ProcessMono(const float* in, float* out, long frames);
    long ProcessStereo(const float* inL, const float* inR, float* outL, float* outR, long frames);

    // Samples by which the dry path is delayed: the engine's latency.
    long DryDelay() const { return dryDelayLength_; }
    const CPitchGrainAnalyzer& Analyzer() const { return *analyzer_; }
    const CPitchGrainSynthesizer& Synthesizer() const { return *synthesizer_; }
    // The pitch rendered in each control step of the last block (cycles per
    // sample) and the analysis status of each step.
    const float* RenderedPitch() const { return pitch_.get(); }
    const float* AnalysisStatus() const { return status_.get(); }

private:
    void BeginOwnBlock(long frames);
    void FilterAndDelay(long channel, const float* in, float* out, long frames);
    void AdvanceDryPosition(long frames);
    void UpdatePitchControl();
    void MapPitch(long steps);
    void Glide(long steps);
    void Mix(long channel, float* out);
    void PublishResult();

    long channels_;
    std::unique_ptr<CPitchGrainAnalyzer> analyzer_;
    std::unique_ptr<CPitchGrainSynthesizer> synthesizer_;
    std::unique_ptr<CBiquadChain> highPass_[2];
    std::unique_ptr<CParamSmoother> formantSmoother_, mixSmoother_;
    std::unique_ptr<CTriInputModule> crossfaders_[2];
    std::unique_ptr<float[]> delayedDry_[2];
    std::unique_ptr<float[]> dryRing_[2];
    std::unique_ptr<float[]> pitch_, formant_, mix_, status_;

    float pitchRatio_ = 0.0f;
    float robotTarget_ = 0.0f;
    float pitchBase_ = 0.0f;
    float trackingExponent_ = 0.0f;
    float glideState_ = 0.0f;
    float glideCoefficient_ = 1.0f;  // glide off until the owner sets one
    // Frames since the last Reset: the building blocks' block start.
    int64_t runningTotal_ = 0;
    int32_t dryDelayLength_ = 0;
    int32_t dryPosition_ = 0;
    bool robotize_ = true;

    std::atomic<int32_t> result_[3];
    int32_t answer_[3] = {};
};
