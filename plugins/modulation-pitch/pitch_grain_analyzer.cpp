#include "plugins/modulation-pitch/pitch_grain_analyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Rates above this are refused: ten seconds of storage would not fit.
constexpr float kHighestRate = 768000.0f;

int64_t PowerOfTwoAtLeast(int64_t wanted) {
    int64_t length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

// cos(n x step) for n = 0, 1, ... by the two-term recurrence, one cosine
// call per grain half instead of one per sample. Previous() is the value the
// window blends in before index 0: the caller chooses it.
class CCosineSteps {
public:
    CCosineSteps(double step, double previous) : twice_(2.0 * std::cos(step)), current_(1.0), previous_(previous) {
        before_ = std::cos(step);  // cos(-step), which the recurrence needs
    }
    double Current() const { return current_; }
    double Previous() const { return previous_; }
    void Advance() {
        const double next = twice_ * current_ - before_;
        before_ = current_;
        previous_ = current_;
        current_ = next;
    }

private:
    double twice_;
    double current_;
    double previous_;
    double before_;
};
}  // namespace

CPitchGrainAnalyzer::CPitchGrainAnalyzer(CProcData* context, long channels) : CPitchDetector(context, channels) {
    if (channels < 1 || channels > kMaxChannels) throw GSysMemoryException();
}

CPitchGrainAnalyzer::~CPitchGrainAnalyzer() = default;

void CPitchGrainAnalyzer::Update() {
    ready_ = false;
    const float rate = context_->GetSampleRate();
    if (!(rate > 0.0f) || rate > kHighestRate) throw GSysMemoryException();
    CPitchDetector::Update();
    storageLength_ = PowerOfTwoAtLeast(static_cast<int64_t>(10.0f * rate));
    storage_.reset(GCheckAlloc(new (std::nothrow) std::unique_ptr<float[]>[static_cast<size_t>(Channels())]));
    for (long c = 0; c < Channels(); ++c)
        storage_[c].reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(storageLength_)]()));
    ready_ = true;
    Reset();
}

void CPitchGrainAnalyzer::ResetHook() {
    for (long i = 0; i < kGrains; ++i) grains_[i] = TGrain{};
    writeIndex_ = 0;
    firstFrame_ = true;
    phase_ = 0.0f;
    storageWrite_ = 0;
    if (!ready_) return;
    for (long c = 0; c < Channels(); ++c) std::fill_n(storage_[c].get(), storageLength_, 0.0f);
}

void CPitchGrainAnalyzer::SetGrainSize(float ms) {
    const float samples = 0.001f * ms * context_->GetSampleRate();
    grainSize_ = std::isfinite(samples) && samples > 0.0f ? samples : 0.0f;
}

bool CPitchGrainAnalyzer::Analyse(float* frequency, float* frame) {
    if (!ready_) return CPitchDetector::Analyse(frequency, frame);
    bool unvoiced = false;
    if (grainSize_ > 0.0f) {
        *frequency = 1.0f / grainSize_;
    } else {
        unvoiced = CPitchDetector::Analyse(frequency, frame);
    }
    const float f = *frequency;
    if (!(f > 0.0f) || !std::isfinite(f)) unvoiced = true;
    if (display) {
        if (unvoiced)
            ClearNearestNote();
        else
            FindNearestNote(f);
    }
    PlaceMarks(f, unvoiced);
    return unvoiced;
}

void CPitchGrainAnalyzer::PlaceMarks(float f, bool unvoiced) {
    const long n = FrameLength();
    const long hop = n / Overlap();
    const long half = (n - hop) / 2;
    const long end = half + hop;
    const double frameStart = static_cast<double>(FrameStart());
    if (firstFrame_) {
        firstFrame_ = false;
        beforeLast_ = last_ = newest_ = static_cast<double>(context_->GetBlockPosition() - n + half);
    }
    if (unvoiced) {
        AddMark(frameStart + static_cast<double>(end), true);
        phase_ = 0.5f;
        return;
    }
    for (long i = half; i < end; ++i) {
        if (phase_ >= 1.0f) {
            phase_ -= 1.0f;
            AddMark(frameStart + static_cast<double>(i) - static_cast<double>(phase_) / f, false);
        }
        phase_ += f;
    }
}

