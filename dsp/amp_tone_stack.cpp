#include "dsp/amp_tone_stack.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

#include "dsp/biquad_chain.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long PK = CBiquadChain::kPeak;
constexpr long LS = CBiquadChain::kLowShelf;
constexpr long HS = CBiquadChain::kHighShelf;
constexpr long HSm = CBiquadChain::kMirroredHighShelf;
constexpr long HP1 = CBiquadChain::kFirstOrderHighPass;
constexpr long LP1 = CBiquadChain::kFirstOrderLowPass;
constexpr long LPr = CBiquadChain::kPrototypeLowPass;
constexpr long HPr = CBiquadChain::kPrototypeHighPass;
enum { A = 0, B = 1, C = 2, D = 3 };

// Breakpoint lookup without extrapolation: the end values hold outside.
// Built from stack arrays so that a design allocates nothing.
template <size_t N>
float T(float x, const float (&xs)[N], const float (&ys)[N]) {
    if (!(x > xs[0])) return ys[0];
    for (size_t i = 1; i < N; ++i)
        if (x <= xs[i]) return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    return ys[N - 1];
}

constexpr float X5[5] = {-1, -0.5f, 0, 0.5f, 1};
constexpr float X6[6] = {-1, -0.6f, -0.2f, 0.2f, 0.6f, 1};
constexpr float X7[7] = {-1, -0.666f, -0.333f, 0, 0.333f, 0.666f, 1};
constexpr float X9a[9] = {-1, -0.6f, -0.2f, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
constexpr float X9b[9] = {-1, -0.7f, -0.4f, -0.2f, 0, 0.2f, 0.4f, 0.7f, 1};
constexpr float X11[11] = {-1, -0.8f, -0.6f, -0.4f, -0.2f, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1};

using L5 = float[5];
using L6 = float[6];
using L7 = float[7];
using L9 = float[9];
using L11 = float[11];

float Lvl(float dB) { return std::pow(10.0f, dB / 20.0f); }

}  // namespace

CAmpToneStack::CAmpToneStack(CProcData* context, long channels)
    : CDSPModule(context), channels_(channels > 1 ? 2 : 1) {
    for (int c = 0; c < 2; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    changed_[0] = true;
}

CAmpToneStack::~CAmpToneStack() = default;

float* CAmpToneStack::SetInput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    inputs_[index] = buffer ? buffer : ZeroBuffer();
    if (chains_[A]) chains_[A]->SetInput(index, inputs_[index]);
    return inputs_[index];
}

float* CAmpToneStack::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    if (chains_[A]) {
        chains_[A]->SetOutput(index, outputs_[index]);
        for (int k = B; k <= D; ++k) chains_[k]->SetInput(index, outputs_[index]);
    }
    return outputs_[index];
}

void CAmpToneStack::Update() {
    const long maxBlock = context_->GetMaxBlock();
    for (int c = 0; c < channels_; ++c)
        for (auto& buffer : parallel_buffers_[c])
            buffer.reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
    for (auto& chain : chains_) {
        chain.reset(GCheckAlloc(new (std::nothrow) CBiquadChain(channels_, kBands, context_, true, false)));
        chain->Update();
        for (long b = 0; b < kBands; ++b) chain->SetBandActive(0, b, false, true);
    }
    for (int c = 0; c < channels_; ++c) {
        chains_[A]->SetInput(c, inputs_[c]);
        chains_[A]->SetOutput(c, outputs_[c]);
        for (int k = B; k <= D; ++k) {
            chains_[k]->SetInput(c, outputs_[c]);
            chains_[k]->SetOutput(c, parallel_buffers_[c][k - 1].get());
        }
    }
    for (int k = B; k <= D; ++k) chains_[k]->SetEnabled(false);
    initialised_ = true;
}

void CAmpToneStack::Reset() {
    for (auto& chain : chains_)
        if (chain) chain->Reset();
}

