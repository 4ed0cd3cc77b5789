#pragma once
// Helpers the DSP tests share: magnitudes measured from impulse responses,
// and analog transfer functions evaluated on the bilinear-warped frequency
// axis (the definition the digital designs follow).

#include <cmath>
#include <complex>
#include <vector>

namespace dsp_test {

using Complex = std::complex<double>;

// |sum h[n] e^(-i w n)| at frequency hz.
inline double MeasuredMagnitude(const std::vector<float>& impulseResponse, double hz, double rate) {
    Complex sum;
    const double w = 2.0 * M_PI * hz / rate;
    for (std::size_t n = 0; n < impulseResponse.size(); ++n) {
        sum += double(impulseResponse[n]) * std::polar(1.0, -w * double(n));
    }
    return std::abs(sum);
}

// s = i Omega, with Omega the test frequency warped and normalised to the
// corner angle (pi x corner / rate for a plain corner).
inline Complex WarpedS(double hz, double rate, double cornerAngle) {
    return Complex(0.0, std::tan(M_PI * hz / rate) / std::tan(cornerAngle));
}

inline double Db(double magnitude) { return 20.0 * std::log10(magnitude); }

}  // namespace dsp_test
