#include "dsp/dolph_chebyshev.h"

#include <cmath>

float DolphCheb(long N, long n, float r) {
    // A zero-length window or a side-lobe ratio outside (0, 1] has no
    // Chebyshev design: answer the rectangular tap.
    if (N < 1 || !(r > 0.0f) || r > 1.0f) return 1.0f;
    constexpr double kPi = 3.14159265359;
    const long M = 2 * N;
    const double K = double(M + 1);
    const float x0 = float(std::cosh(double(1.0f / float(2 * N)) * std::acosh(double(1.0f / r))));
    const float twoR = 2.0f * r;
    float sum = 1.0f;
    for (long i = 1; i <= N; ++i) {
        const double x = std::cos(double(i) * kPi / K) * x0;
        const double T = std::fabs(x) > 1.0 ? std::cosh(double(M) * std::acosh(x)) : std::cos(double(M) * std::acos(x));
        const double c = std::cos(double(2.0f * float(i)) * kPi * double(n) / K);
        sum = float(double(sum) + T * double(twoR) * c);
    }
    return float(double(sum) / K);
}
