#include "dsp/correlation_dsp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/accelerate/vector_ops.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Smallest product of the two energies that still yields a correlation;
// below it (silence after the start energies have decayed) the value is 0.
constexpr double kEpsilon = 1e-10;
constexpr float kFallback = 0.0f;
// Keeps a falling hold out of the denormal range.
constexpr float kDenormalGuard = 1e-10f;
// Above this share of one side the display reading leans towards +1.
constexpr float kOneSidedBalance = 0.99f;
constexpr float kOneSidedSlope = 100.0001f;
// The cores measure per block and use no control steps, but the context wants one.
constexpr float kControlIntervalSeconds = 0.0004f;

// Per-sample factor that lets a sum fall to a tenth after `ms`.
double TenthAfter(float ms, float rate) { return std::pow(10.0, -1000.0 / (static_cast<double>(ms) * rate)); }

bool IsUsableTime(float ms) { return ms >= 0.0f; }

// A sample that is not a finite number carries no phase: it counts as silence.
float Finite(float x) { return std::fabs(x) <= FLT_MAX ? x : 0.0f; }

struct Sums {
    double a, b, c;

    void Add(float l, float r, double d) {
        const double x = Finite(l), y = Finite(r);
        a = a * d + x * x;
        b = b * d + y * y;
        c = c * d + x * y;
    }
    // The correlation squared with its sign.
    float Squared() const {
        const double ab = a * b;
        return ab > kEpsilon ? static_cast<float>(c * std::fabs(c) / ab) : kFallback;
    }
};

// One held extreme: it follows every new extreme at once and, after the
// hold time without one, moves back towards the current value.
struct Hold {
    float value;
    long counter;

    template <typename Beyond>
    void Track(float m, long holdSamples, float fall, Beyond beyond) {
        if (beyond(m, value)) {
            value = m;
            counter = holdSamples;
            return;
        }
        if (counter > 0) --counter;
        if (counter <= 0) value = value + (m - value) * fall + kDenormalGuard;
    }
};

}  // namespace

float CCorrelationAnalyser::SignedRoot(float v) { return v < 0.0f ? -std::sqrt(-v) : std::sqrt(v); }

CCorrelationAnalyser::CCorrelationAnalyser(CProcData* context) : CDSPModule(context) {
    inputs_[0] = inputs_[1] = ZeroBuffer();
    SetHoldTime(kDefaultHoldMs);
    SetFallTime(kDefaultFallMs);
    SetIntegrationTime(kDefaultIntegrationMs);
    Reset();
}

float* CCorrelationAnalyser::SetInput(long which, float* samples) {
    if (which < 0 || which > 1) return samples;
    return inputs_[which] = samples ? samples : ZeroBuffer();
}

void CCorrelationAnalyser::SetIntegrationTime(float ms) {
    if (!IsUsableTime(ms)) return;
    integrationMs_.store(ms, std::memory_order_relaxed);
    decay_.store(TenthAfter(ms, context_->GetSampleRate()), std::memory_order_relaxed);
}

void CCorrelationAnalyser::SetHoldTime(float ms) {
    if (std::isnan(ms)) return;
    const double samples = std::trunc(0.001 * context_->GetSampleRate() * ms);
    // 2^63 itself does not fit a long: from there on the hold is endless too.
    const long hold = samples < 0.0 || samples >= 0x1p63 ? kEndlessHold : static_cast<long>(samples);
    holdSamples_.store(hold, std::memory_order_relaxed);
}

void CCorrelationAnalyser::SetFallTime(float ms) {
    if (!IsUsableTime(ms)) return;
    fall_.store(static_cast<float>(1.0 - TenthAfter(ms, context_->GetSampleRate())), std::memory_order_relaxed);
}

void CCorrelationAnalyser::Reset() {
    lowest_.store(0.0f, std::memory_order_relaxed);
    highest_.store(0.0f, std::memory_order_relaxed);
    c_.store(0.0, std::memory_order_relaxed);
    m_.store(0.0f, std::memory_order_relaxed);
    a_.store(1.0, std::memory_order_relaxed);
    b_.store(1.0, std::memory_order_relaxed);
    ResetHolds();
    LatchLowest();
}

