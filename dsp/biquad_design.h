#pragma once
// The bilinear-transform design of one second-order section, shared by the
// single biquad module (in float) and the biquad chain (in double): one
// routine for both precisions, so that the two cannot drift apart. The
// section types are TBiquadSection's.

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/biquad_section_type.h"

namespace dsp {

constexpr double kDesignPi = 3.14159265359;

template <typename T>
struct tBiquadDesignInput {
    long type = TBiquadSection::kPrototypeLowPass;
    T theta = 0;           // warped corner angle: pi x frequency (x factor) / rate, as the caller limits it
    double plainAngle = 0;  // pi x frequency / rate, without factor or limit
    double rateReciprocal = 1.0 / 44100.0;
    T q = 1, gain = 0, level = 1;
    T protoA = 0, protoB = 0;  // analog prototype B s^2 + A s + 1
    T shelfSlopeLimit = 2;      // largest slope S' of the second-order shelves
    bool mirroredShelves = false;  // every second-order shelf with b0 and b2 exchanged
    double allPassFactor = 0;      // first-order all-pass angle = frequency x factor / rate
    double frequency = 0;          // Hz, without factor
};

template <typename T>
struct tBiquadCoefficients {
    T b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, direct = 0;
};

// cos / sin of an angle in double precision, rounded to T.
template <typename T>
T CotOf(double angle) {
    return T(std::cos(angle) / std::sin(angle));
}

template <typename T>
void DesignShelf(const tBiquadDesignInput<T>& in, bool high, tBiquadCoefficients<T>& c) {
    const T one = 1, two = 2;
    const T G = std::pow(T(10), in.gain / T(40));
    const T slope = std::min(in.shelfSlopeLimit, in.q);
    const T W = two * in.theta;
    const T cw = std::cos(W), sw = std::sin(W);
    const T K = sw * std::sqrt(std::max(T(0), (G * G + one) / slope - (G - one) * (G - one)));
    if (high) {
        const T n = (G + one) - (G - one) * cw + K;
        c.b0 = G * ((G + one) + (G - one) * cw + K) / n;
        c.b1 = -two * G * ((G - one) + (G + one) * cw) / n;
        c.b2 = G * ((G + one) + (G - one) * cw - K) / n;
        c.a1 = two * ((G - one) - (G + one) * cw) / n;
        c.a2 = ((G + one) - (G - one) * cw - K) / n;
    } else {
        const T n = (G + one) + (G - one) * cw + K;
        c.b0 = G * ((G + one) - (G - one) * cw + K) / n;
        c.b1 = two * G * ((G - one) - (G + one) * cw) / n;
        c.b2 = G * ((G + one) - (G - one) * cw - K) / n;
        c.a1 = -two * ((G - one) + (G + one) * cw) / n;
        c.a2 = ((G + one) + (G - one) * cw - K) / n;
    }
}

// Coefficients of one section; types outside 0 to 14 give all zeros.
template <typename T>
tBiquadCoefficients<T> DesignBiquad(const tBiquadDesignInput<T>& in) {
    const T one = 1, two = 2;
    const T S = CotOf<T>(double(in.theta));
    const T S2 = S * S;
    const T A = in.protoA, B = in.protoB, Q = in.q;
    tBiquadCoefficients<T> c;
    switch (in.type) {
        case TBiquadSection::kPrototypeLowPass: {
            const T d = one / (S * A + one + S2 * B);
            c.b0 = c.b2 = d;
            c.b1 = two * d;
            c.a1 = two * (one - S2 * B) * d;
            c.a2 = (one - S * A + S2 * B) * d;
            break;
        }
        case TBiquadSection::kBandPass: {
            const T m = S / Q;
            const T n = m + one + S2;
            c.b0 = m / n;
            c.b2 = -c.b0;
            c.a1 = two * (one - S2) / n;
            c.a2 = one - two * m / n;
            break;
        }
        case TBiquadSection::kPrototypeHighPass: {
            const T d = one / (S * A + B + S2);
            c.b0 = c.b2 = S2 * d;
            c.b1 = -two * S2 * d;
            c.a1 = two * (B - S2) * d;
            c.a2 = (S2 + B - S * A) * d;
            break;
        }
        case TBiquadSection::kPeakBand:
        case TBiquadSection::kPeak: {
            // Q narrows with a cut so that boost and cut mirror each other.
            const T g = std::pow(T(10), in.gain / T(20)) - one;
            const T warp = T(in.plainAngle / std::tan(in.plainAngle));
            const T m = S / (warp * (g < T(0) ? Q * (g + one) : Q));
            const T n = m + one + S2;
            c.b0 = g * m / n;
            c.b2 = -c.b0;
            c.a1 = two * (one - S2) / n;
            c.a2 = one - two * m / n;
            if (in.type == TBiquadSection::kPeak) c.direct = one;
            break;
        }
        case TBiquadSection::kFirstOrderHighShelf: {
            // A cut moves the corner down with it.
            const T g = std::pow(T(10), in.gain / T(20)) - one;
            const T cc = CotOf<T>(g < T(0) ? in.plainAngle * double(g + one) : in.plainAngle);
            const T o = cc / (cc + one);
            c.b0 = g * o;
            c.b1 = -g * o;
            c.a1 = one - two * o;
            c.direct = one;
            break;
        }
        case TBiquadSection::kHighShelf:
        case TBiquadSection::kMirroredHighShelf:
            DesignShelf(in, true, c);
            if (in.mirroredShelves || in.type == TBiquadSection::kMirroredHighShelf) std::swap(c.b0, c.b2);
            break;
        case TBiquadSection::kLowShelf:
            DesignShelf(in, false, c);
            if (in.mirroredShelves) std::swap(c.b0, c.b2);
            break;
        case TBiquadSection::kFirstOrderLowShelf: {
            const T g = std::pow(T(10), in.gain / T(20)) - one;
            const double angle = g < T(0) ? std::atan(double(in.theta) / double(g + one)) : in.plainAngle;
            const T o = one / (CotOf<T>(angle) + one);
            c.b0 = c.b1 = g * o;
            c.a1 = two * o - one;
            c.direct = one;
            break;
        }
        case TBiquadSection::kFirstOrderLowPass: {
            const T o = one / (S + one);
            c.b0 = c.b1 = o;
            c.a1 = two * o - one;
            break;
        }
        case TBiquadSection::kFirstOrderHighPass: {
            const T o = S / (S + one);
            c.b0 = o;
            c.b1 = -o;
            c.a1 = one - two * o;
            break;
        }
        case TBiquadSection::kFirstOrderAllPass: {
            const T cc = CotOf<T>(in.frequency * in.allPassFactor * in.rateReciprocal);
            const T m = (one - cc) / (cc + one);
            c.b0 = m;
            c.b1 = one;
            c.a1 = m;
            break;
        }
        case TBiquadSection::kAllPass: {
            const T m = S / Q;
            const T n = m + one + S2;
            c.a1 = T(2.0 * (1.0 - double(S2)) / double(n));
            c.a2 = (one - m + S2) / n;
            c.b0 = c.a2;
            c.b1 = c.a1;
            c.b2 = one;
            break;
        }
        case TBiquadSection::kPrototypeBandPass: {
            const T N = one / (S * A + one + S2 * B);
            c.b0 = S * N;
            c.b2 = -S * N;
            c.a1 = two * (one - S2 * B) * N;
            c.a2 = N * (one - S * A + S2 * B);
            break;
        }
        default:
            return c;
    }
    c.b0 *= in.level;
    c.b1 *= in.level;
    c.b2 *= in.level;
    c.direct *= in.level;
    return c;
}

}  // namespace dsp
