#include "dsp/level_meter_dsp.h"

#include <algorithm>

#include "toolkit/foundation/exceptions.h"

namespace {

// The control rate of the cores' context; the cores measure per block and
// use no control steps, but the context wants one.
constexpr float kControlIntervalSeconds = 0.0004f;

}  // namespace

CLevelMeterDSP::CLevelMeterDSP(float sampleRate, long channels, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, maxBlock), channels_(channels) {
    if (channels < 1 || channels > kMaxChannels) GCheckAlloc(nullptr);
    context_ = std::make_unique<CProcData>(GetMaxBlock());
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(kControlIntervalSeconds);
    for (long c = 0; c < channels; ++c) meters_[c] = std::make_unique<CLevelMeterCore>(context_.get(), channels);
}

CLevelMeterDSP::~CLevelMeterDSP() = default;

CLevelMeterCore* CLevelMeterDSP::Meter(long index) const {
    return index >= 0 && index < channels_ ? meters_[index].get() : nullptr;
}

template <typename Action>
void CLevelMeterDSP::OnChannels(long index, Action action) {
    if (index == -1) {
        for (long c = 0; c < channels_; ++c) action(*meters_[c]);
    } else if (CLevelMeterCore* meter = Meter(index)) {
        action(*meter);
    }
}

long CLevelMeterDSP::ProcessList(TBufferList& list) {
    const long frames = list.frameCount;
    newData_.store(true, std::memory_order_release);
    context_->BeginBlock(frames, list.blockPosition);
    // Each core measures its own channel in slot 0.
    for (long c = 0; c < channels_; ++c) meters_[c]->SetInput(0, list.inputs ? list.inputs[c] : nullptr);
    CLevelMeterCore* cores[kMaxChannels];
    for (long c = 0; c < channels_; ++c) cores[c] = meters_[c].get();
    for (long c = 0; c < channels_; c += 4) CLevelMeterCore::ProcessSideBySide(cores + c, std::min(4L, channels_ - c));
    BypassCopy(list, -1);
    return frames;
}

void CLevelMeterDSP::ResetAll() {
    for (long c = 0; c < channels_; ++c) meters_[c]->Reset();
    newData_.store(true, std::memory_order_release);
}

void CLevelMeterDSP::ResetLevels() {
    for (long c = 0; c < channels_; ++c) meters_[c]->ResetLevels();
    newData_.store(true, std::memory_order_release);
}

void CLevelMeterDSP::SetIntegration(long type, float attackMs, float releaseMs) {
    for (long c = 0; c < channels_; ++c) meters_[c]->SetIntegration(type, attackMs, releaseMs);
}

void CLevelMeterDSP::ResetHold(long index) {
    OnChannels(index, [](CLevelMeterCore& meter) { meter.ResetHold(); });
}

void CLevelMeterDSP::ClearMaximum(long index) {
    OnChannels(index, [](CLevelMeterCore& meter) { meter.ClearMaximum(); });
}

float CLevelMeterDSP::GetMaximumHeadroom(long index) {
    CLevelMeterCore* meter = Meter(index);
    return meter ? meter->GetMaximumHeadroom() : 0.0f;
}

float CLevelMeterDSP::GetLevel(long index) {
    CLevelMeterCore* meter = Meter(index);
    return meter ? meter->GetLevel() : 0.0f;
}

float CLevelMeterDSP::GetPeak(long index) {
    CLevelMeterCore* meter = Meter(index);
    return meter ? meter->GetPeak() : 0.0f;
}

float CLevelMeterDSP::PeekPeak(long index) {
    CLevelMeterCore* meter = Meter(index);
    return meter ? meter->PeekPeak() : 0.0f;
}

float CLevelMeterDSP::GetHold(long index) {
    CLevelMeterCore* meter = Meter(index);
    return meter ? meter->GetHold() : 0.0f;
}

float CLevelMeterDSP::PeekHold(long index) {
    CLevelMeterCore* meter = Meter(index);
    return meter ? meter->PeekHold() : 0.0f;
}

const void* CLevelMeterDSP::GetData(long request, long, long index, bool swap) {
    switch (request) {
        case kPeak: answer_.asFloat = GetPeak(index); break;
        case kHold: answer_.asFloat = GetHold(index); break;
        case kLevel: answer_.asFloat = GetLevel(index); break;
        case kMaximumHeadroom: answer_.asFloat = GetMaximumHeadroom(index); break;
        case kTakeNewData: answer_.asLong = newData_.exchange(true, std::memory_order_acq_rel) ? 1 : 0; break;
        case kNewData: answer_.asLong = HasNewData() ? 1 : 0; break;
        case kClearNewData:
            newData_.store(false, std::memory_order_release);
            answer_.asLong = 0;
            break;
        // Commands: the cell keeps its previous answer and is never reversed.
        case kClearMaximum: ClearMaximum(index); return &answer_;
        case kRestartHold: ResetHold(index); return &answer_;
        case kSecondsSinceBlock: answer_.asFloat = GetSecondsSinceTimeStamp(); break;
        case kResetLevels: ResetLevels(); break;
        default: return nullptr;
    }
    answer_.SwapIf(swap);
    return &answer_;
}
