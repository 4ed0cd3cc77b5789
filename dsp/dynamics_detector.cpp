#include "dsp/dynamics_detector.h"

#include <algorithm>

long CCompressorBase::SetModelParameter(long, float) { return 0; }
long CCompressorBase::ComputeGains(float*, const float*, long) { return 0; }

CDynamicsDetector::CDynamicsDetector(float sampleRate, long channels, long maxBlock)
    : CDSPObject(static_cast<long>(sampleRate), channels, channels, nullptr, maxBlock),
      channels_(static_cast<int32_t>(std::max(1L, channels))) {
    for (auto& slot : slots_) {
        slot = std::make_unique<CCompressorBase*[]>(channels_);
        std::fill_n(slot.get(), channels_, nullptr);
    }
    current_ = std::make_unique<int32_t[]>(channels_);
    previous_ = std::make_unique<int32_t[]>(channels_);
    linkMemory_ = std::make_unique<uint8_t[]>(static_cast<size_t>(channels_) * channels_);
    links_ = std::make_unique<uint8_t*[]>(channels_);
    for (int32_t c = 0; c < channels_; ++c) links_[c] = linkMemory_.get() + static_cast<size_t>(c) * channels_;
}

CDynamicsDetector::~CDynamicsDetector() = default;

long CDynamicsDetector::SetChannelModel(long channel, long model) {
    if (channel >= channels_) channel = channels_ - 1;
    const long first = channel == -1 ? 0 : channel;
    const long last = channel == -1 ? channels_ - 1 : channel;
    for (long c = first; c <= last; ++c) {
        previous_[c] = current_[c];
        current_[c] = static_cast<int32_t>(model);
    }
    modelChanged_.store(true);
    return 0;
}

void CDynamicsDetector::ClearChannelLinks() {
    std::fill_n(linkMemory_.get(), static_cast<size_t>(channels_) * channels_, uint8_t{0});
}

void CDynamicsDetector::BeginBlock() {
    if (!modelChanged_.exchange(false)) return;
    for (int32_t c = 0; c < channels_; ++c) {
        CCompressorBase* from = slots_[previous_[c]][c];
        CCompressorBase* to = slots_[current_[c]][c];
        if (from && to && from != to) to->TakeHandOverState(from->GetHandOverState());
    }
}