void CCorrelationAnalyser::ResetHolds() {
    const long hold = HoldSamples();
    highestCounter_.store(hold, std::memory_order_relaxed);
    lowestCounter_.store(hold, std::memory_order_relaxed);
    const float m = m_.load(std::memory_order_relaxed);
    highest_.store(m, std::memory_order_relaxed);
    lowest_.store(m, std::memory_order_relaxed);
}

void CCorrelationAnalyser::LatchLowest() { latched_.store(lowest_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

void CCorrelationAnalyser::Clear() {
    const long hold = HoldSamples();
    highestCounter_.store(hold, std::memory_order_relaxed);
    lowestCounter_.store(hold, std::memory_order_relaxed);
    a_.store(1.0, std::memory_order_relaxed);
    b_.store(1.0, std::memory_order_relaxed);
    c_.store(0.0, std::memory_order_relaxed);
    for (auto* value : {&lowest_, &highest_, &m_}) value->store(0.0f, std::memory_order_relaxed);
}

float CCorrelationAnalyser::GetBalance() const {
    const double a = a_.load(std::memory_order_relaxed), b = b_.load(std::memory_order_relaxed);
    if (!(a + b > 0.0)) return 0.0f;
    const float x = static_cast<float>(2.0 * b / (a + b) - 1.0);
    return std::fabs(x) * x;
}

float CCorrelationAnalyser::GetEnergy() const {
    const double energy = a_.load(std::memory_order_relaxed) + b_.load(std::memory_order_relaxed);
    return static_cast<float>(std::min(energy, static_cast<double>(FLT_MAX)));
}

float CCorrelationAnalyser::GetDisplayCorrelation() const {
    const float r = GetCorrelation();
    const float side = std::fabs(GetBalance());
    return side > kOneSidedBalance ? r + (side - kOneSidedBalance) * kOneSidedSlope * (1.0f - r) : r;
}

// Without hold tracking the value is taken once per block; with it, every
// sample's value moves the holds and the latched lowest value.
void CCorrelationAnalyser::Process() {
    if (!IsEnabled()) return;
    const long frames = context_->GetBlockLength();
    const float* left = inputs_[0];
    const float* right = inputs_[1];
    const double d = Decay();
    Sums sums{a_.load(std::memory_order_relaxed), b_.load(std::memory_order_relaxed), c_.load(std::memory_order_relaxed)};
    const long holdSamples = HoldSamples();
    float m;
    if (holdSamples == 0) {
        for (long i = 0; i < frames; ++i) sums.Add(left[i], right[i], d);
        m = sums.Squared();
    } else {
        const float fall = FallCoefficient();
        float latched = latched_.load(std::memory_order_relaxed);
        Hold lowest{lowest_.load(std::memory_order_relaxed), lowestCounter_.load(std::memory_order_relaxed)};
        Hold highest{highest_.load(std::memory_order_relaxed), highestCounter_.load(std::memory_order_relaxed)};
        m = m_.load(std::memory_order_relaxed);
        for (long i = 0; i < frames; ++i) {
            sums.Add(left[i], right[i], d);
            m = sums.Squared();
            latched = std::min(latched, m);
            lowest.Track(m, holdSamples, fall, [](float v, float held) { return held > v; });
            highest.Track(m, holdSamples, fall, [](float v, float held) { return v > held; });
        }
        latched_.store(latched, std::memory_order_relaxed);
        lowest_.store(lowest.value, std::memory_order_relaxed);
        highest_.store(highest.value, std::memory_order_relaxed);
        // An endless hold never counts down, so it never starts to fall.
        if (holdSamples != kEndlessHold) {
            lowestCounter_.store(lowest.counter, std::memory_order_relaxed);
            highestCounter_.store(highest.counter, std::memory_order_relaxed);
        }
    }
    a_.store(sums.a, std::memory_order_relaxed);
    b_.store(sums.b, std::memory_order_relaxed);
    c_.store(sums.c, std::memory_order_relaxed);
    m_.store(m, std::memory_order_relaxed);
}

CCorrelationDSP::CCorrelationDSP(float sampleRate, long channels, long pairs, long maxBlock)
    : CDSPObject(static_cast<long>(sampleRate), channels, channels, nullptr, maxBlock),
      channels_(channels),
      pairs_(pairs) {
    if (channels < 1 || pairs < 1 || (pairs == 1 && channels != 2) || maxBlock < 1) GCheckAlloc(nullptr);
    context_ = std::make_unique<CProcData>(maxBlock);
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(kControlIntervalSeconds);
    analysers_ = std::make_unique<std::unique_ptr<CCorrelationAnalyser>[]>(pairs);
    left_ = std::make_unique<std::atomic<long>[]>(pairs);
    right_ = std::make_unique<std::atomic<long>[]>(pairs);
    for (long p = 0; p < pairs; ++p) {
        analysers_[p] = std::make_unique<CCorrelationAnalyser>(context_.get());
        left_[p].store(kNoMember, std::memory_order_relaxed);
        right_[p].store(kNoMember, std::memory_order_relaxed);
    }
    if (pairs == 1) {
        left_[0].store(0, std::memory_order_relaxed);
        right_[0].store(1, std::memory_order_relaxed);
    }
    if (channels >= 3) {
        sum_ = std::make_unique<float[]>(maxBlock);
        sumMembers_ = std::make_unique<std::atomic<bool>[]>(channels);
        for (long c = 0; c < channels; ++c) sumMembers_[c].store(false, std::memory_order_relaxed);
    }
}

CCorrelationDSP::~CCorrelationDSP() = default;

template <typename Action>
void CCorrelationDSP::ForEach(Action action) const {
    for (long p = 0; p < pairs_; ++p) action(*analysers_[p]);
}

CCorrelationAnalyser* CCorrelationDSP::Analyser(long pair) const {
    return pair >= 0 && pair < pairs_ ? analysers_[pair].get() : nullptr;
}

long CCorrelationDSP::LeftMember(long pair) const {
    return pair >= 0 && pair < pairs_ ? left_[pair].load(std::memory_order_relaxed) : kNoMember;
}

long CCorrelationDSP::RightMember(long pair) const {
    return pair >= 0 && pair < pairs_ ? right_[pair].load(std::memory_order_relaxed) : kNoMember;
}

void CCorrelationDSP::SetIntegrationTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetIntegrationTime(ms); }); }
void CCorrelationDSP::SetHoldTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetHoldTime(ms); }); }
void CCorrelationDSP::SetFallTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetFallTime(ms); }); }
void CCorrelationDSP::ResetHolds() { ForEach([](CCorrelationAnalyser& a) { a.ResetHolds(); }); }
void CCorrelationDSP::LatchLowest() { ForEach([](CCorrelationAnalyser& a) { a.LatchLowest(); }); }
void CCorrelationDSP::Clear() { ForEach([](CCorrelationAnalyser& a) { a.Clear(); }); }
void CCorrelationDSP::ResetAll() { ForEach([](CCorrelationAnalyser& a) { a.Reset(); }); }