void CAmpToneStack::Process() {
    if (!IsEnabled() || !initialised_) return;
    chains_[A]->Process();
    if (!parallel_) return;
    for (int k = B; k <= D; ++k)
        if (chains_[k]->IsEnabled()) chains_[k]->Process();
    const long frames = context_->GetBlockLength();
    for (int c = 0; c < channels_; ++c) {
        float* out = outputs_[c];
        std::fill_n(out, frames, 0.0f);
        for (int k = B; k <= D; ++k) {
            if (!chains_[k]->IsEnabled()) continue;
            const float* part = parallel_buffers_[c][k - 1].get();
            for (long n = 0; n < frames; ++n) out[n] += part[n];
        }
    }
}

void CAmpToneStack::SetParameter(unsigned long index, float value, bool design) {
    if (index >= kParameters) return;
    if (value != p_[index]) changed_[index] = true;
    if (changed_[0]) std::fill(std::begin(changed_), std::end(changed_), true);
    p_[index] = value;
    if (design) Design();
}

bool CAmpToneStack::Any(std::initializer_list<int> knobs, bool all) const {
    if (all) return true;
    for (int k : knobs)
        if (changed_[k]) return true;
    return false;
}

void CAmpToneStack::SetBand(int chain, int band, long type, float hz, float q, float gain, float level) {
    CBiquadChain& c = *chains_[chain];
    c.SetBandActive(0, band, true, true);
    c.SetType(0, band, type, false);
    c.SetFrequency(0, band, hz, false);
    if (type != HP1 && type != LP1) c.SetResonance(0, band, q, corner_, false);
    c.SetGain(0, band, gain, false);
    c.SetLevel(0, band, level, true);
}

void CAmpToneStack::SwitchAllOff() {
    for (auto& chain : chains_)
        for (long b = 0; b < kBands; ++b) chain->SetBandActive(0, b, false, true);
}

void CAmpToneStack::SetParallel(bool on) {
    parallel_ = on;
    for (int k = B; k <= D; ++k) chains_[k]->SetEnabled(on);
}

void CAmpToneStack::Design() {
    const int model = static_cast<int>(p_[0]);
    if (!initialised_ || model < 0 || model > 10) {
        std::fill(std::begin(changed_), std::end(changed_), false);
        return;
    }
    const bool all = changed_[0];
    if (all) SwitchAllOff();
    corner_ = model >= 9 ? 0.0f : -3.0f;
    SetParallel(model >= 2 && model <= 4);
    switch (model) {
        case 0: DesignModel0(all); break;
        case 1: DesignModel1(all); break;
        case 2: DesignModel2(); break;
        case 3: DesignModel3(); break;
        case 4: DesignModel4(); break;
        case 5: DesignModel5(); break;
        case 6: DesignModel6(); break;
        case 7: DesignModel7(); break;
        case 8: DesignModel8(); break;
        case 9: DesignModel9(all); break;
        default: DesignModel10(all); break;
    }
    std::fill(std::begin(changed_), std::end(changed_), false);
}

void CAmpToneStack::DesignModel0(bool all) {
    const float* p = p_;
    if (Any({1}, all)) {
        SetBand(A, 0, PK, 55, 0.48f, 10 * p[1]);
        SetBand(A, 1, PK, 420, 1, -4 * p[1]);
    }
    if (Any({4}, all)) SetBand(A, 2, PK, 800, 0.98f, 6 * p[4]);
    if (Any({10}, all)) {
        SetBand(A, 3, HS, 3150, 0.71f, 7 * p[10]);
        SetBand(A, 4, PK, 1400, 1, -2 * p[10]);
    }
}

