#pragma once
// The scanner vibrato's DSP object: a scanner core per channel (one or two
// outputs). The right channel's LFO either follows the left one at a fixed
// phase offset, set again at the start of every block, or runs freely. The
// shell's settings arrive whole and are applied at the next block.

#include <cstdint>
#include <memory>

#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"
#include "plugins/modulation-pitch/organ_vibrato_core.h"

class CProcData;

struct TScannerSettings {
    float mode = 6.0f;          // C0, V1, C1, V2, C2, V3, C3 = 0 .. 6
    float intensity = 0.0f;     // -1 .. 1
    float rateLeft = 6.86f;     // Hz
    float rateRight = 6.86f;    // Hz
    float phaseOffset = -1.0f;  // cycles; below 0 the right LFO runs freely
    bool operator==(const TScannerSettings&) const = default;
};

class COrganVibratoDSP : public CDSPObject {
public:
    static constexpr long kLargestBlock = 8192;

    // GSysMemoryException for more inputs than outputs or more than two outputs.
    COrganVibratoDSP(float sampleRate, long inputs, long outputs, long maxBlock);
    ~COrganVibratoDSP() override;

    void SetSettings(const TScannerSettings& settings);
    long Reset();
    long ProcessList(TBufferList& list) override;

    const COrganVibratoCore& Core(int i) const { return i == 0 ? *left_ : *right_; }

private:
    void Apply(const TScannerSettings& s);

    std::unique_ptr<CProcData> context_;
    std::unique_ptr<COrganVibratoCore> left_, right_;
    long inputs_;
    long outputs_;
    long blockLimit_;
    std::vector<float> clean_;  // inputs x block limit
    CTripleBuffer<TScannerSettings> shared_;
    TScannerSettings applied_;
    bool anyApplied_ = false;
};
