#include "toolkit/planes/functor.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/value_noise.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kInvTwoPi = 0.15915494f;
constexpr float kDegree = 0.017453292f;

struct TParamRow {
    const char* enumerator;
    const char* name;
    const char* label;
    float min, max, integer, def;
    int flags;  // bit 0: interpolated between key frames
};

// clang-format off
const TParamRow kTable[GImgFunctor::kParamCount] = {
    {"kSymmetry", "Symmetry", "Angular Symmetry", 0, 64, 1, 2, 0},
    {"kHeight", "Height", "Depth", 0, 1, 0, 0.5f, 1},
    {"kInnerSize0", "InnerSize0", "Width", 0, 1, 0, 0.3f, 1},
    {"kInnerSize1", "InnerSize1", "Height", 0, 1, 0, 0.3f, 1},
    {"kBorderSize0", "BorderSize0", "Horizontal Border", -1, 1, 0, -0.2f, 1},
    {"kBorderSize1", "BorderSize1", "Vertical Border", -1, 1, 0, -0.2f, 1},
    {"kCenter0", "Center0", "Horizontal Position", 0, 1, 0, 0.5f, 1},
    {"kCenter1", "Center1", "Vertical Postion", 0, 1, 0, 0.5f, 1},
    {"kCenter2", "Center2", "Depth Shift", -1, 1, 0, 0, 1},
    {"kRotation", "Rotation", "Local Rotation", -360, 360, 1, 0, 1},
    {"kCenterRotation", "CenterRotation", "Center Rotation", -360, 360, 1, 0, 1},
    {"kRotationPeriod", "LocalRotationPeriod", "Local Rotation Period", 0, 32, 1, 0, 1},
    {"kCenterPeriod0", "CenterPeriod0", "Horizontal Arch Period", 0, 32, 1, 0, 1},
    {"kCenterPeriod1", "CenterPeriod1", "Vertical Arch Period", 0, 32, 1, 0, 1},
    {"kSwirl", "Swirl", "Swirl Amount", -10, 10, 0, 0, 1},
    {"kJitter", "Jitter", "Jitter1 Amount", -1, 1, 0, 0, 1},
    {"kJitterSpeed", "JitterSpeed", "Jitter1 Frequency", 0, 1, 0, 0, 1},
    {"kCornerType", "CornerType", "Corner Type", 0, 4, 1, 0, 1},
    {"kProfileType", "ProfileType", "Profile Type", 0, 4, 1, 0, 0},
    {"kProfilePar0", "Profile Linearity", "Profile Linearity", -1, 1, 0, 0, 1},
    {"kProfilePar1", "Profile Symmetry", "Profile Symmetry", -1, 1, 0, 0, 1},
    {"kProfilePar2", "Profile Groove", "Profile Groove", -1, 1, 0, 0, 1},
    {"kProfilePar3", "Profile Steps", "Profile Steps", 1, 32, 1, 0, 1},
    {"kVertCurve", "VertCurve", "Vertical Curvature Amount", -1, 1, 0, 0, 1},
    {"kVertShape", "VertShape", "Vertical Curvature Shape", 0, 3, 1, 0, 0},
    {"kVertBorderCurve", "VertBorderCurve", "Vertical Border Curvature Amount", -1, 1, 0, 0, 1},
    {"kVertBorderShape", "VertBorderShape", "Vertical Border Curvature Shape", 0, 1, 0, 0, 0},
    {"kHorCurve", "HorCurve", "Horizontal Curvature Amount", -1, 1, 0, 0, 1},
    {"kHorShape", "HorShape", "Horizontal Curvature Shape", 0, 2, 1, 0, 0},
    {"kHorBorderCurve", "HorBorderCurve", "Horizontal Border Curvature Amount", -1, 1, 0, 0, 1},
    {"kHorBorderShape", "HorBorderShape", "Horizontal Border Curvature Shape", 0, 2, 1, 0, 0},
    {"kVertArch", "VertArch", "Vertical Arch Amount", -1, 1, 0, 0, 1},
    {"kVertArchShape", "VertArchShape", "Vertical Arch Amount Shape", 0, 2, 1, 0, 0},
    {"kHorArch", "HorArch", "Horizontal Arch Amount", -1, 1, 0, 0, 1},
    {"kHorArchShape", "HorArchShape", "Horizontal Arch Amount Shape", 0, 2, 1, 0, 0},
    {"kCentralArch", "CentralArch", "Central Arch Amount", -1, 1, 0, 0, 1},
    {"kCentralArchShape", "CentralArchShape", "Central Arch Shape", 0, 2, 1, 0, 0},
    {"kVertSheer", "VertSheer", "Vertical Sheer Amount", -1, 1, 0, 0, 1},
    {"kVertSheerShape", "VertSheerShape", "Vertical Sheer Shape", 0, 2, 1, 0, 0},
    {"kHorSheer", "HorSheer", "Horizontal Sheer Amount", -1, 1, 0, 0, 1},
    {"kHorSheerShape", "HorSheerShape", "Horizontal Sheer Shape", 0, 2, 1, 0, 0},
    {"kVertPerspect", "VertPerspect", "Vertical Perspective Amount", -1, 1, 0, 0, 1},
    {"kVertPerspectShape", "VertPerspectShape", "Vert Perspective Shape", 0, 2, 1, 0, 0},
    {"kHorPerspect", "HorPerspect", "Horizontal Perspective Amount", -1, 1, 0, 0, 1},
    {"kHorPerspectShape", "HorPerspectShape", "Horizontal Perspective Shape", 0, 2, 1, 0, 0},
    {"kNoiseAmount", "NoiseAmount", "Noise Amount", -1, 1, 0, 0, 1},
    {"kNoiseZoom", "NoiseZoom", "Noise Zoom Level", -1, 1, 0, 0, 1},
    {"kNoiseRatio", "NoiseRatio", "Noise Frequency Ratio", -1, 1, 0, 0, 1},
    {"kNoiseFreqMod", "NoiseFreqMod", "Noise Turbulence", -1, 1, 0, 0, 1},
    {"kNoisePosClip", "NoisePosClip", "Noise Upper Clip", -1, 1, 0, 0, 1},
    {"kNoiseNegClip", "NoiseNegClip", "Noise Lower Clip", -1, 1, 0, 0, 1},
    {"kNoiseVertCurve", "NoiseVertCurve", "Noise Vert Curve", -1, 1, 0, 0, 1},
    {"kNoiseHorCurve", "NoiseHorCurve", "Noise Hor Curve", -1, 1, 0, 0, 1},
    {"kCenterRotationPeriod", "CenterRotationPeriod", "Center Rotation Period", 0, 32, 1, 0, 1},
    {"kElevationDirection", "ElevationDirection", "Elevation Direction", 0, 360, 1, 0, 1},
    {"kElevationAmount", "ElevationAmount", "Elevation Amount", -90, 90, 1, 0, 1},
    {"kJitter2", "Jitter2", "Jitter2 Amount", -1, 1, 0, 0, 1},
    {"kJitter2Speed", "Jitter2Speed", "Jitter2 Frequency", 0, 1, 0, 0, 1},
};
// clang-format on