void CAmpToneStack::DesignModel1(bool all) {
    const float* p = p_;
    const float t = (1 + p[10]) / 2;
    if (Any({1}, all))
        SetBand(A, 0, LS, T(p[1], X5, L5{2000, 650, 430, 315, 300}), 0.5f, T(p[1], X5, L5{0, 8, 11, 14, 16}));
    if (Any({1, 4, 10}, all)) {
        const float b = (p[1] + 1) / 2;
        const float w = b < 0.5f ? 1 - 4 * (b - 0.5f) * (b - 0.5f) : 1.0f;
        SetBand(A, 2, PK, 1700 - 1200 * t, 1, 6 * p[4] + w * T(p[10], X5, L5{0, -0.5f, -1.5f, -3, -5}));
    }
    if (Any({10}, all))
        SetBand(A, 3, HS, 2200 - 800 * t, 0.56f, T(p[10], X5, L5{0, 2.5f, 4.5f, 10.5f, 19}),
                Lvl(T(p[10], X5, L5{0, -1.5f, -3.5f, -5, -8})));
}

void CAmpToneStack::DesignModel2() {
    const float* p = p_;
    const float m = (1 + p[4]) / 2;
    SetBand(A, 2, LS, 265 + 685 * m, 0.7f, m - 3);
    SetBand(A, 3, HS, 3300, 0.5f, T(p[10], X6, L6{-4.5f, -4.5f, -4.5f, -4, -1.5f, 0}));
    SetBand(B, 0, HP1, T(p[1], X6, L6{5000, 710, 160, 35, 25, 20}), 0.71f, 0,
            Lvl(T(p[1], X6, L6{-24, 5, 5, 5, 5, 5})));
    SetBand(B, 1, PK, 7500, 0.39f, -9);
    SetBand(B, 2, LP1, 335, 0.71f, 0);
    SetBand(C, 0, PK, 470, 0.57f, 13, Lvl(T(p[4], X6, L6{-62, -38, -29, -19.5f, -11, -9.5f})));
    SetBand(D, 0, HPr, 600, 0.57f, 0, Lvl(T(p[10], X6, L6{-62, -25, -17, -7, -1, 0})));
}

void CAmpToneStack::DesignModel3() {
    const float* p = p_;
    SetBand(B, 0, HP1, T(p[1], X5, L5{4000, 170, 70, 25, 20}), 0.71f, 0, Lvl(T(p[1], X5, L5{-3, 3, 3, 3, 3})));
    SetBand(B, 1, PK, 1180, 0.39f, -2.5f);
    SetBand(B, 2, LPr, 300, 0.71f, 0);
    SetBand(C, 0, PK, 280, 0.88f, 18, Lvl(T(p[4], X5, L5{-80, -47, -42, -26, -17})));
    SetBand(D, 0, HPr, 250, 0.79f, 0, Lvl(T(p[10], X5, L5{-50, -22, -10, -3, 0})));
}

void CAmpToneStack::DesignModel4() {
    const float* p = p_;
    const int position = static_cast<int>(p[5]);
    const float fm = position == 0 ? 0.25f : position == 1 ? 0.5f : position == 3 ? 2.0f : position == 4 ? 4.0f : 1.0f;
    SetBand(A, 0, LS, 134, 0.5f, 18);
    SetBand(A, 1, PK, 850, 0.71f, 1.5f);
    SetBand(A, 3, PK, 6700, 0.71f, -5, Lvl(T(p[10], X5, L5{0, -0.5f, -1.5f, -4, -4.5f}) + 8));
    SetBand(B, 0, HP1, T(p[1], X5, L5{1200, 900, 300, 118, 70}), 0.71f, 0,
            Lvl(T(p[1], X5, L5{-8, 0, 0, 0, 0}) - 9));
    SetBand(B, 1, PK, 7400, 0.43f, 7.5f);
    SetBand(B, 2, LP1, 425, 0.71f, 0);
    SetBand(C, 0, HP1, 760 * fm, 0.71f, 0, Lvl(T(p[4], X5, L5{-62, -10, -4.6f, -1.6f, 0}) - 7.5f));
    SetBand(C, 1, PK, 250 * fm, 0.48f, 4);
    SetBand(C, 2, PK, 4550 * fm, 0.48f, 5);
    SetBand(D, 0, HP1, 4250, 0.71f, 0, Lvl(T(p[10], X5, L5{-62, -26, -17, -3.6f, 0}) - 11.5f));
    SetBand(D, 1, HSm, 116, 0.67f, 24);
    SetBand(D, 2, LP1, 14000, 0.71f, 0);
}

