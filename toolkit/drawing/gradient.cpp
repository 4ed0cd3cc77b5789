#include "toolkit/drawing/gradient.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "toolkit/foundation/numbers.h"

namespace {

constexpr GRGB kOpaqueBlack(255, 0, 0, 0);
constexpr float kUnusedStop = -1.0f;

// Runs longer than this are refused like a failed allocation: no shape the
// rasteriser or a port can draw is anywhere near as large.
constexpr size_t kLongestRun = size_t{1} << 24;

// floor(v) as a table index; values beyond the table (and NaN) land outside
// 0..1023, where LookUp clamps them.
long FloorIndex(float v) {
    if (!(v > -1e6f)) return -1;
    if (v > 1e6f) return GGradient::kTableSize;
    return static_cast<long>(std::floor(v));
}

// A ramp's value as the weight of the next stop's colour, wrapped to a byte
// as the table always has. At the ends of a segment a ramp can give NaN or an
// infinity (a square root or a power of a position that rounding carried just
// out of range); a value no int holds weighs 0, as the conversion has always
// given on this hardware.
int RampWeight(float value) {
    const float scaled = std::floor(255 * value);
    if (!(std::fabs(scaled) < 2147483648.0f)) return 0;
    return static_cast<int>(scaled) & 0xFF;
}

}  // namespace

GGradient::GGradient() : spread_(GSpreadPad), ramp_(GRampLinear) {
    std::fill(std::begin(table_), std::end(table_), kOpaqueBlack);
    std::fill(std::begin(stopColours_), std::end(stopColours_), kOpaqueBlack);
    std::fill(std::begin(stopPositions_), std::end(stopPositions_), kUnusedStop);
}

GGradient::GGradient(uint32_t kind, int32_t option) : GGradient() {
    kind_ = kind;
    option_ = option;
}

GGradient::GGradient(const GRGB& a, const GRGB& b, uint32_t kind, int32_t option) : GGradient(kind, option) {
    stopColours_[0] = a;
    stopColours_[1] = b;
    stopPositions_[0] = 0.5f;
    stopPositions_[1] = 0.5f;
}

GGradient::GGradient(const GGradient& other) : GRefCounted() { *this = other; }

GGradient& GGradient::operator=(const GGradient& other) {
    if (this == &other) return *this;
    kind_ = other.kind_;
    option_ = other.option_;
    start_ = other.start_;
    end_ = other.end_;
    direction_ = other.direction_;
    length_ = other.length_;
    inverseWidth_ = other.inverseWidth_;
    inverseHeight_ = other.inverseHeight_;
    prepared_ = other.prepared_;
    explicit_ = other.explicit_;
    run_ = other.run_;
    runLength_ = other.runLength_;
    spread_ = other.spread_;
    ramp_ = other.ramp_;
    dirty_ = other.dirty_;
    std::copy(std::begin(other.table_), std::end(other.table_), table_);
    std::copy(std::begin(other.stopColours_), std::end(other.stopColours_), stopColours_);
    std::copy(std::begin(other.stopPositions_), std::end(other.stopPositions_), stopPositions_);
    return *this;
}

GRP<GGradient> GGradient::Create() { return GRP<GGradient>(new GGradient()); }

void GGradient::SetStop(const GRGB& colour, uint32_t index, float position) {
    if (index >= kStopCount) return;
    stopColours_[index] = colour;
    stopPositions_[index] = std::clamp(position, 0.0f, 1.0f);
}

void GGradient::SetType(uint32_t kind) {
    dirty_ = true;
    kind_ = kind;
    if (kind == kGradientLinear || kind == kGradientLinearMirrored) {
        start_ = {0, 0};
        end_ = {1000, 1000};
    } else if (kind == kGradientRadial) {
        start_ = {100, 100};
        end_ = {100, 200};
    }
}

void GGradient::SetGeometry(uint32_t kind, const GGeoPoint<float>& start, const GGeoPoint<float>& end) {
    dirty_ = true;
    kind_ = kind;
    start_ = start;
    end_ = end;
}

void GGradient::SetRect(const GGeoRect<long>& rect) {
    dirty_ = true;
    explicit_ = rect;
}

void GGradient::SetInterpolation(int32_t ramp) {
    dirty_ = true;
    static constexpr RampFunction kRamps[] = {GRampLinear, GRampBias, GRampSine, GRampCircleOut, GRampCircleIn};
    if (ramp >= 0 && ramp < 5) ramp_ = kRamps[ramp];
}

void GGradient::SetSpread(int32_t spread) {
    dirty_ = true;
    static constexpr SpreadFunction kSpreads[] = {GSpreadPad, GSpreadRepeat, GSpreadReflect};
    if (spread >= 0 && spread < 3) spread_ = kSpreads[spread];
}

void GGradient::SetOption(int32_t option) {
    dirty_ = true;
    option_ = option;
}

GRGB GGradient::LookUp(long index) const { return table_[std::clamp(index, 0L, long{kTableSize - 1})]; }

void GGradient::Reset() {
    kind_ = kGradientVertical;
    option_ = 0;
    run_.clear();
    run_.shrink_to_fit();
    runLength_ = 0;
    spread_ = GSpreadPad;
    ramp_ = GRampLinear;
    start_ = end_ = direction_ = {0, 0};
    length_ = inverseWidth_ = inverseHeight_ = 0;
    dirty_ = true;
}

void GGradient::FillTable(long first, long last, const GRGB& colour) {
    for (long j = std::max(first, 0L); j <= std::min(last, long{kTableSize - 1}); ++j) table_[j] = colour;
}