bool InTable(int index) { return index >= 0 && index < GImgFunctor::kParamCount; }

// Integer-valued parameters as whole numbers; values from a damaged stream
// (NaN, out of range) select nothing rather than overflow.
int WholeValue(float v) {
    if (!(v > -1e6f && v < 1e6f)) return -1;
    return static_cast<int>(v);
}

// How many of the four profile parameters each profile type uses.
int ProfileParamCount(float type) {
    switch (WholeValue(type)) {
        case 1: return 2;
        case 3: return 3;
        case 4: return 1;
        default: return 0;
    }
}

float Reciprocal(float v, float ifZero) { return v == 0.0f ? ifZero : 1.0f / v; }

}  // namespace

GImgFunctor::GImgFunctor() { Reset(); }

void GImgFunctor::Reset() {
    for (int i = 0; i < kParamCount; ++i) {
        values_[i] = kTable[i].def;
        words_[i] = 0;
    }
    prepared_ = false;
}

const char* GImgFunctor::GetParamEnumerator(int i) { return InTable(i) ? kTable[i].enumerator : ""; }
const char* GImgFunctor::GetParamName(int i) { return InTable(i) ? kTable[i].name : ""; }
const char* GImgFunctor::GetParamLabel(int i) { return InTable(i) ? kTable[i].label : ""; }
float GImgFunctor::GetParamMin(int i) { return InTable(i) ? kTable[i].min : 0.0f; }
float GImgFunctor::GetParamMax(int i) { return InTable(i) ? kTable[i].max : 0.0f; }
bool GImgFunctor::GetParamIsInteger(int i) { return InTable(i) && kTable[i].integer != 0.0f; }
float GImgFunctor::GetParamDefault(int i) { return InTable(i) ? kTable[i].def : 0.0f; }
bool GImgFunctor::IsInterpolated(int i) { return InTable(i) && (kTable[i].flags & 1) != 0; }

