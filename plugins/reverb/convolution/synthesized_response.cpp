#include "plugins/reverb/convolution/synthesized_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "dsp/filter_module.h"
#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr long kBlock = 2048;
constexpr long kMaxChannels = 8;
constexpr long kLfeKind = 8, kCentreKind = 7, kCentreSurroundKind = 6;
constexpr uint32_t kMultiplier = 1664525u, kIncrement = 1013904223u;
constexpr float kPrototypeA = 1.2872f, kPrototypeB = 0.4142f;

uint32_t NextState(uint32_t s) { return s * kMultiplier + kIncrement; }
float Signed(uint32_t s) { return static_cast<float>(static_cast<int32_t>(s)) * (1.0f / 2147483648.0f); }

// One noise source: reflections of decaying noise at glided random spacing.
struct Generator {
    uint32_t noise;
    uint32_t interval;
    long countdown = 0;
    float spacing;
    float amplitude = 1.0f;
    std::array<float, kBlock> block{};

    void Fill(long n, float decay, float glide, float finalSpacing) {
        for (long k = 0; k < n; ++k) {
            noise = NextState(noise);
            const float v = Signed(noise) * 0.01f;
            float step;
            if (--countdown <= 0) {
                interval = NextState(interval);
                countdown = static_cast<long>(std::fabs(Signed(interval)) * spacing + 0.5f);
                amplitude = 1.0f;
                step = -1.0f;
            } else {
                step = 1e-10f - amplitude;
            }
            block[k] = amplitude * v;
            amplitude += step * decay;
            spacing += (finalSpacing - spacing) * glide;
        }
    }
};

long FindOutputOfKind(const SSynthesisLayout& layout, long kind) {
    for (long j = 0; j < layout.outputs && j < static_cast<long>(layout.outputKinds.size()); ++j)
        if (layout.outputKinds[j] == kind) return j;
    return -1;
}

float Degrees(const std::vector<float>& positions, long index) {
    return index < static_cast<long>(positions.size()) ? positions[index] : 0.0f;
}

struct Geometry {
    long delay[kMaxChannels + 1][kMaxChannels] = {};
    long spread = 0;
};

// Start delays from the speaker positions: each row's source sits on a
// circle of radius 3 at its input's angle (the sum row in front), each
// output on the unit circle; the earliest record starts at 0.
Geometry SpeakerDelays(const SSynthesisLayout& layout, long rows, float rate, float stereoSpread) {
    Geometry g;
    const double k = 0.1 * stereoSpread * rate;
    long smallest = 0, largest = 0;
    bool first = true;
    for (long i = 0; i < rows; ++i) {
        const double a = i < layout.inputs ? Degrees(layout.inputDegrees, i) * 0.017453292 : 0.0;
        for (long j = 0; j < layout.outputs; ++j) {
            const double b = Degrees(layout.outputDegrees, j) * 0.017453292;
            const double dx = 3.0 * std::cos(a) - std::cos(b), dy = 3.0 * std::sin(a) - std::sin(b);
            const long d = static_cast<long>(std::sqrt(dx * dx + dy * dy) * k + 0.5);
            g.delay[i][j] = d;
            smallest = first ? d : std::min(smallest, d);
            largest = first ? d : std::max(largest, d);
            first = false;
        }
    }
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < layout.outputs; ++j) g.delay[i][j] -= smallest;
    g.spread = largest - smallest;
    return g;
}

std::unique_ptr<CFilterModule> BandFilter(CProcData* context, long type, float hz, float level, float* block) {
    auto filter = std::make_unique<CFilterModule>(context);
    filter->SetType(type);
    filter->SetPrototype(kPrototypeA, kPrototypeB);
    filter->SetOutputMode(CFilterModule::kOverwrite);
    filter->SetLevel(level);
    filter->SetFrequency(hz);
    filter->SetInput(0, block);
    filter->SetOutput(0, block);
    filter->Update();
    filter->Reset();
    return filter;
}

bool Usable(float v) { return std::isfinite(v); }

}  // namespace

uint32_t SynthesisSeedOffset(long index) {
    static const std::array<uint32_t, kSynthesisGenerators> table = [] {
        std::array<uint32_t, kSynthesisGenerators> t{};
        t[0] = 4031238955u;
        t[1] = 961418155u;
        uint32_t d1 = 1893747488u, d2 = 3320123392u, d3 = 2756182016u;
        for (long i = 2; i < kSynthesisGenerators; ++i) {
            t[i] = t[i - 1] + d1;
            d1 += d2;
            d2 += d3;
            d3 += 67108864u;
        }
        return t;
    }();
    return index >= 0 && index < kSynthesisGenerators ? table[index] : 0u;
}

