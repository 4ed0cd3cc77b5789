// The guitar amp's DSP: a quiet tone through the linear chain against the
// gain, master and offset formulas, the presence curves, the model rows,
// the waveshaper menus, the cabinet table's layout and selection fallbacks,
// the rate conversion of the responses, and bad input that must not stick.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "dsp/amp_tone_stack.h"
#include "dsp/biquad_chain.h"
#include "dsp/cabinet_table.h"
#include "dsp/delay_line.h"
#include "dsp/wave_shaper.h"
#include "plugins/distortion-amp/guitar_amp_model_fx.h"
#include "plugins/distortion-amp/guitar_amp_models.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
constexpr double kPi = 3.14159265358979323846;

double Interpolate(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    if (x <= xs.front()) return ys.front();
    for (size_t i = 1; i < xs.size(); ++i)
        if (x <= xs[i]) return ys[i - 1] + (x - xs[i - 1]) / (xs[i] - xs[i - 1]) * (ys[i] - ys[i - 1]);
    return ys.back();
}
double GainDb(double knob) { return Interpolate({0, 2.5, 5, 7.5, 10}, {-60, -25, -16, -7, 0}, knob) + 30.0; }
double MasterDb(double knob) { return Interpolate({0, 2.5, 5, 7.5, 10}, {-60, -10, 0, 4, 12}, knob); }

// Runs `input` (one channel's signal, copied to every channel) through the
// DSP in blocks; answers channel 0's output.
std::vector<float> RunAmp(CGuitarAmpModelFX& fx, const std::vector<float>& input) {
    const long channels = fx.Channels();
    std::vector<float> result(input.size());
    std::vector<std::vector<float>> ins(channels, std::vector<float>(kBlock)), outs = ins;
    std::vector<float*> in, out;
    for (auto& v : ins) in.push_back(v.data());
    for (auto& v : outs) out.push_back(v.data());
    for (size_t start = 0; start < input.size(); start += kBlock) {
        const long n = long(std::min<size_t>(kBlock, input.size() - start));
        for (auto& v : ins) std::copy_n(input.begin() + long(start), n, v.begin());
        TBufferList list{int32_t(start), int32_t(n), in.data(), out.data()};
        fx.ProcessBlock(list);
        std::copy_n(outs[0].begin(), n, result.begin() + long(start));
    }
    return result;
}

std::vector<float> Sine(double hz, double amplitude, size_t frames) {
    std::vector<float> x(frames);
    for (size_t n = 0; n < frames; ++n) x[n] = float(amplitude * std::sin(2.0 * kPi * hz * double(n) / kRate));
    return x;
}

double Rms(const std::vector<float>& x, size_t from) {
    double sum = 0.0;
    for (size_t n = from; n < x.size(); ++n) sum += double(x[n]) * x[n];
    return std::sqrt(sum / double(x.size() - from));
}

// Every curve bypassed, every band but the chains' high-passes off, no
// tone stack, reverb, modulation or compressor, and the one-tap direct
// cabinet: what is left is the three level stages.
void SetLinearChain(CGuitarAmpModelFX& fx) {
    for (long id : {25L, 29L, 35L}) fx.SetParameter(id, 0.0f);
    for (long id : {41L, 46L, 51L, 56L, 61L, 66L, 71L}) fx.SetParameter(id, 0.0f);
    fx.SetParameter(23, 0.0f);
    fx.SetParameter(10, 0.0f);
    fx.SetParameter(17, 0.0f);
    fx.SetParameter(76, 0.0f);
    fx.SetParameter(7, 11.0f);
    fx.ToneStack().SetEnabled(false);
}