bool GImgFunctor::IsParamUsed(int index) const {
    if (index < kProfilePar0 || index > kProfilePar3) return true;
    return index < kProfilePar0 + ProfileParamCount(values_[kProfileType]);
}

// Sizes: a negative border is taken out of the inner size.
void GImgFunctor::PrepareSizes() {
    const float* v = values_;
    for (int axis = 0; axis < 2; ++axis) {
        float inner = v[kInnerSize0 + axis];
        float border = v[kBorderSize0 + axis];
        if (border < 0) {
            const float taken = -inner * border;
            inner = inner + inner * border;
            border = taken;
        }
        inner_[axis] = inner;
        border_[axis] = border;
        outer_[axis] = inner + border;
        innerRecip_[axis] = Reciprocal(inner, 1e10f);
        borderRecip_[axis] = Reciprocal(border, 1e10f);
        outerRecip_[axis] = Reciprocal(outer_[axis], 1e10f);
    }
    cornerType_ = v[kCornerType];
}

// Centre, rotations, symmetry, swirl and jitter.
void GImgFunctor::PrepareRotations() {
    const float* v = values_;
    centreX_ = v[kCenter0];
    centreY_ = v[kCenter1];
    if (v[kRotationPeriod] == 0 && v[kCenterRotation] != 0) {
        const float a = v[kCenterRotation] * kDegree;
        const float c = std::cos(a), s = std::sin(a);
        const float cx = v[kCenter0], cy = v[kCenter1];
        centreX_ = c * (cx - 0.5f) + 0.5f - s * (cy - 0.5f);
        centreY_ = (cy - 0.5f) * c + 0.5f + (cx - 0.5f) * s;
    }
    localRotation_ = v[kRotation] * kDegree;
    centreRotation_ = v[kCenterRotation] * kDegree;
    totalRotation_ = localRotation_ + centreRotation_;
    cosTotal_ = std::cos(totalRotation_);
    sinTotal_ = std::sin(-totalRotation_);
    cosLocal_ = std::cos(localRotation_);
    sinLocal_ = std::sin(-localRotation_);
    symmetry_ = v[kSymmetry];
    if (symmetry_ > 0) {
        sector_ = kTwoPi / symmetry_;
        sectorRemainder_ = kTwoPi - sector_ * std::floor(kTwoPi / sector_);
    } else {
        sector_ = 0;
        sectorRemainder_ = 0;
    }
    symmetryPerTurn_ = symmetry_ * kInvTwoPi;
    swirl_ = v[kSwirl];
    jitterSpeed_[0] = v[kJitterSpeed] * 200.0f + 1.0f;
    jitterAmount_[0] = v[kJitter] * 2.0f;
    jitterSpeed_[1] = v[kJitter2Speed] * 200.0f + 1.0f;
    jitterAmount_[1] = v[kJitter2] * 2.0f;
}