void CAmpToneStack::DesignModel5() {
    const float* p = p_;
    SetBand(A, 0, LS, T(p[1], X9a, L9{60, 60, 60, 60, 60, 70, 85, 114, 130}),
            T(p[1], X9a, L9{0.3f, 0.3f, 0.3f, 0.5f, 0.71f, 0.71f, 0.6f, 0.6f, 0.5f}),
            T(p[1], X9a, L9{-19, -14, -6, 0, 8, 13, 15, 17, 19}));
    SetBand(A, 1, PK, T(p[1], X9a, L9{600, 600, 600, 600, 600, 500, 500, 600, 600}), 0.51f,
            T(p[1], X9a, L9{-1, 0, 0, 0, -1, -1, -1, -1, -1}));
    static constexpr float kQ[5][9] = {
        {1.6f, 0.83f, 0.19f, 0.1f, 0.1f, 0.1f, 0.21f, 1.1f, 1.9f},
        {2, 1.1f, 0.24f, 0.1f, 0.1f, 0.12f, 0.27f, 1.4f, 2.35f},
        {2.5f, 1.4f, 0.28f, 0.1f, 0.1f, 0.15f, 0.33f, 1.7f, 2.8f},
        {2.65f, 1.4f, 0.31f, 0.12f, 0.1f, 0.15f, 0.35f, 1.8f, 3.1f},
        {2.8f, 1.4f, 0.33f, 0.15f, 0.15f, 0.15f, 0.37f, 1.9f, 3.4f},
    };
    static constexpr float kG0[9] = {-18.5f, -13.5f, -4.5f, -1.5f, 0, 1.5f, 5, 16, 20};
    static constexpr float kG1[9] = {-18.5f, -13.5f, -4.25f, -1.5f, 0, 1.75f, 5.25f, 16.5f, 20.5f};
    static constexpr float kG2[9] = {-18.5f, -13.5f, -4, -1.5f, 0, 2, 5.5f, 17, 21};
    const int position = static_cast<int>(p[5]);
    const int row = position >= 0 && position <= 3 ? position : 4;
    float hz;
    switch (row) {
        case 0: hz = 210; break;
        case 1: hz = 440; break;
        case 2: hz = p[4] < 0 ? 830.0f : 820.0f; break;
        case 3: hz = 1600; break;
        default: hz = 2650; break;
    }
    const float(&g)[9] = row == 1 || row == 3 ? kG1 : row == 2 ? kG2 : kG0;
    SetBand(A, 2, PK, hz, T(p[4], X9b, kQ[row]), T(p[4], X9b, g));
    SetBand(A, 3, HS, T(p[10], X9a, L9{2500, 1100, 640, 490, 340, 300, 370, 640, 710}),
            T(p[10], X9a, L9{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.4f, 0.4f}),
            T(p[10], X9a, L9{-24, -10, -3.5f, 0, 4, 7.5f, 10.5f, 17.5f, 19}),
            Lvl(T(p[10], X9a, L9{1, 0.5f, 0.5f, 0, -0.5f, -1, -1, -1, -1})));
}