TEST(GuitarAmpDsp, ToneLevelFollowsTheGainMasterAndOffsetFormulas) {
    struct Case {
        float gain, master, gainOffset, interStage, masterOffset;
    };
    const Case cases[] = {{0.0f, 5.0f, 0.0f, 0.0f, 0.0f},  {2.5f, 5.0f, -30.0f, 0.0f, 0.0f},
                          {5.0f, 2.5f, -20.0f, 6.0f, 0.0f}, {10.0f, 0.0f, -40.0f, 0.0f, 30.0f},
                          {6.0f, 8.0f, -35.0f, -4.5f, 1.4f}, {3.75f, 10.0f, -45.0f, 0.0f, -7.0f}};
    for (long channels : {1L, 2L}) {
        for (const Case& c : cases) {
            CGuitarAmpModelFX fx(kRate, channels, nullptr, kBlock);
            SetLinearChain(fx);
            fx.SetParameter(24, c.gainOffset);
            fx.SetParameter(1, c.gain);
            fx.SetParameter(28, c.interStage);
            fx.SetParameter(32, c.masterOffset);
            fx.SetParameter(6, c.master);
            const double amplitude = 1e-3;
            const double db = GainDb(c.gain) + c.gainOffset + c.interStage + MasterDb(c.master) + c.masterOffset;
            const std::vector<float> out = RunAmp(fx, Sine(1000.0, amplitude, 8192));
            // Four 20 Hz high-passes take well under 0.1 % off a 1 kHz tone.
            EXPECT_NEAR(Rms(out, 4096) / (amplitude / std::sqrt(2.0)), std::pow(10.0, db / 20.0),
                        0.01 * std::pow(10.0, db / 20.0))
                << channels << " channels, gain " << c.gain << ", master " << c.master;
        }
    }
}

TEST(GuitarAmpDsp, PresenceCurvesOfTheThreeModels) {
    struct Case {
        int model;
        float knob;  // presence = knob / 5 - 1
        long type;
        float hz, q, gainDb;
    };
    const Case cases[] = {
        {1, 0.0f, CBiquadChain::kPeak, 8700.0f, 0.23f, -5.0f},
        {1, 7.5f, CBiquadChain::kPeak, 8700.0f, 0.23f, 2.5f},
        {2, 0.0f, CBiquadChain::kPeak, 7600.0f, 0.27f, 0.0f},
        {2, 6.0f, CBiquadChain::kPeak, 7600.0f, 0.3f, 8.0f},    // p = 0.2, a breakpoint
        {2, 9.0f, CBiquadChain::kPeak, 7600.0f, 0.915f, 18.75f},  // halfway from 0.6 to 1
        {3, 0.0f, CBiquadChain::kHighShelf, 3100.0f, 0.96f, -20.0f},
        {3, 5.0f, CBiquadChain::kHighShelf, 3100.0f, 0.96f, -5.0f},
        {3, 10.0f, CBiquadChain::kHighShelf, 3100.0f, 0.96f, 0.0f},
    };
    for (const Case& c : cases) {
        CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
        fx.SetParameter(23, float(c.model));
        fx.SetParameter(5, c.knob);
        const auto* band = fx.PostChain().GetBand(0, 3);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->type, c.type) << "model " << c.model << " knob " << c.knob;
        EXPECT_NEAR(band->frequency, c.hz, 1e-3);
        EXPECT_NEAR(band->q, c.q, 1e-4) << "model " << c.model << " knob " << c.knob;
        EXPECT_NEAR(band->gain, c.gainDb, 1e-4) << "model " << c.model << " knob " << c.knob;
        EXPECT_NE(band->active, 0);
    }
    CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
    fx.SetParameter(23, 1.0f);
    fx.SetParameter(23, 4.0f);
    EXPECT_EQ(fx.PostChain().GetBand(0, 3)->active, 0) << "an unknown presence model switches the band off";
}