// The profile's constants.
void GImgFunctor::PrepareProfile() {
    const float* v = values_;
    const float linearity = v[kProfilePar0];
    float b, d, c;
    if (linearity < 0) {
        deadZone_ = -linearity;
        deadZoneScale_ = linearity > -1 ? 1.0f / (linearity + 1.0f) : 1.0f;
        b = 0;
        d = 1;
        c = 0;
    } else {
        deadZone_ = 0;
        deadZoneScale_ = 1;
        d = 1 - linearity;
        c = 0.5f * linearity;
        b = linearity;
    }
    e_ = (1 - v[kProfilePar1]) * d * 0.5f;
    eRecip_ = Reciprocal(e_, 1.0f);
    knee_ = b + e_;
    c_ = c + 1;
    cRecip_ = Reciprocal(c_, 1.0f);
    steps_ = v[kProfilePar3];
    stepsRecip_ = Reciprocal(steps_, 0.0f);
    groove_ = v[kProfilePar2];
}

// Which distortions and noises take part, and which halves of the image
// mirror each other.
void GImgFunctor::PrepareFlags() {
    const float* v = values_;
    static constexpr struct {
        int param;
        int32_t bit;
    } kDistortions[] = {{kVertCurve, 1},  {kVertBorderCurve, 2}, {kHorCurve, 4},       {kHorBorderCurve, 8},
                        {kVertArch, 16},  {kHorArch, 32},        {kCentralArch, 64},   {kVertSheer, 128},
                        {kHorSheer, 256}, {kVertPerspect, 512},  {kHorPerspect, 1024}};
    distortionFlags_ = 0;
    for (const auto& d2 : kDistortions)
        if (v[d2.param] != 0) distortionFlags_ |= d2.bit;
    noiseFlags_ = 0;
    if (v[kNoiseAmount] != 0) noiseFlags_ |= 64;
    if (v[kNoiseVertCurve] != 0) noiseFlags_ |= 1;
    if (v[kNoiseHorCurve] != 0) noiseFlags_ |= 4;

    // Which halves of the image mirror each other.
    int32_t m = kMirrorLeftRight | kMirrorTopBottom | kMirrorHalfTurn;
    if (noiseFlags_ != 0) m = 0;
    if (centreX_ != 0.5f) m &= kMirrorTopBottom;
    if (centreY_ != 0.5f) m &= kMirrorLeftRight;
    if (v[kSymmetry] != 0) {
        if (totalRotation_ != 0 || v[kJitter] != 0 || v[kJitter2] != 0 || v[kSwirl] != 0)
            m &= ~(kMirrorLeftRight | kMirrorTopBottom);
        const float sym = v[kSymmetry];
        if (sym != std::floor(sym))
            m = 0;
        else if (std::fmod(sym, 2.0f) != 0)
            m &= kMirrorTopBottom;
    }
    if (v[kCenterRotationPeriod] != 0) m = 0;
    if (v[kVertSheer] != 0 || v[kHorSheer] != 0) m &= ~(kMirrorLeftRight | kMirrorTopBottom);
    if (v[kVertPerspect] != 0) m &= ~(kMirrorLeftRight | kMirrorHalfTurn);
    if (v[kHorPerspect] != 0) m &= ~(kMirrorTopBottom | kMirrorHalfTurn);
    mirrorFlags_ = m;
}

// Noise scales and amplitude.
void GImgFunctor::PrepareNoise() {
    const float* v = values_;
    const float zoom = v[kNoiseZoom], ratio = v[kNoiseRatio], amount = v[kNoiseAmount];
    noiseScaleX_ = (ratio + 1) * (1 - zoom) * 0.5f;
    noiseScaleY_ = (1 - zoom) * (1 - ratio) * 0.5f;
    noiseAmplitude_ = amount * std::fabs(amount) * (0.4f * zoom + 0.5f);
}