void CAmpToneStack::DesignModel6() {
    const float* p = p_;
    SetBand(A, 0, LS, T(p[1], X11, L11{85, 85, 85, 85, 85, 85, 85, 85, 85, 116, 150}),
            T(p[1], X11, L11{0.5f, 0.5f, 0.5f, 0.5f, 0.63f, 0.63f, 0.63f, 0.63f, 0.63f, 0.63f, 0.63f}),
            T(p[1], X11, L11{-15, -11.5f, -8, -4.5f, -2, 0, 3, 7, 12, 14, 16}));
    SetBand(A, 1, PK, T(p[1], X11, L11{400, 475, 550, 400, 350, 250, 220, 250, 450, 450, 600}), 0.48f,
            T(p[1], X11, L11{-0.5f, 0, 0.5f, 0.5f, 0, 0, -0.5f, -1, -1, -1, -0.5f}));
    struct Mid {
        float a2Hz, a3Hz, a3Q;
        float g[11], q[11], h[11];
    };
    static constexpr Mid kMids[5] = {
        {182, 4000, 0.6f,
         {-15.5f, -13, -8, -3, -1.5f, 0, 1.5f, 3, 6, 9, 12},
         {0.67f, 0.48f, 0.25f, 0.13f, 0.1f, 0.1f, 0.1f, 0.13f, 0.21f, 0.33f, 0.51f},
         {1, 1, 0.7f, 0.5f, 0.2f, 0, -0.2f, -0.5f, -0.5f, -0.5f, -0.5f}},
        {400, 4000, 0.6f,
         {-15.5f, -11, -8, -4, -2, 0, 2, 4, 6, 9, 11.5f},
         {1.4f, 0.79f, 0.54f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.41f, 0.71f, 1},
         {1, 1, 0.7f, 0.5f, 0, 0, 0, -0.5f, -0.5f, -0.7f, -0.7f}},
        {1420, 6000, 0.79f,
         {-15, -12, -8, -4, -2, 0, 1.5f, 3, 6, 9, 11.5f},
         {1.7f, 1.2f, 0.67f, 0.37f, 0.31f, 0.26f, 0.31f, 0.39f, 0.64f, 0.93f, 1.3f},
         {2.5f, 2.5f, 2, 1.5f, 0.5f, 0, -0.5f, -1, -1.5f, -1.5f, -2}},
        {2350, 8700, 0.8f,
         {-15, -11.5f, -7.5f, -4.5f, -2, 0, 2, 4, 7, 9.5f, 11.5f},
         {1.1f, 0.67f, 0.39f, 0.25f, 0.2f, 0.2f, 0.2f, 0.25f, 0.41f, 0.6f, 0.83f},
         {3.5f, 3.5f, 3, 2, 1, 0, -1, -2, -2.5f, -3, -3.5f}},
        {740, 6000, 0.71f,
         {-15.5f, -12, -8, -3.5f, -1.5f, 0, 1.5f, 3.5f, 6.5f, 10, 12},
         {1, 0.67f, 0.37f, 0.2f, 0.15f, 0.15f, 0.15f, 0.2f, 0.35f, 0.6f, 0.79f},
         {2.5f, 2, 2, 1, 0.5f, 0, -0.5f, -1, -1.5f, -1.5f, -1.5f}},
    };
    const int position = static_cast<int>(p[5]);
    const Mid& mid = kMids[position == 0 ? 0 : position == 1 ? 1 : position == 3 ? 2 : position == 4 ? 3 : 4];
    SetBand(A, 2, PK, mid.a2Hz, T(p[4], X11, mid.q), T(p[4], X11, mid.g));
    SetBand(A, 3, PK, mid.a3Hz, mid.a3Q, T(p[4], X11, mid.h));
    const bool lowRate = context_->GetSampleRate() < 60000.0f;
    SetBand(A, 4, HS,
            T(p[10], X11, L11{20000, 20000, 17000, 15000, 15000, 15000, 15000, 15000, 17000, 18800, 20000}), 0.5f,
            lowRate ? T(p[10], X11, L11{-24, -16, -2, -2, -1, 0, 0.5f, 1.5f, 3, 4, 4})
                    : T(p[10], X11, L11{-12, -2.5f, 0, -0.5f, -0.5f, 0, 0, 0, 0, 0, 0}));
    SetBand(A, 5, PK, T(p[10], X11, L11{10800, 7800, 5600, 3000, 2600, 2600, 2600, 2600, 3000, 6000, 9000}),
            T(p[10], X11, L11{1, 0.51f, 0.28f, 0.2f, 0.17f, 0.16f, 0.15f, 0.15f, 0.2f, 0.25f, 0.28f}),
            T(p[10], X11, L11{-24, -16, -9, -3.5f, -1, 0, 1, 3.5f, 7.5f, 14, 18}));
    SetBand(A, 6, PK, T(p[10], X11, L11{270, 220, 190, 80, 80, 80, 80, 80, 80, 80, 80}), 0.5f,
            T(p[10], X11, L11{1, 1, 1, 0.5f, 0, 0, -0.5f, 0, 0, 0, 0}));
}

