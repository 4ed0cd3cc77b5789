#include "dsp/response_normalisation.h"

#include <cmath>

float ResponseNormalisationGain(float** samples, long channels, long length, float /*rate*/) {
    double energy = 0.0;
    for (long c = 0; c < channels; ++c)
        for (long i = 0; i < length; ++i) energy += double(samples[c][i]) * samples[c][i];
    return energy > 0.0 ? static_cast<float>(1.0 / std::sqrt(energy)) : 1.0f;
}
