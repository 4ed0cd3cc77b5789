#pragma once
// The synthesis half of the pitch-synchronous grain engine: synthesis marks
// spaced at the target pitch (cycles per sample, one value per control step)
// each fetch the analysed grain nearest in time, resample it by the formant
// factor, align it to the mark's sub-sample position and add it into a
// per-channel output ring. The output follows the input by
// placement pad + 2 + N - (N - hop) / 2 samples of the analyser's frame N.

#include <cstdint>
#include <memory>

#include "dsp/note_frequency_module.h"
#include "plugins/modulation-pitch/pitch_grain_analyzer.h"

class CPitchGrainSynthesizer : public CNoteFrequencyModule {
public:
    enum ControlInput : long { kModulationInput = 0, kFormantInput = 1, kDelayOffsetInput = 2, kStatusInput = 3 };

    // The analyser must outlive the synthesizer.
    CPitchGrainSynthesizer(CProcData* context, CPitchGrainAnalyzer* analyzer);
    ~CPitchGrainSynthesizer() override;

    // Channel index; null selects the scratch buffer.
    float* SetOutput(long index, float* buffer) override;
    float* SetControlInput(long index, float* buffer) override;
    // Allocates from the analyser's frame and hop, which must be settled
    // first; throws GSysMemoryException for a rate it cannot hold.
    void Update() override;
    void Reset() override;
    void Process() override;

    long RingLength() const { return ringLength_; }
    long MaxGrainLength() const { return maxGrainLength_; }
    long AnalysisDelay() const { return analysisDelay_; }
    long PlacementPad() const { return placementPad_; }
    // Input to output delay of an unchanged voice, in samples.
    long Latency() const { return placementPad_ + 2 - analysisDelay_; }
    bool IsReady() const { return ready_; }

    bool keepUnvoicedFormants = true;
    float formantOffset = 0.0f;

private:
    void RenderStep(long k, long from, long to);
    void RenderGrain(long j, long delayOffset, double fraction, float formant);
    // The grain of one channel into work buffer 1 or 2, shifted by q;
    // returns the buffer.
    float* ShapeGrain(const float* grain, long length, long resampledLength, double factor, double q);
    void CopyOutRing(long channel, long frames);

    CPitchGrainAnalyzer* analyzer_;
    long channels_;
    std::unique_ptr<float*[]> outputs_;
    std::unique_ptr<std::unique_ptr<float[]>[]> rings_;
    std::unique_ptr<float[]> work1_, work2_;
    std::unique_ptr<float[]> pitchHistory_, statusHistory_;
    float* formant_;
    float* delayOffset_;
    float* status_;
    long historyLength_ = 0;
    long historyIndex_ = 0;
    long ringLength_ = 0;
    long maxGrainLength_ = 0;
    long analysisDelay_ = 0;
    long placementPad_ = 0;
    float unvoicedRate_ = 0.0f;
    float phase_ = 0.0f;
    bool unvoicedStretch_ = false;
    bool ready_ = false;
};