void CAmpToneStack::DesignModel7() {
    const float* p = p_;
    SetBand(A, 0, LS, 65, 0.3f, 16 * p[1]);
    const int position = static_cast<int>(p[5]);
    static constexpr float kHz[5] = {220, 450, 800, 1600, 3000};
    static constexpr float kK[5] = {1.5f, 1.8f, 1.9999999f, 2.4f, 2.7f};
    const bool known = position >= 0 && position <= 4;
    SetBand(A, 2, PK, known ? kHz[position] : 800.0f, known ? kK[position] * p[4] * p[4] + 0.1f : 0.1f,
            12 * p[4] * std::fabs(p[4]));
    SetBand(A, 3, HS, 6900, 0.5f, 13.5f * p[10]);
    const float half = 0.5f * context_->GetSampleRate();
    SetBand(A, 4, LP1, half + std::min(p[10], 0.0f) * (half - 20000.0f), 0.71f, 0);
}

void CAmpToneStack::DesignModel8() {
    const float* p = p_;
    SetBand(A, 0, LS, 350, 0.89f, T(p[1], X7, L7{-10, -7.5f, -3.5f, 0, 3.5f, 7.5f, 10}));
    SetBand(A, 1, PK, T(p[1], X7, L7{102, 102, 126, 126, 126, 102, 102}),
            T(p[1], X7, L7{1, 0.71f, 0.71f, 0.71f, 0.71f, 0.71f, 1}), T(p[1], X7, L7{-1.5f, -1, -0.5f, 0, 0.5f, 1, 1.5f}));
    SetBand(A, 2, PK, T(p[1], X7, L7{1160, 1000, 850, 850, 850, 1000, 1160}), 0.71f,
            T(p[1], X7, L7{0.5f, 1, 1, 0, -1, -1, -0.5f}));
    const float knob = 2 * p[6] - 1;
    const float hz = static_cast<int>(p[5]) == 0 ? T(knob, X7, L7{83, 160, 245, 350, 475, 700, 890})
                                                 : T(knob, X7, L7{770, 1500, 2350, 3200, 4500, 6500, 8200});
    const float s = p[7] >= 0 ? std::pow(2.5f, p[7]) : std::pow(2.85f, p[7]);
    SetBand(A, 3, PK, hz, T(p[4], X7, L7{3.8f, 2.9f, 2, 1.5f, 2, 2.9f, 3.8f}) * s,
            T(p[4], X7, L7{-12, -8.5f, -4, 0, 4, 8.5f, 12}));
    SetBand(A, 4, HS, T(p[10], X7, L7{2100, 2000, 1900, 1900, 1900, 2000, 2100}), 0.63f,
            T(p[10], X7, L7{-10.5f, -7.5f, -3.6f, 0, 3.6f, 7.5f, 10.5f}));
    SetBand(A, 5, PK, T(p[10], X7, L7{660, 620, 580, 580, 580, 620, 660}), 0.6f,
            T(p[10], X7, L7{1.6f, 1.2f, 0.6f, 0, -0.6f, -1.2f, -1.8f}));
}