// The stereo path reads its pair's two channels without a test, so they are
// held to 0 and 1 here; the sum exists only with three or more channels.
bool CCorrelationDSP::IsValidMember(long pair, long member) const {
    if (channels_ == 2 && pair == 0) return member == 0 || member == 1;
    if (member == kSumMember) return sum_ != nullptr;
    return member >= kNoMember && member < channels_;
}

bool CCorrelationDSP::SetPair(long pair, long left, long right) {
    if (pair < 0 || pair >= pairs_ || !IsValidMember(pair, left) || !IsValidMember(pair, right)) return false;
    left_[pair].store(left, std::memory_order_relaxed);
    right_[pair].store(right, std::memory_order_relaxed);
    return true;
}

void CCorrelationDSP::SetSumMember(long channel, bool member) {
    if (sumMembers_ && channel >= 0 && channel < channels_) sumMembers_[channel].store(member, std::memory_order_relaxed);
}

float CCorrelationDSP::GetBalance(long pair) const { return Analyser(pair) ? Analyser(pair)->GetBalance() : 0.0f; }
float CCorrelationDSP::GetEnergy(long pair) const { return Analyser(pair) ? Analyser(pair)->GetEnergy() : 0.0f; }
float CCorrelationDSP::GetDisplayCorrelation(long pair) const {
    return Analyser(pair) ? Analyser(pair)->GetDisplayCorrelation() : 0.0f;
}
float CCorrelationDSP::GetCorrelation(long pair) const { return Analyser(pair) ? Analyser(pair)->GetCorrelation() : 0.0f; }
float CCorrelationDSP::GetLowestHold(long pair) const { return Analyser(pair) ? Analyser(pair)->GetLowestHold() : 0.0f; }
float CCorrelationDSP::GetHighestHold(long pair) const { return Analyser(pair) ? Analyser(pair)->GetHighestHold() : 0.0f; }
float CCorrelationDSP::GetLowestLatched(long pair) const {
    return Analyser(pair) ? Analyser(pair)->GetLowestLatched() : 0.0f;
}

