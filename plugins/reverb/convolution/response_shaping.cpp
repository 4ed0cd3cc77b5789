#include "plugins/reverb/convolution/response_shaping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/multi_mode_filter.h"
#include "plugin-framework/proc_data.h"
#include "plugins/reverb/convolution/bezier_envelope.h"

namespace {

constexpr long kBlock = 2048;

float Unit(float v) { return std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }

// Times in ms for the volume envelope: the attack is its share of the decay
// time, the decay the rest of the response.
struct Times {
    float attack, decay;
};

void Configure(CBezierEnvelope& envelope, const SEnvelopeShape& s, Times t, float peak) {
    envelope.SetSegmentTime(CBezierEnvelope::kAttackTime, t.attack);
    envelope.SetSegmentTime(CBezierEnvelope::kDecayTime, t.decay);
    envelope.SetSegmentTime(CBezierEnvelope::kHoldTime, t.decay);
    envelope.SetLevelPoint(0, 0, Unit(s.initLevel));
    envelope.SetLevelPoint(0, 1, Unit(s.attackY1));
    envelope.SetLevelPoint(0, 2, Unit(s.attackY2));
    envelope.SetLevelPoint(0, 3, Unit(peak));
    envelope.SetLevelPoint(1, 0, Unit(peak));
    envelope.SetLevelPoint(1, 1, Unit(s.decayY1));
    envelope.SetLevelPoint(1, 2, Unit(s.decayY2));
    envelope.SetLevelPoint(1, 3, Unit(s.endLevel));
    const long a = t.attack != 0.0f ? CBezierEnvelope::kWholeSpan : 0;
    envelope.SetTimePoint1(a, s.attackX1);
    envelope.SetTimePoint2(a, s.attackX2);
    const long b = t.decay != 0.0f ? CBezierEnvelope::kWholeSpan : 1;
    envelope.SetTimePoint1(b, s.decayX1);
    envelope.SetTimePoint2(b, s.decayX2);
}

float NonNegative(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }

}  // namespace

void ShapeIR(std::vector<SIRChannel>& records, const SResponseShape& shape, float rate) {
    if (records.empty() || !(rate > 0.0f) || !std::isfinite(rate)) return;
    const long T = records.front().length;
    if (T <= 0) return;
    const float ms = static_cast<float>(T) / rate * 1000.0f;

    CProcData context(kBlock);
    context.SetSampleRate(rate);
    context.SetControlBlock(1);
    std::vector<float> volume(kBlock), cutoff(kBlock), silent(kBlock);

    const SEnvelopeShape& v = shape.volume;
    const float attack = v.decayTime > 0.0f ? NonNegative(ms * v.attackTime / v.decayTime) : 0.0f;
    const Times volumeTimes{attack, std::max(0.0f, ms - attack)};
    const long attackSamples = static_cast<long>(static_cast<double>(attack) * 0.001 * rate);
    CBezierEnvelope volumeEnvelope(&context, 0);
    volumeEnvelope.SetOutput(0, volume.data());
    Configure(volumeEnvelope, v, volumeTimes, 1.0f);

    const SEnvelopeShape& f = shape.filter;
    const float filterAttack = NonNegative(ms * f.attackTime);
    const Times filterTimes{filterAttack, std::max(0.0f, NonNegative(ms * f.decayTime) - filterAttack)};
    CBezierEnvelope filterEnvelope(&context, 0);
    filterEnvelope.SetHoldEndLevel(true);
    filterEnvelope.SetOutput(0, cutoff.data());
    Configure(filterEnvelope, f, filterTimes, f.maxLevel);

    CMultiModeFilter filter(&context, true);
    filter.SetMode(shape.filterMode);
    filter.SetQ(shape.filterResonance);
    filter.SetFrequency(shape.cutoffOffset);
    filter.SetControlInput(0, cutoff.data());
    filter.SetControlInput(1, silent.data());

    for (SIRChannel& record : records) {
        const long length = std::min<long>(T, static_cast<long>(record.samples.size()));
        if (record.length <= 0 || length <= 0) continue;
        filterEnvelope.Reset();
        filterEnvelope.Start();
        volumeEnvelope.Reset();
        volumeEnvelope.Start();
        filter.Reset();
        for (long pos = 0; pos < length; pos += kBlock) {
            const long n = std::min(kBlock, length - pos);
            context.BeginBlock(n, pos);
            float* samples = record.samples.data() + pos;
            if (shape.filterOn) {
                filterEnvelope.Render();
                filter.SetInput(0, samples);
                filter.SetOutput(0, samples);
                filter.Process();
            }
            volumeEnvelope.Render();
            for (long i = 0; i < n; ++i) {
                float gain = volume[i];
                // A linear 1..0 becomes 0 dB down to -50 dB after the attack.
                if (shape.exponentialDecay && pos + i >= attackSamples) gain = std::pow(10.0f, 2.5f * (gain - 1.0f));
                samples[i] *= gain;
            }
        }
        if (shape.reverse) std::reverse(record.samples.begin(), record.samples.begin() + length);
    }
}
