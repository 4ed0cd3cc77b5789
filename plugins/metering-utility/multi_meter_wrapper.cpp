#include "plugins/metering-utility/multi_meter_wrapper.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "toolkit/foundation/exceptions.h"

CMultiMeterWrapper::CMultiMeterWrapper(float sampleRate, long channels, long pairs, bool secondGonio)
    : analyzer_(std::make_unique<CBandAnalyzerDSP>(sampleRate, channels, kMaxBlock, kBands)),
      gonio1_(std::make_unique<CGonioMeterDSP>(sampleRate, channels, kMaxBlock, kGonioCapacity)),
      gonio2_(secondGonio ? std::make_unique<CGonioMeterDSP>(sampleRate, channels, kMaxBlock, kGonioCapacity)
                          : nullptr),
      correlation_(std::make_unique<CCorrelationDSP>(sampleRate, channels, pairs, kMaxBlock)),
      levels_(std::make_unique<CLevelMeterDSP>(sampleRate, channels, kMaxBlock)),
      swapped_(GCheckAlloc(new (std::nothrow) uint32_t[2 * kGonioCapacity]())) {
    gonio1_->SetThreshold(kGonioThreshold);
    if (gonio2_) gonio2_->SetThreshold(kGonioThreshold);
    stampUs_.store(NowMicroseconds());
}

CMultiMeterWrapper::~CMultiMeterWrapper() = default;

int64_t CMultiMeterWrapper::NowMicroseconds() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CGonioMeterDSP& CMultiMeterWrapper::GonioFor(long index) { return index != 0 && gonio2_ ? *gonio2_ : *gonio1_; }

const void* CMultiMeterWrapper::Answer(TExchangeWord word, bool swap) {
    word_ = word;
    word_.SwapIf(swap);
    return &word_;
}

// The points go into the goniometer's own buffer; a swapped answer is a
// copy, so that the goniometer's buffer stays in this machine's order.
const void* CMultiMeterWrapper::GonioPoints(long size, long index, bool swap) {
    CGonioMeterDSP& gonio = GonioFor(index);
    const long points = std::clamp(size / 8, 0L, gonio.GetCapacity());
    const float* buffer = gonio.FillExchangeBuffer(points);
    if (!swap) return buffer;
    const long words = 2 * points;
    std::memcpy(swapped_.get(), buffer, static_cast<size_t>(words) * sizeof(float));
    for (long k = 0; k < words; ++k) swapped_[k] = __builtin_bswap32(swapped_[k]);
    return swapped_.get();
}

// Requests that change state; their answer is the word as it was.
bool CMultiMeterWrapper::ControlRequest(long id, long index) {
    switch (id) {
        case kStampTime: stampUs_.store(NowMicroseconds(), std::memory_order_relaxed); return true;
        case kResetLevels:
            levels_->ResetLevels();
            correlation_->Clear();
            analyzer_->ResetLevels();
            freshData_.store(true, std::memory_order_relaxed);
            return true;
        case kResetHolds:
            correlation_->ResetHolds();
            levels_->ResetHold(-1);
            analyzer_->ResetHolds();
            freshData_.store(true, std::memory_order_relaxed);
            return true;
        case kClearMaximum: levels_->ClearMaximum(index); return true;
        case kResetHold: levels_->ResetHold(index); return true;
        default: return false;
    }
}

bool CMultiMeterWrapper::ReadRequest(long id, long index, TExchangeWord& word) {
    switch (id) {
        case kFreshData: word.asLong = freshData_.load(std::memory_order_relaxed); return true;
        case kTakeFreshDataAndSet: word.asLong = freshData_.exchange(true, std::memory_order_relaxed); return true;
        case kTakeFreshDataAndClear: word.asLong = freshData_.exchange(false, std::memory_order_relaxed); return true;
        case kSecondsSinceStamp:
            word.asFloat = static_cast<float>(NowMicroseconds() - stampUs_.load(std::memory_order_relaxed)) * 1e-6f;
            return true;
        case kBandLevel: word.asFloat = analyzer_->GetBandLevel(index); return true;
        case kBandPeak: word.asFloat = analyzer_->GetBandPeak(index); return true;
        case kBandHold: word.asFloat = analyzer_->GetBandHold(index); return true;
        case kGonioAvailable: word.asLong = static_cast<int32_t>(GonioFor(index).GetAvailablePoints()); return true;
        case kBalance: word.asFloat = correlation_->GetBalance(index); return true;
        case kEnergy: word.asFloat = correlation_->GetEnergy(index); return true;
        case kDisplayCorrelation: word.asFloat = correlation_->GetDisplayCorrelation(index); return true;
        case kCorrelation: word.asFloat = correlation_->GetCorrelation(index); return true;
        case kLowestHold: word.asFloat = correlation_->GetLowestHold(index); return true;
        case kHighestHold: word.asFloat = correlation_->GetHighestHold(index); return true;
        case kLowestLatched: word.asFloat = correlation_->GetLowestLatched(index); return true;
        case kPeak: word.asFloat = levels_->GetPeak(index); return true;
        case kHold: word.asFloat = levels_->GetHold(index); return true;
        case kLevel: word.asFloat = levels_->GetLevel(index); return true;
        case kMaximumHeadroom: word.asFloat = levels_->GetMaximumHeadroom(index); return true;
        default: return false;
    }
}

const void* CMultiMeterWrapper::GetData(long id, long size, long index, bool swap) {
    if (id == kGonioPoints) return GonioPoints(size, index, swap);
    // Every other answer is one word: a caller that would read more gets none.
    if (size > static_cast<long>(sizeof(TExchangeWord))) return nullptr;
    if (ControlRequest(id, index)) return &word_;
    TExchangeWord word{};
    if (ReadRequest(id, index, word)) return Answer(word, swap);
    return &word_;
}