void CPitchGrainAnalyzer::AddMark(double mark, bool unvoiced) {
    newest_ = mark;
    StoreGrain(beforeLast_, last_, mark, unvoiced);
    beforeLast_ = last_;
    last_ = mark;
}

void CPitchGrainAnalyzer::StoreGrain(double b, double a, double c, bool unvoiced) {
    const int32_t slot = writeIndex_;
    writeIndex_ = (writeIndex_ + 1) % kGrains;
    TGrain& g = grains_[slot];
    const int64_t length = std::min<int64_t>(storageLength_, std::max<int64_t>(0, static_cast<int64_t>(std::ceil(c - std::floor(b)))));
    if (storageWrite_ + length > storageLength_) storageWrite_ = 0;
    g.length = 0;  // not findable while its storage is rewritten
    ForgetGrainsIn(storageWrite_, length);

    const long n = FrameLength();
    const int64_t source = std::max<int64_t>(0, static_cast<int64_t>(b) - FrameStart());
    // A grain reaching past the frame (only a long fixed grain size or the
    // marks set up on the first frame do) is padded with silence.
    const int64_t available = std::clamp<int64_t>(n - source, 0, length);
    for (long ch = 0; ch < Channels(); ++ch) {
        float* dest = storage_[ch].get() + storageWrite_;
        if (available > 0) std::copy_n(ChannelFrame(ch) + source, available, dest);
        std::fill(dest + available, dest + length, 0.0f);
        g.data[ch] = dest;
    }
    g.length = static_cast<int32_t>(length);
    g.start = b;
    g.centre = a;
    g.end = c;
    g.spare = 0;
    g.slot = slot;
    g.unvoiced = unvoiced;
    g.storageOffset = storageWrite_;
    if (windowed_) ApplyWindow(g);
    storageWrite_ += length;
}

void CPitchGrainAnalyzer::ForgetGrainsIn(int64_t offset, int64_t length) {
    // Records whose samples are about to be overwritten are dropped, so no
    // record ever hands out samples of a newer grain.
    for (TGrain& g : grains_) {
        if (g.length <= 0) continue;
        const int64_t from = g.storageOffset, to = g.storageOffset + g.length;
        if (from < offset + length && offset < to) g.length = 0;
    }
}

void CPitchGrainAnalyzer::ApplyWindow(const TGrain& g) {
    const double floorB = std::floor(g.start);
    const double d = g.start - floorB;
    const double rising = g.centre - g.start;
    const double falling = g.end - g.centre;
    const long risingLength = std::min<long>(g.length, static_cast<long>(std::max(0.0, g.centre - floorB)));
    const auto scale = [&](long index, double w) {
        for (long ch = 0; ch < Channels(); ++ch) g.data[ch][index] *= static_cast<float>(w);
    };

    CCosineSteps up(rising > 0.0 ? kPi / rising : 0.0, 1.0);
    double lastRising = 1.0;
    for (long i = 0; i < risingLength; ++i) {
        scale(i, 0.5 - 0.5 * (d * up.Previous() + (1.0 - d) * up.Current()));
        lastRising = up.Current();
        up.Advance();
    }
    const double e = g.centre - std::floor(g.centre);
    CCosineSteps down(falling > 0.0 ? kPi / falling : 0.0, -lastRising);
    for (long i = risingLength; i < g.length; ++i) {
        scale(i, 0.5 + 0.5 * (e * down.Previous() + (1.0 - e) * down.Current()));
        down.Advance();
    }
}

bool CPitchGrainAnalyzer::FindGrain(double time, TGrain* grain) const {
    long best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (long walked = 0; walked < kGrains; ++walked) {
        const long index = ((writeIndex_ - 1 - walked) % kGrains + kGrains) % kGrains;
        const TGrain& g = grains_[index];
        if (g.length <= 0) break;
        const double distance = std::fabs(time - g.end);
        if (!(distance < bestDistance)) {
            if (best < 0) return false;
            *grain = grains_[best];
            return true;
        }
        best = index;
        bestDistance = distance;
        if (walked == kGrains - 1) return false;
    }
    if (best < 0) return false;
    *grain = grains_[best];
    return true;
}