TEST(GuitarAmpDsp, ModelRowsSetTheirBandsAndPlacesButNotTheToneStackModel) {
    CGuitarAmpModelFX fx(kRate, 2, nullptr, kBlock);
    fx.SetParameter(21, 2.0f);
    fx.SetParameter(0, 3.0f);
    EXPECT_EQ(fx.Model(), 3);
    EXPECT_EQ(fx.ToneStackPlace(), CGuitarAmpModelFX::kBeforeInput);
    EXPECT_EQ(fx.ToneStack().Parameter(0), 2.0f) << "the row's tone stack model is not applied";
    fx.SetParameter(0, 1.0f);
    EXPECT_EQ(fx.ToneStackPlace(), CGuitarAmpModelFX::kBetweenTubes);
    for (float outside : {0.0f, 14.0f, -1.0f}) {
        fx.SetParameter(0, outside);
        EXPECT_EQ(fx.Model(), 1);
    }

    // Bands as the model table lists them: (model, chain, band, on, type, hz, q, dB).
    struct Band {
        int model;
        int chain;  // 0 input, 1 inter-stage, 2 post
        long band;
        bool on;
        long type;
        float hz, q, db;
    };
    const Band bands[] = {
        {9, 0, 1, true, 4, 1060.0f, 2.3f, -6.5f},  {2, 2, 2, true, 4, 2600.0f, 0.2f, 4.5f},
        {3, 1, 1, true, 6, 6200.0f, 0.44f, -8.5f}, {12, 0, 1, true, 8, 750.0f, 0.71f, -18.0f},
        {6, 0, 2, true, 4, 400.0f, 1.5f, -8.0f},   {6, 1, 1, false, 4, 1380.0f, 0.96f, -5.5f},
        {8, 2, 2, true, 4, 20000.0f, 2.0f, -18.0f},
    };
    for (const Band& b : bands) {
        fx.SetParameter(0, float(b.model));
        CBiquadChain& chain = b.chain == 0 ? fx.InputChain() : b.chain == 1 ? fx.InterStageChain() : fx.PostChain();
        const auto* band = chain.GetBand(0, b.band);
        EXPECT_EQ(band->active != 0, b.on) << "model " << b.model;
        EXPECT_EQ(band->type, b.type) << "model " << b.model;
        EXPECT_NEAR(band->frequency, b.hz, 1e-3) << "model " << b.model;
        EXPECT_NEAR(band->q, b.q, 1e-5) << "model " << b.model;
        EXPECT_NEAR(band->gain, b.db, 1e-5) << "model " << b.model;
    }
    // The input high-pass: model 1's is of the first-order kind at 1800 Hz,
    // model 2's a second-order one with q 0.5 at 810 Hz.
    fx.SetParameter(0, 1.0f);
    EXPECT_EQ(fx.InputChain().GetBand(0, 0)->type, CBiquadChain::kFirstOrderHighPass);
    EXPECT_NEAR(fx.InputChain().GetBand(0, 0)->frequency, 1800.0, 1e-3);
    fx.SetParameter(0, 2.0f);
    EXPECT_EQ(fx.InputChain().GetBand(0, 0)->type, CBiquadChain::kPrototypeHighPass);
    EXPECT_NEAR(fx.InputChain().GetBand(0, 0)->frequency, 810.0, 1e-3);
    EXPECT_NEAR(fx.InputChain().GetBand(0, 0)->q, 0.5, 1e-6);
}

