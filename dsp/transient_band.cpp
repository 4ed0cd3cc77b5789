#include "dsp/transient_band.h"

#include <cmath>

CTransientDetect* CTransientDetect::SetBandSpreadFactor(float factor) {
    if (!(factor >= 1.01f) && !std::isnan(factor)) factor = 1.01f;
    spreadFactor_ = factor;
    const double root = std::sqrt(static_cast<double>(factor));
    bandWidth_ = static_cast<float>(root - 1.0 / root);
    return this;
}