void GImgFunctor::Prepare() {
    PrepareSizes();
    PrepareRotations();
    PrepareProfile();
    PrepareFlags();
    PrepareNoise();
    prepared_ = true;
}

int32_t GImgFunctor::GetMirrorFlags() {
    if (!prepared_) Prepare();
    return mirrorFlags_;
}

float GImgFunctor::Curve(int i, float t) const {
    const float a = values_[i];
    if (a == 0) return 1.0f;
    const float m = std::fabs(t);
    float b;
    switch (WholeValue(values_[i + 1])) {
        case 2: b = 1 - m; break;
        case 1: b = m < 0.5f ? 1 - 2 * m * m : 2 * (1 - m) * (1 - m); break;
        case 0: b = 1 - t * t; break;
        default: b = t; break;
    }
    return a > 0 ? 1 + a * (a + 1) * b / 2 : 1 - a * (a - 1) * b / 2;
}

float GImgFunctor::Profile(float s) const {
    if (s <= 0) return 1.0f;
    if (s >= 1) return 0.0f;
    float base = 0;
    if (steps_ != 0) {
        const float d = std::floor(steps_ * s);
        s = (s - d / steps_) * steps_;
        base = 1 - 1 / steps_ - d / steps_;
    }
    float v = 1.0f;
    bool flat = false;
    if (deadZone_ != 0) {
        if (s < deadZone_)
            flat = true;
        else
            s = (s - deadZone_) * deadZoneScale_;
    }
    if (!flat && s > 0) {
        const float f = 1 - s;
        if (e_ > f) {
            const float u = 0.5f * f * eRecip_;
            v = u * u * (3 - 2 * u) * 2 * e_;
        } else if (f < knee_) {
            v = (f - e_) * 1.5f + e_;
        } else {
            const float u = (f - 1) * 0.5f / (1 - knee_) + 1;
            v = (u * u * (3 - 2 * u) - 1) * 2 * (1 - knee_) + c_;
        }
        v = v * cRecip_;
        if (groove_ != 0) v = v - groove_ * ((2 * v - 1) * (2 * v - 1) - 1);
    }
    return stepsRecip_ != 0 ? v * stepsRecip_ + base : v;
}

float GImgFunctor::FoldPeriod(float v, int periodIndex) const {
    const float period = values_[periodIndex];
    if (period > 1) {
        const float u = (v + 1) * period * 0.5f;
        v = std::fabs(2 * (u - std::floor(u)) - 1);
    }
    return v;
}

int GImgFunctor::Region(float& x, float& y) const {
    if (x <= inner_[0]) {
        x = FoldPeriod(x * innerRecip_[0], kCenterPeriod0);
        if (y <= inner_[1]) {
            y = FoldPeriod(y * innerRecip_[1], kCenterPeriod1);
            return 1;
        }
        y -= inner_[1];
        if (y > border_[1]) return 0;
        y *= borderRecip_[1];
        return 3;
    }
    x -= inner_[0];
    if (x > border_[0]) return 0;
    x *= borderRecip_[0];
    if (y <= inner_[1]) {
        y = FoldPeriod(y * innerRecip_[1], kCenterPeriod1);
        return 2;
    }
    y -= inner_[1];
    if (y > border_[1]) return 0;
    y *= borderRecip_[1];
    return 4;
}

float GImgFunctor::GetCornerRadius(float a, float b) const {
    const float k = cornerType_;
    if (k <= 0) return a + b;
    const float round = std::sqrt(a * a + b * b);
    if (k == 1) return round;
    if (k < 1) return (a + b) * (1 - k) + k * round;
    if (k == 2) return std::max(a, b);
    return std::max(a, b) * (k - 1) + (2 - k) * round;
}

float GImgFunctor::Clip(float v) const {
    const float k = v > 0 ? values_[kNoisePosClip] : values_[kNoiseNegClip];
    if (k == 0) return v;
    if (k < 0) return std::clamp(v, -(k + 1), k + 1);
    if (v >= k) return v - k;
    if (v <= -k) return v + k;
    return 0.0f;
}

