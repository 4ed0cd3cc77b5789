#include "dsp/biquad_processor.h"

#include <algorithm>
#include <bit>
#include <cstring>

CBiquadProcessor::CBiquadProcessor(float sampleRate, long channels, long maxBlock, long bands)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), channels, channels, nullptr, maxBlock),
      context_(std::make_unique<CProcData>(maxBlock)),
      channels_(channels) {
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(0.0004f);
    chain_ = std::make_unique<CBiquadChain>(channels, bands, context_.get(), true, false);
    chain_->Update();
}

// The chain goes before its context.
CBiquadProcessor::~CBiquadProcessor() { chain_.reset(); }

long CBiquadProcessor::ProcessList(TBufferList& list) {
    const long frames = list.frameCount > 0 ? list.frameCount : 0;
    context_->BeginBlock(frames, list.blockPosition);
    // Hosts that do not split their blocks may hand more frames than a module
    // takes at once: run the chain over chunks of at most kMaxBlock frames.
    long done = 0;
    do {
        const long chunk = std::min(frames - done, CDSPModule::kMaxBlock);
        context_->SetBlockLength(chunk);
        for (long i = 0; i < channels_; ++i) {
            float* in = list.inputs && list.inputs[i] ? list.inputs[i] + done : nullptr;
            float* out = list.outputs && list.outputs[i] ? list.outputs[i] + done : nullptr;
            chain_->SetInput(i, in);
            chain_->SetOutput(i, out);
        }
        chain_->Process();
        done += chunk;
    } while (done < frames);
    context_->SetBlockLength(frames);
    return 0;
}
