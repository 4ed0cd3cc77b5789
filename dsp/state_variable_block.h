#pragma once
// The state-variable filter's per-block form: its settings and state held
// for one block, one sample at a time, so that another module's loop can
// carry the filter's steps beside its own work.

#include <type_traits>

#include "dsp/multi_mode_filter.h"
#include "plugin-framework/proc_data.h"

// The filter's settings and state copied for one block, where a store to
// the output cannot be taken for a change of them.
struct CStateVariableFilter::TBlock {
    float f, d, g;
    long mode;
    const float* input;
    float* output;
    float band, low;

    // One sample in mode M; the mode is a constant here so that a loop
    // over a block has no per-sample branch on it.
    template <long M>
    void StepAs(long n) {
        const float x = input[n];
        if constexpr (M == kBandPassAdded) {
            // In place the band-pass is added to the input sample itself.
            const float hp = x - d * band - low + 1e-10f;
            band += f * hp;
            output[n] = (input == output ? x : output[n]) + g * band;
            low += f * band;
        } else {
            output[n] = Output<M>(x, f, d, g, band, low);
        }
    }

    // One sample's output in mode M, any mode but kBandPassAdded (which
    // reads its output buffer): for one filter in float, or for filters
    // side by side in vector lanes, each lane doing the same operations.
    template <long M, typename T>
    static T Output(T x, T f, T d, T g, T& b, T& a) {
        const T hp = x - d * b - a + 1e-10f;
        T y;
        switch (M) {
            case kHighPass: y = g * hp; b += f * hp; a += f * b; break;
            case kBandPass: b += f * hp; y = g * b; a += f * b; break;
            case kLowPass: b += f * hp; a += f * b; y = g * a; break;
            case kPeak: b += f * hp; a += f * b; y = g * (a - hp); break;
            case kNotch: b += f * hp; y = g * (x - d * b); a += f * b; break;
            case kBandBoost: b += f * hp; y = x + g * b * d; a += f * b; break;
            case kNormalisedBandPass: b += f * hp; y = g * b * d; a += f * b; break;
            default: y = g * hp * d; b += f * hp; a += f * b; break;
        }
        return y;
    }

    // Calls fn with the mode as a compile-time constant.
    template <typename Fn>
    static void WithMode(long mode, Fn fn) {
        switch (mode) {
            case kHighPass: fn(std::integral_constant<long, kHighPass>{}); break;
            case kBandPass: fn(std::integral_constant<long, kBandPass>{}); break;
            case kBandPassAdded: fn(std::integral_constant<long, kBandPassAdded>{}); break;
            case kLowPass: fn(std::integral_constant<long, kLowPass>{}); break;
            case kPeak: fn(std::integral_constant<long, kPeak>{}); break;
            case kNotch: fn(std::integral_constant<long, kNotch>{}); break;
            case kBandBoost: fn(std::integral_constant<long, kBandBoost>{}); break;
            case kNormalisedBandPass: fn(std::integral_constant<long, kNormalisedBandPass>{}); break;
            default: fn(std::integral_constant<long, kNormalisedHighPass>{}); break;
        }
    }
};

// The filter's loop inside the driver's: the filter's sample-to-sample chain
// then overlaps with the driver's independent work. The driver runs first
// at each sample, as if it had run over the whole block before the filter:
// it must call step(n) once for each frame n of the block, in order, right
// after its own work at frame n and nothing at n later on.
template <typename Drive>
void CStateVariableFilter::ProcessDrivenBy(long frames, Drive&& drive) {
    if (!IsEnabled() || frames != context_->GetBlockLength()) {
        drive([](long) {});
        Process();
        return;
    }
    TBlock block = BeginBlock();
    TBlock::WithMode(block.mode, [&](auto mode) {
        drive([&block](long n) { block.template StepAs<decltype(mode)::value>(n); });
    });
    band_ = block.band;
    low_ = block.low;
}