namespace {

// The records, the LFE output left out: one per output of the one input, or
// one per input and output, and with two inputs over more than two outputs
// a summed row's records for the centre and the centre surround.
void AddRecords(SSynthesizedIR& ir, const SSynthesisLayout& layout, long count, long W, long spread) {
    const long lfe = FindOutputOfKind(layout, kLfeKind);
    const long centre = FindOutputOfKind(layout, kCentreKind);
    const long centreSurround = FindOutputOfKind(layout, kCentreSurroundKind);
    bool centreGiven = false;
    for (long j = 0; j < count; ++j) {
        long row = ir.mode == ePM_Direct ? 0 : j / layout.outputs;
        long output = j % layout.outputs;
        if (j >= layout.inputs * layout.outputs && ir.mode == ePM_SharedTail) {
            row = layout.inputs;
            output = (centre >= 0 && !centreGiven) ? centre : centreSurround;
            centreGiven = centreGiven || output == centre;
        }
        if (output == lfe) continue;
        SIRChannel record;
        record.length = static_cast<int32_t>(W);
        record.row = static_cast<int32_t>(row);
        record.output = static_cast<int32_t>(output);
        record.samples.assign(static_cast<size_t>(spread + W), 0.0f);
        ir.records.push_back(std::move(record));
    }
}

// The records' samples: seeded noise generators with growing reflection
// spacing, split at the crossover into a shared high band and a low band
// for each record, each record placed at its speaker's delay.
void RenderRecords(SSynthesizedIR& ir, const SSynthesisValues& values, uint32_t seed, float rate, long generators,
                   long W, const Geometry& geometry) {
    CProcData context(kBlock);
    context.SetSampleRate(rate);
    context.SetControlBlock(1);
    const float initial = values.initialSpacingMs * 0.001f * rate;
    const float final = values.finalSpacingMs * 0.001f * rate;
    const float decay = TimeConstant(0.005f * values.reflectionShape * std::max(values.initialSpacingMs, values.finalSpacingMs), rate);
    const float glide = TimeConstant(5.0f * values.rampTime * values.lengthSeconds, rate);
    std::vector<std::unique_ptr<Generator>> gens;
    for (long i = 0; i < generators; ++i) {
        auto g = std::make_unique<Generator>();
        g->noise = g->interval = seed + SynthesisSeedOffset(i);
        g->spacing = initial;
        gens.push_back(std::move(g));
    }
    const long made = static_cast<long>(ir.records.size());
    if (made == 0) return;  // a lone LFE output gets no reverb
    std::unique_ptr<CFilterModule> high;
    std::vector<std::unique_ptr<CFilterModule>> lows;
    if (made >= 2) {
        high = BandFilter(&context, CFilterModule::kFirstOrderHighPass, values.crossoverHz, -1.0f, gens[0]->block.data());
        for (long k = 0; k < made; ++k)
            lows.push_back(BandFilter(&context, CFilterModule::kFirstOrderLowPass, values.crossoverHz, 1.0f,
                                      gens[k + 1]->block.data()));
    }

    for (long pos = 0; pos < W; pos += kBlock) {
        const long n = std::min(kBlock, W - pos);
        context.BeginBlock(n, pos);
        for (auto& g : gens) g->Fill(n, decay, glide, final);
        const float* g0 = gens[0]->block.data();
        if (made == 1) {
            std::copy_n(g0, n, ir.records[0].samples.begin() + pos);
            continue;
        }
        high->Process();
        for (auto& low : lows) low->Process();
        if (made == 2) {
            float* g1 = gens[1]->block.data();
            float* g2 = gens[2]->block.data();
            const float f = 0.4142f * values.stereoSpread + 1.0f;
            for (long k = 0; k < n; ++k) {
                const float t = (g1[k] + g2[k]) * -values.stereoSpread;
                g1[k] = (g1[k] + t) * f;
                g2[k] = (g2[k] + t) * f;
                ir.records[0].samples[pos + k] = g0[k] + g1[k];
                ir.records[1].samples[pos + k] = g0[k] + g2[k];
            }
            continue;
        }
        for (long r = 0; r < made; ++r) {
            SIRChannel& record = ir.records[r];
            const float* low = gens[r + 1]->block.data();
            float* out = record.samples.data() + pos + geometry.delay[record.row][record.output];
            for (long k = 0; k < n; ++k) out[k] = g0[k] + low[k];
        }
    }
}

}  // namespace

std::optional<SSynthesizedIR> BuildSynthesizedIR(const SSynthesisLayout& layout, const SSynthesisValues& values,
                                                 uint32_t seed, float rate) {
    if (layout.inputs < 1 || layout.outputs < 1 || layout.inputs > kMaxChannels || layout.outputs > kMaxChannels)
        return std::nullopt;
    if (!(rate > 0.0f) || !Usable(rate) || !Usable(values.lengthSeconds) || !Usable(values.decayTime) ||
        !Usable(values.definition) || !Usable(values.stereoSpread) || !Usable(values.initialSpacingMs) ||
        !Usable(values.finalSpacingMs) || !Usable(values.reflectionShape) || !Usable(values.rampTime) ||
        !Usable(values.crossoverHz))
        return std::nullopt;

    SSynthesizedIR ir;
    const long centre = FindOutputOfKind(layout, kCentreKind);
    const long centreSurround = FindOutputOfKind(layout, kCentreSurroundKind);
    ir.mode = layout.inputs == 1 ? ePM_Direct : ePM_SharedTail;
    long count = ir.mode == ePM_Direct ? layout.outputs : layout.inputs * layout.outputs;
    const bool sumRecords = layout.inputs == 2 && layout.outputs > 2 && (centre >= 0 || centreSurround >= 0);
    if (sumRecords) count += (centre >= 0 ? 1 : 0) + (centreSurround >= 0 ? 1 : 0);
    const long generators = count + 2;
    if (generators > kSynthesisGenerators) return std::nullopt;

    const double lengthSamples = static_cast<double>(values.lengthSeconds) * values.decayTime * rate + 0.5;
    if (!(lengthSamples >= 1.0) || lengthSamples > static_cast<double>(kMaxSynthesisSamples)) return std::nullopt;
    const long W = static_cast<long>(lengthSamples);
    ir.tailStart = static_cast<long>(std::clamp(static_cast<double>(values.definition), 0.0, 1.0) * W);

    const long rows = layout.inputs + (sumRecords ? 1 : 0);
    const Geometry geometry = SpeakerDelays(layout, rows, rate, values.stereoSpread);
    if (static_cast<double>(count) * (geometry.spread + W) > static_cast<double>(kMaxSynthesisSamples))
        return std::nullopt;

    AddRecords(ir, layout, count, W, geometry.spread);
    RenderRecords(ir, values, seed, rate, generators, W, geometry);
    return ir;
}