TEST(GuitarAmpDsp, WaveshaperMenusAndOversampling) {
    CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
    using S = CGuitarAmpModelFX;
    struct Case {
        long id;
        float value;
        S::Stage stage;
        long curve;
    };
    // 0..5 -> 0, 4, 1, 3, 6, 7 for the tubes; 0..3 -> 0, 1, 3, 7 for the power amp.
    const Case cases[] = {{25, 5.0f, S::kTube1, 7}, {29, 5.0f, S::kTube2, 7}, {25, 1.0f, S::kTube1, 4},
                          {29, 2.0f, S::kTube2, 1}, {25, 4.0f, S::kTube1, 6}, {35, 2.0f, S::kPowerAmp, 3},
                          {35, 3.0f, S::kPowerAmp, 7}, {35, 0.0f, S::kPowerAmp, 0}};
    for (const Case& c : cases) {
        fx.SetParameter(c.id, c.value);
        EXPECT_EQ(fx.Curve(c.stage), c.curve) << "id " << c.id << " value " << c.value;
    }
    fx.SetParameter(35, 4.0f);
    fx.SetParameter(25, 6.0f);
    fx.SetParameter(29, -1.0f);
    EXPECT_EQ(fx.Curve(S::kPowerAmp), 0) << "values outside the menu change nothing";
    EXPECT_EQ(fx.Curve(S::kTube1), 6);
    EXPECT_EQ(fx.Curve(S::kTube2), 1);

    for (float rate : {44100.0f, 96000.0f}) {
        CGuitarAmpModelFX at(rate, 1, nullptr, kBlock);
        const long expected = long(std::floor(80000.0 / rate)) + 1;
        for (long id : {26L, 30L, 36L}) {
            const S::Stage stage = id == 26 ? S::kTube1 : id == 30 ? S::kTube2 : S::kPowerAmp;
            at.SetParameter(id, 1.0f);
            EXPECT_EQ(at.Oversampling(stage), expected) << rate;
            at.SetParameter(id, 0.0f);
            EXPECT_EQ(at.Oversampling(stage), 1);
        }
    }
    EXPECT_EQ(long(std::floor(80000.0 / 44100.0)) + 1, 2);
}

// The records as the table is specified: fifteen measured-style cabinets of
// four records, and three one-record slots.
TEST(GuitarAmpCabinets, TableLayoutNamesAndLengths) {
    CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
    CCabinetTable& table = CGuitarAmpModelFX::Table();
    ASSERT_EQ(table.RecordCount(), 63);
    ASSERT_EQ(table.SlotCount(), 19);
    EXPECT_STREQ(table.SpeakerName(0), "undefined");
    const std::set<int> first = {1, 2, 3, 4, 5, 6, 8, 9, 10}, second = {13, 14, 15, 16, 17, 18};
    std::multiset<int> shortLengths;
    for (int i = 0; i < table.RecordCount(); ++i) {
        const TCabinetResponse& r = table.Record(i);
        EXPECT_EQ(r.storedRate, 44100.0f);
        const bool measured = first.count(r.speakerSlot) || second.count(r.speakerSlot);
        if (measured) {
            EXPECT_TRUE(r.microphone == 1 || r.microphone == 2) << r.name;
            EXPECT_TRUE(r.variant == 1 || r.variant == 2) << r.name;
            const int lowest = first.count(r.speakerSlot) ? 5 : 3, highest = first.count(r.speakerSlot) ? 21 : 12;
            EXPECT_GE(r.storedOnset, lowest) << r.name;
            EXPECT_LE(r.storedOnset, highest) << r.name;
            float peak = 0.0f;
            for (int n = 0; n < r.storedLength; ++n) peak = std::max(peak, std::fabs(r.storedData[n]));
            EXPECT_NEAR(peak, 1.0f, 1e-6f) << r.name;
            if (r.storedLength != 1024) shortLengths.insert(r.storedLength);
            if (first.count(r.speakerSlot)) {
                EXPECT_EQ(r.storedLength, 1024) << r.name;
            }
            // Three comma-separated parts: cabinet, microphone, position.
            EXPECT_EQ(std::count(r.name, r.name + std::strlen(r.name), ','), 2) << r.name;
        } else {
            EXPECT_EQ(r.microphone, 0) << r.name;
            EXPECT_EQ(r.variant, 0) << r.name;
        }
    }
    EXPECT_EQ(shortLengths, (std::multiset<int>{710, 791, 794, 932}));
    for (int slot = 1; slot <= 18; ++slot) {
        const char* name = table.SpeakerName(slot);
        EXPECT_GT(std::strlen(name), 0u) << slot;
        EXPECT_EQ(std::strchr(name, ','), nullptr) << "the slot name is the part before the first comma";
        const bool measured = first.count(slot) || second.count(slot);
        for (int type = 0; type < 3; ++type)
            for (int position = 0; position < 3; ++position) {
                const TCabinetResponse* r = table.Find(slot, type, position);
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->speakerSlot, slot);
            }
        EXPECT_EQ(table.HasMicrophone(slot, 1), measured) << slot;
    }
    EXPECT_EQ(table.Find(11, 0, 0)->storedLength, 1);
    EXPECT_EQ(table.Find(11, 0, 0)->storedData[0], 1.0f);
    EXPECT_EQ(table.Find(12, 0, 0)->storedLength, 2);
    EXPECT_EQ(table.Find(7, 0, 0)->storedOnset, 10);
}

