#include "dsp/quadratic_resampler.h"

long CQuadraticResampler::Process(float* out, long maxOut, double step, const float* in,
                                  long inFrames, double rate, long tag, long stride, float* out2,
                                  const float* in2) {
    if (mode_ != 2) return 0;
    const bool summed = in2 != nullptr && out2 == nullptr;
    const bool separate = in2 != nullptr && out2 != nullptr;
    const double gain = summed ? 0.5 : 1.0;
    auto frame1 = [&](long i) -> double {
        double v = in[i * stride];
        if (summed) v += in2[i * stride];
        return v;
    };

    long read = 0;  // next input frame to take
    long advanced = 0;  // frames advanced, counted from one frame before `in`
    if (tag != tag_) {
        tag_ = static_cast<int32_t>(tag);
        prev1_ = cur1_ = next1_ = prev2_ = cur2_ = next2_ = 0.0;
        if (inFrames >= 2) {
            cur1_ = frame1(0);
            next1_ = frame1(1);
            if (separate) {
                cur2_ = in2[0];
                next2_ = in2[stride];
            }
            read = 2;
            advanced = 2;
        } else {
            read = inFrames;
        }
        phase_ = 0.0;
    }

    double r = rate;
    double glideStep = 0.0;
    long limit = maxOut;
    if (glide_ > 0) {
        r = rate_;
        glideStep = (rate - rate_) / glide_;
        if (limit > glide_) limit = glide_;
    }

    long written = 0;
    auto take = [&](long i) {
        prev1_ = cur1_;
        cur1_ = next1_;
        next1_ = frame1(i);
        if (separate) {
            prev2_ = cur2_;
            cur2_ = next2_;
            next2_ = in2[i * stride];
        }
        ++advanced;
    };

    if (step == r && phase_ == 0.0 && glide_ <= 0) {
        long n = inFrames - read;
        if (n > limit) n = limit;
        for (; written < n; ++written) {
            out[written] = static_cast<float>(cur1_ * gain);
            if (separate) out2[written] = static_cast<float>(cur2_);
            take(read++);
        }
    } else {
        const double invStep = 1.0 / step;
        for (; written < limit; ++written) {
            bool starved = false;
            while (phase_ >= step) {
                if (read >= inFrames) {
                    starved = true;
                    break;
                }
                take(read++);
                phase_ -= step;
            }
            if (starved) break;
            const double x = phase_ * invStep;
            const double wp = (x * x - x) * 0.5;
            const double wc = 1.0 - x * x;
            const double wn = (x * x + x) * 0.5;
            out[written] = static_cast<float>((prev1_ * wp + cur1_ * wc + next1_ * wn) * gain);
            if (separate) out2[written] = static_cast<float>(prev2_ * wp + cur2_ * wc + next2_ * wn);
            phase_ += r;
            r += glideStep;
        }
    }

    rate_ = r;
    consumed_ = static_cast<int32_t>(advanced);
    tag_ += static_cast<int32_t>(written);
    if (glide_ > 0) glide_ -= static_cast<int32_t>(written);
    return written;
}
