#include "dsp/allpass_modulator.h"

#include "dsp/biquad_chain.h"
#include "dsp/lfo.h"
#include "dsp/mixer.h"

std::atomic<long> CAllpassModulator::instancesCreated_{0};

CAllpassModulator::CAllpassModulator(CProcData* context, long channels)
    : CDSPModule(context), channels_(static_cast<int32_t>(channels > 2 ? 2 : channels)) {
    for (int c = 0; c < 2; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    ++instancesCreated_;
}

CAllpassModulator::~CAllpassModulator() = default;