void CAmpToneStack::DesignModel9(bool all) {
    const float* p = p_;
    auto G = [](float k) { return T(k, X11, L11{-14.5f, -14, -12, -10, -6, 0, 6, 10.5f, 12.5f, 14.5f, 15}); };
    auto Q = [](float k) { return T(k, X11, L11{1.4f, 1.4f, 1.1f, 0.93f, 0.71f, 0.5f, 0.71f, 0.98f, 1.1f, 1.4f, 1.4f}); };
    auto sweep = [](float k) { return 1 + 3.6f * k + 5.4f * k * k; };
    if (Any({1}, all)) {
        SetBand(A, 0, PK, T(p[1], X11, L11{23, 23, 23, 24, 24, 28, 31.5f, 31.5f, 31.5f, 31.5f, 31.5f}),
                T(p[1], X11, L11{0.43f, 0.41f, 0.35f, 0.25f, 0.18f, 0.18f, 0.23f, 0.35f, 0.43f, 0.51f, 0.51f}),
                T(p[1], X11, L11{-16, -15.5f, -13.5f, -11, -6.5f, 0, 6, 11, 13, 15, 15.5f}));
        SetBand(A, 1, PK, T(p[1], X11, L11{1000, 1000, 1000, 1000, 1000, 825, 650, 650, 650, 750, 750}), 0.6f,
                T(p[1], X11, L11{1, 1, 1, 0.75f, 0.5f, 0, -0.5f, -0.5f, -0.75f, -1, -1}));
    }
    if (Any({2, 3}, all)) SetBand(A, 2, PK, 31.5f * sweep(p[3]), (1.2f - 0.1f * p[3]) * Q(p[2]), (1.2f - 0.1f * p[3]) * G(p[2]));
    if (Any({4, 6}, all)) SetBand(A, 3, PK, 215 * sweep(p[6]), Q(p[4]), G(p[4]));
    if (Any({8, 9}, all)) SetBand(A, 4, PK, 1200 * sweep(p[9]), Q(p[8]), G(p[8]));
    if (Any({10}, all))
        SetBand(A, 5, HS, T(p[10], X11, L11{3600, 3300, 3000, 2500, 2000, 2000, 2000, 2200, 2450, 2550, 2650}), 0.5f,
                T(p[10], X11, L11{-19, -17, -15, -10, -5, 0, 4.5f, 7, 10, 11, 12}));
}

void CAmpToneStack::DesignModel10(bool all) {
    const float* p = p_;
    if (Any({1}, all)) {
        SetBand(A, 0, LS, T(p[1], X7, L7{72, 87, 106, 107, 108, 100, 76}), 0.5f,
                T(p[1], X7, L7{-18, -11.5f, -6.5f, 0, 4.5f, 13, 19}));
        SetBand(A, 1, PK, T(p[1], X7, L7{340, 340, 420, 320, 320, 320, 340}), 0.71f,
                T(p[1], X7, L7{1.5f, 1.2f, 1, 0, -0.5f, -2, -2}));
    }
    if (Any({2}, all)) {
        SetBand(A, 2, PK, 370, T(p[2], X7, L7{0.79f, 0.57f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f}),
                T(p[2], X7, L7{-7, -4.5f, -2, 0, 2, 3.5f, 5}));
        SetBand(A, 3, PK, 1860, 0.71f, T(p[2], X7, L7{-0.5f, 0, 0, 0, 0, 0, 0}));
    }
    if (Any({4}, all))
        SetBand(A, 4, PK, T(p[4], X7, L7{1740, 1740, 1740, 1690, 1660, 1660, 1700}),
                T(p[4], X7, L7{0.71f, 0.51f, 0.41f, 0.35f, 0.41f, 0.48f, 0.6f}),
                T(p[4], X7, L7{-10, -6.5f, -3.5f, 0, 3.5f, 6.5f, 9.5f}));
    if (Any({10}, all))
        SetBand(A, 5, HS, T(p[10], X7, L7{400, 300, 275, 220, 275, 290, 420}), 0.5f,
                T(p[10], X7, L7{-17, -10, -4.5f, 0, 4.5f, 9, 16}));
}