float GImgFunctor::Noise1(float t) const {
    const float turbulence = values_[kNoiseFreqMod];
    if (turbulence != 0) t = t + 0.02f * turbulence * Noise1D(t);
    return Clip(Noise1D(t));
}

float GImgFunctor::Noise2(float x, float y) const {
    const float turbulence = values_[kNoiseFreqMod];
    float v;
    if (turbulence > 0) {
        const float n = Noise2D(x, y);
        v = Noise2D(x + 0.02f * turbulence * n, y + 0.02f * turbulence * n);
    } else if (turbulence < 0) {
        v = Noise2D(x + 0.02f * turbulence * Noise1D(y), y + 0.02f * turbulence * Noise1D(x));
    } else {
        v = Noise2D(x, y);
    }
    return Clip(v);
}

// Placement: about the centre, or in polar periods about the image's
// middle, and turned by the rotations.
void GImgFunctor::Place(float& x, float& y) const {
    const float* v = values_;
    const float polarPeriod = v[kCenterRotationPeriod];
    if (polarPeriod >= 1) {
        x -= 0.5f;
        y -= 0.5f;
        const float rho = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x) + centreRotation_ + 31.415928f;
        const float seg = kTwoPi / polarPeriod;
        a = a - seg * std::floor(a / seg + 0.5f);
        x = (1 / polarPeriod + (v[kCenter0] - 1) + std::cos(a) * rho) * polarPeriod;
        y = (std::sin(a) * rho + (v[kCenter1] - 0.5f)) * polarPeriod;
        if (localRotation_ != 0) {
            const float rx = x * cosLocal_ - y * sinLocal_;
            y = x * sinLocal_ + y * cosLocal_;
            x = rx;
        }
    } else {
        x -= centreX_;
        y -= centreY_;
        if (totalRotation_ != 0) {
            const float rx = x * cosTotal_ - y * sinTotal_;
            y = x * sinTotal_ + y * cosTotal_;
            x = rx;
        }
    }
}

void GImgFunctor::ShearAndPerspective(float& x, float& y) const {
    const float* v = values_;
    if (v[kHorSheer] != 0) x = x + v[kHorSheer] * y;
    if (v[kVertSheer] != 0) y = y + v[kVertSheer] * x;
    if (v[kHorPerspect] != 0) {
        const float q = 1 - v[kHorPerspect] * y;
        if (q != 0) x = x / q;
    }
    if (v[kVertPerspect] != 0) {
        const float q = 1 - v[kVertPerspect] * x;
        if (q != 0) y = y / q;
    }
}

// The symmetry fold; (ox, oy) keeps the unfolded point for the noise.
void GImgFunctor::Fold(float& x, float& y, float& ox, float& oy) const {
    const float* v = values_;
    const float sym = v[kSymmetry];
    if (sym == 2 && swirl_ == 0 && v[kJitter] == 0 && v[kJitter2] == 0) {
        x = std::fabs(x);
        y = std::fabs(y);
    } else if (sym == 0) {
        x = std::sqrt(x * x + y * y);
        y = 0;
    } else {
        const float theta = std::atan2(y, x);
        const float rho = std::sqrt(x * x + y * y);
        float phi = rho * swirl_ + theta;
        for (int j = 0; j < 2; ++j) {
            const float amount = jitterAmount_[j];
            if (amount > 0)
                phi = phi + amount * (std::sin(rho * jitterSpeed_[j]) + 1);
            else if (amount < 0)
                phi = phi - amount * (std::sin(rho * jitterSpeed_[j]) + 1) / (10 * rho + 0.1f);
        }
        if (sym != 1) {
            if (noiseFlags_ != 0) {
                ox = rho * std::cos(phi);
                oy = rho * std::sin(phi);
            }
            const float p1 = phi - sectorRemainder_ / 2;
            const float h = p1 > 0 ? sector_ / 2 : sector_ / 2 + kTwoPi;
            const float p2 = h + p1 - std::floor((h + p1) * symmetryPerTurn_) * sector_ - sector_ / 2;
            x = rho * std::cos(p2);
            y = rho * std::sin(p2);
        } else {
            x = rho;
            if (v[kRotationPeriod] != 0) phi = phi * v[kRotationPeriod];
            const float f = (phi - std::floor(phi * kInvTwoPi) * kTwoPi) * kInvTwoPi;
            y = 2 * std::min(f, 1 - f);
            ox = x;
            oy = y;
        }
        x = std::fabs(x);
        y = std::fabs(y);
    }
}