void CCorrelationDSP::CarryOutRequests() {
    if (resetHoldsPending_.exchange(false, std::memory_order_acq_rel)) ResetHolds();
    if (latchPending_.exchange(false, std::memory_order_acq_rel)) LatchLowest();
    if (clearPending_.exchange(false, std::memory_order_acq_rel)) Clear();
}

const float* CCorrelationDSP::Source(const TBufferList& list, long member, long frames, bool& sumBuilt) {
    if (member != kSumMember) return list.inputs ? list.inputs[member] : nullptr;
    if (!sumBuilt) {
        platform::accelerate::Clear(sum_.get(), frames);
        for (long c = 0; c < channels_; ++c)
            if (sumMembers_[c].load(std::memory_order_relaxed) && list.inputs && list.inputs[c])
                platform::accelerate::Add(sum_.get(), list.inputs[c], sum_.get(), frames);
        sumBuilt = true;
    }
    return sum_.get();
}

long CCorrelationDSP::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, context_->GetMaxBlock());
    CarryOutRequests();
    context_->BeginBlock(frames, list.blockPosition);
    bool sumBuilt = false;
    const long running = channels_ == 2 ? 1 : pairs_;
    for (long p = 0; p < running; ++p) {
        const long left = left_[p].load(std::memory_order_relaxed);
        const long right = right_[p].load(std::memory_order_relaxed);
        if (left == kNoMember || right == kNoMember) continue;
        CCorrelationAnalyser& analyser = *analysers_[p];
        // The analyser only reads its inputs.
        analyser.SetInput(0, const_cast<float*>(Source(list, left, frames, sumBuilt)));
        analyser.SetInput(1, const_cast<float*>(Source(list, right, frames, sumBuilt)));
        analyser.Process();
    }
    BypassCopy(list, -1);
    newData_.store(true, std::memory_order_release);
    return list.frameCount;
}

float CCorrelationDSP::ReadPair(long request, long pair) const {
    // A clear that waits for the next block already reads as done, so that
    // a meter cleared after playback stopped returns to rest.
    const bool clearing = clearPending_.load(std::memory_order_acquire);
    switch (request) {
        case kCorrelation: return clearing ? 0.0f : GetCorrelation(pair);
        case kLowestHold: return clearing ? 0.0f : GetLowestHold(pair);
        case kHighestHold: return clearing ? 0.0f : GetHighestHold(pair);
        default: return GetLowestLatched(pair);
    }
}

const void* CCorrelationDSP::GetData(long request, long size, long index, bool swap) {
    if (size > static_cast<long>(sizeof answer_)) return nullptr;
    switch (request) {
        case kCorrelation:
        case kLowestHold:
        case kHighestHold:
        case kLowestLatched: answer_.asFloat = ReadPair(request, index); break;
        case kResetHolds: resetHoldsPending_.store(true, std::memory_order_release); break;
        case kLatchLowest: latchPending_.store(true, std::memory_order_release); break;
        case kClear:
            clearPending_.store(true, std::memory_order_release);
            newData_.store(true, std::memory_order_release);
            break;
        case kNewData: answer_.asLong = HasNewData() ? 1 : 0; break;
        case kTakeNewData: answer_.asLong = newData_.exchange(false, std::memory_order_acq_rel) ? 1 : 0; break;
        case kSecondsSinceBlock: answer_.asFloat = GetSecondsSinceTimeStamp(); break;
        default: return nullptr;
    }
    if (swap) answer_.asBits = __builtin_bswap32(answer_.asBits);
    return &answer_;
}