void GGradient::BuildTable() {
    if (stopPositions_[0] < 0) return;
    if (stopPositions_[0] > 0) FillTable(0, FloorIndex(stopPositions_[0] * 1023), stopColours_[0]);
    for (int i = 0; i < kStopCount; ++i) {
        const float b = stopPositions_[i];
        if (b < 0) continue;
        const bool hasNext = i < kStopCount - 1 && stopPositions_[i + 1] >= 0;
        if (!hasNext) {
            FillTable(FloorIndex(b * 1023), kTableSize - 1, stopColours_[i]);
            continue;
        }
        const float c = stopPositions_[i + 1];
        const long start = FloorIndex(b * 1023), end = FloorIndex(c * 1023);
        if (start == end) continue;
        const float mid = (c - b) * 0.5f;
        const float step = 1.0f / static_cast<float>(end - start);
        float t = 0;
        for (long j = start; j <= end; ++j) {
            const int w = RampWeight(ramp_(mid, t));
            table_[j] = GRGB::MixWeighted(w, stopColours_[i], stopColours_[i + 1]);
            t += step;
        }
    }
}

bool GGradient::SizeRun(size_t length) {
    if (length == 0) {
        run_.clear();
        run_.shrink_to_fit();
        runLength_ = 0;
        return true;
    }
    if (length > kLongestRun) return false;
    try {
        if (run_.size() < length) run_.resize(length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    runLength_ = length;
    return true;
}

bool GGradient::BuildRun(uint32_t kind) {
    const long w = prepared_.Width(), h = prepared_.Height();
    switch (kind) {
        case kGradientHorizontal:
        case kGradientVertical: {
            const long n = kind == kGradientHorizontal ? w : h;
            if (!SizeRun(static_cast<size_t>(n))) return false;
            const float step = kind == kGradientHorizontal ? inverseWidth_ : inverseHeight_;
            float t = 0;
            for (long i = 0; i < n; ++i, t += step) run_[i] = LookUp(FloorIndex(spread_(t) * 1023));
            return true;
        }
        case kGradientBox: {
            const long halfW = w / 2, halfH = h / 2;
            if (!SizeRun(static_cast<size_t>(halfW + halfH))) return false;
            const float step = 1.0f / static_cast<float>(halfW);
            float t = 0;
            for (long i = 0; i < halfW; ++i, t += step) run_[i] = LookUp(FloorIndex(t * 1023));
            t = 0;
            for (long i = 0; i < halfH; ++i, t += step) run_[halfW + i] = LookUp(FloorIndex((1 - t) * 1023));
            return true;
        }
        case kGradientDiagonal:
        case kGradientAntiDiagonal: {
            if (!SizeRun(static_cast<size_t>(w + h))) return false;
            const float step = 1.0f / static_cast<float>(w + h);
            float t = 0;
            for (long i = 0; i < w + h; ++i, t += step) run_[i] = LookUp(FloorIndex(t * 1023));
            return true;
        }
        case kGradientLinear:
        case kGradientLinearMirrored:
        case kGradientRadial: {
            const float dx = end_.x - start_.x, dy = end_.y - start_.y;
            length_ = std::sqrt(dx * dx + dy * dy);
            if (kind != kGradientRadial && length_ > 0) direction_ = {dx / length_, dy / length_};
            return true;
        }
        default:
            return true;
    }
}

bool GGradient::Prepare(const GGeoRect<long>& rect) {
    GGeoRect<long> working = explicit_.IsEmpty() ? rect : explicit_;
    working.Resize(1, 1);
    if (!dirty_ && !run_.empty() && working == prepared_) return true;
    BuildTable();
    prepared_ = working;
    inverseWidth_ = 1.0f / static_cast<float>(prepared_.Width());
    inverseHeight_ = 1.0f / static_cast<float>(prepared_.Height());
    if (!BuildRun(kind_)) return false;
    dirty_ = false;
    return true;
}

// Pixels outside the prepared rectangle (a shape drawn without its own
// preparation) take the nearest end of the run rather than reading past it.
GRGB GGradient::RunEntry(long index) const {
    if (runLength_ == 0) return kOpaqueBlack;
    return run_[static_cast<size_t>(std::clamp(index, 0L, static_cast<long>(runLength_) - 1))];
}

GRGB GGradient::AlongAxis(float t) const { return LookUp(FloorIndex(spread_(t) * 1023)); }

GRGB GGradient::GetColor(long x, long y) const {
    const long left = prepared_.left, top = prepared_.top;
    switch (kind_) {
        case kGradientHorizontal:
            return RunEntry(x - left);
        case kGradientVertical:
            return RunEntry(y - top);
        case kGradientBox: {
            const long halfW = prepared_.Width() / 2, halfH = prepared_.Height() / 2;
            const long xr = x - left, yr = y - top;
            const long dx = xr < halfW ? xr : halfW * 2 - xr;
            const long dy = yr < halfH ? yr : halfH * 2 - yr;
            return RunEntry(std::min(dx, dy));
        }
        case kGradientDiagonal:
            return RunEntry((x - left) + (y - top));
        case kGradientAntiDiagonal:
            return RunEntry((prepared_.right - x) + (y - top));
        case kGradientLinear:
        case kGradientLinearMirrored: {
            float t = 0;
            if (length_ != 0) {
                t = ((static_cast<float>(x) - start_.x) * direction_.x +
                     (static_cast<float>(y) - start_.y) * direction_.y) /
                    length_;
            }
            return AlongAxis(kind_ == kGradientLinearMirrored ? std::fabs(t) : t);
        }
        case kGradientRadial: {
            float t = 0;
            if (length_ != 0) {
                const float dx = static_cast<float>(x) - start_.x, dy = static_cast<float>(y) - start_.y;
                t = std::max(0.0f, std::sqrt(dx * dx + dy * dy) / length_);
            }
            return AlongAxis(t);
        }
        default:
            return kOpaqueBlack;
    }
}