// Curvature and arches, with their noises; r is the height they scale.
void GImgFunctor::Bend(float& x, float& y, float& r, float ox, float oy) const {
    const float* v = values_;
    if ((distortionFlags_ & ~64) != 0 || (noiseFlags_ & 5) != 0) {
        const float nx = x * outerRecip_[0], ny = y * outerRecip_[1];
        if (v[kHorCurve] != 0 || v[kNoiseHorCurve] != 0) {
            float q = v[kHorCurve] != 0 ? Curve(kHorCurve, ny) : 1.0f;
            const float h = v[kNoiseHorCurve];
            if (h > 0) q = (h * h * Noise1(noiseScaleY_ * oy) + 1) * q;
            else if (h < 0) q = h * h * Noise1(noiseScaleY_ * oy) + q;
            x = q > 0 ? x / q : 10000.0f;
        }
        if (v[kVertCurve] != 0 || v[kNoiseVertCurve] != 0) {
            float q = v[kVertCurve] != 0 ? Curve(kVertCurve, nx) : 1.0f;
            const float h = v[kNoiseVertCurve];
            if (h > 0) q = (h * h * Noise1(noiseScaleX_ * ox) + 1) * q;
            else if (h < 0) q = h * h * Noise1(noiseScaleX_ * ox) + q;
            y = q > 0 ? y / q : 10000.0f;
        }
        if (v[kHorBorderCurve] != 0 && x > inner_[0]) {
            const float f = Curve(kHorBorderCurve, ny);
            if (f > 0) x = inner_[0] + (x - inner_[0]) / f;
        }
        if (v[kVertBorderCurve] != 0 && y > inner_[1]) {
            const float f = Curve(kVertBorderCurve, nx);
            if (f > 0) y = inner_[1] + (y - inner_[1]) / f;
        }
        if (v[kHorArch] != 0) r = r * Curve(kHorArch, nx);
        if (v[kVertArch] != 0) r = r * Curve(kVertArch, ny);
    }
}

void GImgFunctor::Evaluate(float* out, const float* px, const float* py) {
    if (!prepared_) Prepare();
    const float* v = values_;
    float x = *px, y = *py;
    float r = v[kHeight];

    Place(x, y);
    ShearAndPerspective(x, y);
    const float tilt = v[kElevationAmount] * x;
    float ox = x, oy = y;
    Fold(x, y, ox, oy);
    Bend(x, y, r, ox, oy);
    const int region = Region(x, y);

    if (v[kCentralArch] != 0 && region == 1) {
        const float g = Curve(kCentralArch, y) - 1;
        const float c = Curve(kCentralArch, x);
        const float w = (c - 1) * g;
        r = v[kCentralArch] > 0 ? r * (w + 1) : r * (1 - w);
    }

    if (v[kNoiseAmount] != 0) {
        const float n = Noise2(noiseScaleX_ * ox, noiseScaleY_ * oy);
        r = noiseAmplitude_ > 0 ? r + noiseAmplitude_ * r * n : r + noiseAmplitude_ * n;
    }

    switch (region) {
        case 0: *out = 0.0f; return;
        case 1: *out = tilt + r + v[kCenter2]; return;
        case 2: *out = tilt + r * Profile(x) + v[kCenter2]; return;
        case 3: *out = tilt + r * Profile(y) + v[kCenter2]; return;
        default: *out = tilt + r * Profile(GetCornerRadius(x, y)) + v[kCenter2]; return;
    }
}