TEST(GuitarAmpCabinets, SelectionFallsBackAsTheTableDescribes) {
    struct Case {
        int speaker, type, position;
        int slot, wantType, wantPosition;  // the record expected
    };
    const Case cases[] = {
        {3, 2, 2, 3, 2, 2},   // found as asked
        {14, 1, 1, 14, 1, 1},
        {3, 1, 0, 3, 1, 1},   // no position 0: the type's positions in order
        {3, 0, 0, 3, 1, 1},   // no type 0: types 0, 1, 2 with positions 0, 1, 2
        {17, 0, 2, 17, 1, 1},
        {12, 2, 1, 12, 0, 0},  // the two-tap direct record whatever the microphone
        {11, 1, 2, 11, 0, 0},
        {7, 2, 2, 7, 0, 0},
        {5, 2, 7, 5, 2, 1},   // a position outside the table
    };
    for (const Case& c : cases) {
        CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
        fx.SetParameter(8, float(c.type));
        fx.SetParameter(9, float(c.position));
        fx.SetParameter(7, float(c.speaker));
        const TCabinetResponse* r = fx.Cabinet();
        ASSERT_NE(r, nullptr) << c.speaker;
        EXPECT_EQ(r->speakerSlot, c.slot);
        EXPECT_EQ(r->microphone, c.wantType) << "speaker " << c.speaker << " type " << c.type;
        EXPECT_EQ(r->variant, c.wantPosition) << "speaker " << c.speaker << " position " << c.position;
        EXPECT_EQ(fx.CabinetLine().GetActiveCount(), 0) << "taps take over at the next block";
    }
    // Speakers outside 1..18 keep the cabinet that was loaded.
    CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
    fx.SetParameter(7, 12.0f);
    const TCabinetResponse* direct = fx.Cabinet();
    for (float speaker : {0.0f, 19.0f, -3.0f}) {
        fx.SetParameter(7, speaker);
        EXPECT_EQ(fx.Cabinet(), direct) << speaker;
    }
}

TEST(GuitarAmpCabinets, TwoTapDirectCabinetFiltersAsItsTaps) {
    CGuitarAmpModelFX fx(kRate, 1, nullptr, kBlock);
    SetLinearChain(fx);
    fx.SetParameter(24, -30.0f);
    fx.SetParameter(1, 5.0f);  // 14 dB - 30 dB + master 0 dB
    fx.SetParameter(6, 5.0f);
    fx.SetParameter(7, 12.0f);
    // The taps 0.5, 0.5 average two samples: a tone at a quarter of the rate
    // keeps cos(pi / 4) of its level.
    const std::vector<float> out = RunAmp(fx, Sine(kRate / 4.0, 1e-2, 8192));
    const double expected = 1e-2 / std::sqrt(2.0) * std::pow(10.0, (14.0 - 30.0) / 20.0) * std::cos(kPi / 4.0);
    EXPECT_NEAR(Rms(out, 4096), expected, 0.01 * expected);
}

TEST(GuitarAmpCabinets, ResponsesAreConvertedForTheFirstInstancesRate) {
    ASSERT_EQ(CGuitarAmpModelFX::Table().LiveCount(), 0);
    for (float rate : {48000.0f, 96000.0f, 44100.0f}) {
        CGuitarAmpModelFX fx(rate, 1, nullptr, kBlock);
        CGuitarAmpModelFX later(rate == 44100.0f ? 96000.0f : 44100.0f, 1, nullptr, kBlock);
        later.SetParameter(7, 1.0f);
        const TCabinetResponse* r = later.Cabinet();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->workingRate, rate) << "the later instance shares the first one's conversion";
        const double ratio = double(rate) / 44100.0;
        EXPECT_NEAR(r->workingLength, long(1024 * ratio), 2) << rate;
        EXPECT_EQ(r->workingOnset, long(double(r->storedOnset) * ratio)) << rate;
        EXPECT_EQ(CGuitarAmpModelFX::Table().Find(11, 0, 0)->workingLength, 1) << "one tap stays one tap";
    }
    EXPECT_EQ(CGuitarAmpModelFX::Table().LiveCount(), 0);
    EXPECT_EQ(CGuitarAmpModelFX::Table().Record(0).workingData, nullptr) << "the last instance frees the copies";
}

TEST(GuitarAmpDsp, BadInputAndParametersDoNotStick) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (int model = 1; model <= kGuitarAmpModelCount; ++model) {
        CGuitarAmpModelFX fed(kRate, 2, nullptr, kBlock), clean(kRate, 2, nullptr, kBlock);
        for (CGuitarAmpModelFX* fx : {&fed, &clean}) {
            fx->SetParameter(0, float(model));
            fx->SetParameter(1, 10.0f);
            fx->SetParameter(6, 10.0f);
            fx->SetParameter(7, float(model));
            fx->SetParameter(76, 1.0f);
        }
        for (long id : {0L, 1L, 5L, 6L, 7L, 12L, 19L, 20L, 24L, 40L, 43L}) fed.SetParameter(id, nan);
        std::vector<float> signal = Sine(220.0, 0.5, 6 * kBlock), zeroed = signal;
        for (size_t n = 700; n < 1500; n += 5) {
            signal[n] = n % 2 ? nan : (n % 3 ? inf : -inf);
            zeroed[n] = 0.0f;
        }
        const std::vector<float> a = RunAmp(fed, signal), b = RunAmp(clean, zeroed);
        ASSERT_GT(Rms(b, 0), 1e-3) << "model " << model << " plays";
        for (size_t n = 0; n < a.size(); ++n) {
            ASSERT_TRUE(std::isfinite(a[n])) << "model " << model << " frame " << n;
            ASSERT_EQ(a[n], b[n]) << "a bad sample acts as silence; model " << model << " frame " << n;
        }
    }
}

TEST(GuitarAmpDsp, FilterFrequenciesStayBelowTheLimitAtLowRates) {
    for (float rate : {22050.0f, 32000.0f}) {
        CGuitarAmpModelFX fx(rate, 1, nullptr, kBlock);
        fx.SetParameter(0, 8.0f);  // post band 2 at 20000 Hz
        fx.SetParameter(40, 30000.0f);
        fx.SetParameter(23, 1.0f);
        const double limit = 0.49 * rate;
        EXPECT_LT(fx.PostChain().GetBand(0, 2)->frequency, limit);
        EXPECT_LT(fx.PostChain().GetBand(0, 3)->frequency, limit);
        EXPECT_LT(fx.InputChain().GetBand(0, 0)->frequency, limit);
        for (float y : RunAmp(fx, Sine(1000.0, 0.5, 4 * kBlock))) ASSERT_TRUE(std::isfinite(y)) << rate;
    }
}

TEST(GuitarAmpDsp, ImpossibleChannelCountsAreRefused) {
    for (long channels : {0L, 3L}) EXPECT_THROW(CGuitarAmpModelFX(kRate, channels, nullptr, kBlock), GSysMemoryException);
    EXPECT_EQ(CGuitarAmpModelFX::Table().LiveCount(), 0) << "a refused instance holds no table";
}

}  // namespace
