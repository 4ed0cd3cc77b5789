// The bass amp's DSP: DC through the chain against the gain and master
// tables, the cabinet line against a direct convolution, the cabinet table's
// selection, conversion and lifetime, the parameter mappings of the
// compressor and the tone stack, and the pre-amp voicings' switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "dsp/amp_tone_stack.h"
#include "dsp/biquad_chain.h"
#include "dsp/cabinet_table.h"
#include "dsp/compressor_class_a.h"
#include "dsp/delay_line.h"
#include "dsp/wave_shaper.h"
#include "plugin-framework/proc_data.h"
#include "plugins/distortion-amp/bass_amp_model_fx.h"
#include "plugins/distortion-amp/bass_compressor_stage.h"
#include "plugins/distortion-amp/bass_pre_amp_stage.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;

// Piecewise-linear reading of breakpoints, written out here.
double Interpolate(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    if (x <= xs.front()) return ys.front();
    for (size_t i = 1; i < xs.size(); ++i)
        if (x <= xs[i]) return ys[i - 1] + (x - xs[i - 1]) / (xs[i] - xs[i - 1]) * (ys[i] - ys[i - 1]);
    return ys.back();
}
double InputGainDb(double gain) {
    return Interpolate({0, 0.25, 0.5, 0.75, 1}, {-60, -25, -16, -7, 0}, gain) + 16.0;
}
double MasterDb(double knob) { return Interpolate({0, 2.5, 5, 7.5, 10}, {-60, -10, 0, 4, 12}, knob); }

// Runs a constant input through the DSP in blocks of 512; returns the last
// block of channel 0.
std::vector<float> RunConstant(CBassAmpModelFX& fx, float value, int blocks) {
    const long channels = fx.Channels();
    std::vector<std::vector<float>> ins(channels, std::vector<float>(512, value));
    std::vector<std::vector<float>> outs(channels, std::vector<float>(512, 0.0f));
    std::vector<float*> in, out;
    for (auto& v : ins) in.push_back(v.data());
    for (auto& v : outs) out.push_back(v.data());
    for (int b = 0; b < blocks; ++b) {
        TBufferList list{b * 512, 512, in.data(), out.data()};
        fx.ProcessBlock(list);
    }
    return outs[0];
}

// A plain, linear chain: model 0 pre-amp, no compressor, no tone stack,
// the direct cabinet.
void SetLinearChain(CBassAmpModelFX& fx, float gainKnob, float masterKnob) {
    fx.SetParameter(1, 0.0f);
    fx.SetParameter(2, gainKnob);
    fx.SetParameter(20, 0.0f);
    fx.SetParameter(30, 0.0f);
    fx.SetParameter(56, masterKnob);
    fx.SetParameter(57, 6.0f);
    fx.SetParameter(58, 0.0f);
}

TEST(BassAmpDsp, DcGainFollowsTheInputGainAndMasterTables) {
    struct Case {
        float gainKnob, masterKnob;
    };
    for (long channels : {1L, 2L}) {
        for (Case c : {Case{0.0f, 5.0f}, Case{2.5f, 5.0f}, Case{3.75f, 3.75f}, Case{10.0f, 0.0f}, Case{5.0f, 10.0f},
                       Case{8.0f, 8.0f}}) {
            CBassAmpModelFX fx(kRate, channels, 512, nullptr, false);
            SetLinearChain(fx, c.gainKnob, c.masterKnob);
            const float in = 0.001f;
            const std::vector<float> out = RunConstant(fx, in, 40);
            const double expectedDb = InputGainDb(c.gainKnob / 10.0) + MasterDb(c.masterKnob);
            EXPECT_NEAR(20.0 * std::log10(double(out.back()) / in), expectedDb, 0.05)
                << channels << " channels, gain " << c.gainKnob << ", master " << c.masterKnob;
        }
    }
}

// Input the chain cannot take goes in as silence, louder input is clipped to
// +-kLoudestInput: the same stream with those samples replaced by hand
// gives the same bits.
TEST(BassAmpDsp, InputIsSilencedWhereNotANumberAndClippedWhereTooLoud) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float given, taken;
    };
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f}, {inf, 0.0f}, {-inf, 0.0f},
                          {3e38f, 1000.0f}, {-1e6f, -1000.0f}, {1000.5f, 1000.0f}, {-0.0f, -0.0f},
                          {999.9f, 999.9f}, {-1000.0f, -1000.0f}};
    constexpr long kFrames = 300;
    for (long channels : {1L, 2L}) {
        auto run = [&](bool byHand) {
            CBassAmpModelFX fx(kRate, channels, 512, nullptr, false);
            fx.SetParameter(1, 3.0f);
            fx.SetParameter(57, 2.0f);
            std::vector<std::vector<float>> ins(static_cast<size_t>(channels), std::vector<float>(kFrames));
            std::vector<std::vector<float>> outs(static_cast<size_t>(channels), std::vector<float>(kFrames));
            for (long c = 0; c < channels; ++c)
                for (long n = 0; n < kFrames; ++n) {
                    const Case& k = cases[size_t(n + c) % std::size(cases)];
                    ins[size_t(c)][size_t(n)] = n % 4 == 1 ? (byHand ? k.taken : k.given) : 0.3f * std::sin(0.07f * float(n));
                }
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data());
            for (auto& v : outs) out.push_back(v.data());
            std::vector<float> collected;
            for (int block = 0; block < 3; ++block) {
                TBufferList list{int32_t(block * kFrames), int32_t(kFrames), in.data(), out.data()};
                fx.ProcessBlock(list);
                for (auto& v : outs) collected.insert(collected.end(), v.begin(), v.end());
            }
            return collected;
        };
        const std::vector<float> given = run(false), byHand = run(true);
        ASSERT_EQ(given.size(), byHand.size());
        for (size_t i = 0; i < given.size(); ++i)
            ASSERT_EQ(std::memcmp(&given[i], &byHand[i], sizeof(float)), 0)
                << channels << " channels, sample " << i << ": " << given[i] << " against " << byHand[i];
    }
}

TEST(BassAmpDsp, DcThroughASpeakerIsTheSumOfItsTapsAtEveryRate) {
    // Speaker 1 with the dynamic microphone is stored record 7.
    const TCabinetResponseSource& source = kBassCabinetSources[7];
    ASSERT_EQ(source.speakerSlot, 1);
    ASSERT_EQ(source.microphone, 1);
    const double taps = std::accumulate(source.data, source.data + source.length, 0.0);
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f}) {
        CBassAmpModelFX fx(rate, 1, 512, nullptr, false);
        SetLinearChain(fx, 5.0f, 5.0f);
        fx.SetParameter(57, 1.0f);
        fx.SetParameter(58, 1.0f);
        const float in = 0.001f;
        const std::vector<float> out = RunConstant(fx, in, 30);
        const double expected = in * std::pow(10.0, InputGainDb(0.5) / 20.0) * taps;
        // Converted responses keep their level within a few per cent.
        EXPECT_NEAR(out.back() / expected, 1.0, rate == 44100.0f ? 1e-4 : 0.03) << rate;
    }
}

TEST(BassAmpDsp, CabinetSelectionFallsBackAsTheTableDescribes) {
    CBassAmpModelFX fx(kRate, 1, 512, nullptr, false);
    const CCabinetTable& table = CBassAmpModelFX::Table();
    struct Case {
        float speaker, microphone;
        int record;  // -1: the previous record stays
    };
    const Case cases[] = {
        {4, 2, 1}, {5, 2, 2}, {3, 2, 3}, {5, 1, 4}, {4, 1, 5}, {3, 1, 6}, {1, 1, 7}, {2, 2, 8}, {1, 2, 9},
        {2, 1, 10},
        {6, 0, 0}, {6, 1, 0}, {6, 2, 0},                // the direct record only has microphone 0
        {1, 0, 7}, {2, 0, 10}, {3, 0, 6}, {4, 0, 5},  // microphone 0: the dynamic record
        {5, 0, 4}, {0, 0, -1}, {7, 0, -1},              // no such speaker: unchanged
    };
    const TCabinetResponse* previous = nullptr;
    for (const Case& c : cases) {
        fx.SetParameter(58, c.microphone);
        fx.SetParameter(57, c.speaker);
        const TCabinetResponse* expected = c.record < 0 ? previous : &table.Record(c.record);
        EXPECT_EQ(fx.Cabinet(), expected) << "speaker " << c.speaker << ", microphone " << c.microphone;
        previous = fx.Cabinet();
    }
    EXPECT_STREQ(table.Record(0).name, "Direct Out");
    EXPECT_EQ(table.Record(0).workingLength, 1);
    EXPECT_EQ(table.Record(0).workingData[0], 1.0f);
    EXPECT_STREQ(table.SpeakerName(0), "undefined");
    EXPECT_STREQ(table.SpeakerName(6), "Direct Out");
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_FALSE(table.HasMicrophone(slot, 0)) << slot;
        EXPECT_TRUE(table.HasMicrophone(slot, 1) && table.HasMicrophone(slot, 2)) << slot;
        EXPECT_NE(std::string(table.SpeakerName(slot)).find("American"), std::string::npos) << slot;
    }
    EXPECT_TRUE(table.HasMicrophone(6, 0));
    EXPECT_FALSE(table.HasMicrophone(6, 1) || table.HasMicrophone(6, 2));
}

TEST(BassAmpDsp, StoredResponsesArePeakNormalisedWithTheirOnsets) {
    const int onsets[11] = {0, 8, 18, 7, 17, 25, 8, 12, 6, 8, 8};
    for (int i = 0; i < kBassCabinetSourceCount; ++i) {
        const TCabinetResponseSource& s = kBassCabinetSources[i];
        EXPECT_EQ(s.rate, 44100.0f);
        EXPECT_EQ(s.onset, onsets[i]) << i;
        EXPECT_EQ(s.length, i == 0 ? 1 : 1024) << i;
        float peak = 0.0f;
        for (int n = 0; n < s.length; ++n) peak = std::max(peak, std::fabs(s.data[n]));
        EXPECT_FLOAT_EQ(peak, 1.0f) << i;
        if (i > 0) EXPECT_LT(std::fabs(s.data[s.length - 1]), 1e-3f) << i;  // faded out: no click at the cut
    }
}

TEST(BassAmpDsp, TheTableIsConvertedOnceForTheFirstRateAndFreedWithTheLastInstance) {
    CCabinetTable& table = CBassAmpModelFX::Table();
    ASSERT_EQ(table.LiveCount(), 0);
    {
        CBassAmpModelFX first(48000.0f, 1, 512, nullptr, false);
        CBassAmpModelFX second(96000.0f, 2, 512, nullptr, false);
        EXPECT_EQ(table.LiveCount(), 2);
        const TCabinetResponse& r = table.Record(5);  // stored onset 25
        EXPECT_EQ(r.workingRate, 48000.0f);
        EXPECT_EQ(r.workingLength, long(1024 * (48000.0 / 44100.0)));
        EXPECT_EQ(r.workingOnset, int(25 * (48000.0 / 44100.0)));
        EXPECT_NE(r.workingData, r.storedData);
        EXPECT_EQ(table.Record(0).workingData, table.Record(0).storedData);
    }
    EXPECT_EQ(table.LiveCount(), 0);
    EXPECT_EQ(table.Record(5).workingData, nullptr);
    {
        CBassAmpModelFX again(kRate, 1, 512, nullptr, false);
        EXPECT_EQ(table.Record(5).workingData, table.Record(5).storedData);
    }
    // A refused channel count throws and leaves the count as it was.
    EXPECT_THROW(CBassAmpModelFX(kRate, 3, 512, nullptr, false), GSysMemoryException);
    EXPECT_EQ(table.LiveCount(), 0);
}

TEST(BassAmpDsp, PowerAmpOversamplesOnlyBelow80kHz) {
    // The half-band filter's taps change with the factor: compare with a
    // waveshaper set up by hand.
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f}) {
        CBassAmpModelFX fx(rate, 1, 512, nullptr, false);
        CProcData context(512);
        context.SetSampleRate(rate);
        CWaveShaper reference(&context);
        reference.SetOversampling(rate < 80000.0f ? 2 : 1);
        EXPECT_TRUE(std::equal(reference.GetTaps(), reference.GetTaps() + 16, fx.PowerAmp().GetTaps())) << rate;
    }
}

TEST(BassAmpDsp, CompressorAndToneStackMenusMapToTheirModels) {
    CBassAmpModelFX fx(kRate, 1, 512, nullptr, false);
    struct CompressorCase {
        float menu, stageModel;
        long curveSet;  // -1: bypassed
    };
    for (CompressorCase c : {CompressorCase{1, 1, 2}, CompressorCase{2, 3, 1}, CompressorCase{3, 2, 0},
                             CompressorCase{0, 0, -1}, CompressorCase{4, 0, -1}, CompressorCase{-1, 0, -1}}) {
        fx.SetParameter(21, c.menu);
        EXPECT_EQ(fx.Compressor().GetParameter(CBassCompressorStage::kModel), c.stageModel) << c.menu;
        EXPECT_EQ(fx.Compressor().IsBypassed(), c.curveSet < 0) << c.menu;
        if (c.curveSet >= 0) EXPECT_EQ(fx.Compressor().Compressor().GetCurveSet(), c.curveSet) << c.menu;
    }
    const float types[] = {5, 6, 4, 7, 9, 10, 7, 7};
    const float menus[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i) {
        fx.SetParameter(31, menus[i]);
        EXPECT_EQ(fx.ToneStack().Parameter(0), types[i]) << menus[i];
    }
    // Knobs: levels -1..+1 and frequencies 0..1; the mid switch keeps 0, 1, 3, 4.
    fx.SetParameter(32, 0.0f);
    fx.SetParameter(53, 10.0f);
    fx.SetParameter(43, 7.0f);
    EXPECT_FLOAT_EQ(fx.ToneStack().Parameter(1), -1.0f);
    EXPECT_FLOAT_EQ(fx.ToneStack().Parameter(10), 1.0f);
    EXPECT_FLOAT_EQ(fx.ToneStack().Parameter(6), 0.7f);
    for (float menu : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
        fx.SetParameter(44, menu);
        EXPECT_EQ(fx.ToneStack().Parameter(5), menu == 5.0f ? 2.0f : menu) << menu;
    }
}

TEST(BassAmpDsp, PlainCompressorAtFullRatioLowersALoudDcLevel) {
    CBassAmpModelFX fx(kRate, 1, 512, nullptr, false);
    SetLinearChain(fx, 5.0f, 5.0f);
    const float plain = RunConstant(fx, 0.5f, 20).back();
    fx.SetParameter(20, 1.0f);
    fx.SetParameter(21, 1.0f);
    fx.SetParameter(22, 10.0f);
    fx.SetParameter(23, -40.0f);
    const float compressed = RunConstant(fx, 0.5f, 200).back();
    EXPECT_GT(compressed, 0.0f);
    EXPECT_LT(compressed, plain * 0.5f);
}

// The pre-amp alone, on its own context.
class PreAmp : public ::testing::Test {
protected:
    PreAmp() : context_(512) {
        context_.SetSampleRate(kRate);
        stage_ = std::make_unique<CBassPreAmpStage>(&context_, 1);
        stage_->Update();
        stage_->Apply();
    }
    bool InOn(long band) { return stage_->InputChain().GetBand(0, band)->active != 0; }
    bool OutOn(long band) { return stage_->OutputChain().GetBand(0, band)->active != 0; }
    const CBiquadChain::tBiquadData& In(long band) { return *stage_->InputChain().GetBand(0, band); }
    const CBiquadChain::tBiquadData& Out(long band) { return *stage_->OutputChain().GetBand(0, band); }
    void Set(long position, float value) { stage_->SetParameter(position, value, true); }

    CProcData context_;
    std::unique_ptr<CBassPreAmpStage> stage_;
};

TEST_F(PreAmp, GainScalesTheModelsGainBand) {
    for (float model : {0.0f, 3.0f, 6.0f}) {
        Set(CBassPreAmpStage::kModel, model);
        const long band = model == 6.0f ? 2 : 0;
        EXPECT_EQ(stage_->GainBand(), band);
        for (float gain : {0.0f, 0.3f, 1.0f}) {
            Set(CBassPreAmpStage::kGain, gain);
            EXPECT_NEAR(In(band).level, std::pow(10.0, InputGainDb(gain) / 20.0), 1e-6) << model << " " << gain;
        }
    }
    Set(CBassPreAmpStage::kGain, 0.0f);
    EXPECT_FLOAT_EQ(stage_->InputGainDb(), -44.0f);
    Set(CBassPreAmpStage::kGain, 1.0f);
    EXPECT_FLOAT_EQ(stage_->InputGainDb(), 16.0f);
}

TEST_F(PreAmp, ModelChangeRevoicesAndReappliesTheSwitches) {
    Set(CBassPreAmpStage::kBright, 1.0f);
    Set(CBassPreAmpStage::kModel, 1.0f);
    // Model 1: the bright band is on because bright was set before the model.
    EXPECT_TRUE(InOn(3));
    EXPECT_EQ(In(3).type, CBiquadChain::kHighShelf);
    EXPECT_FLOAT_EQ(float(In(3).frequency), 3750.0f);
    EXPECT_FALSE(OutOn(2));
    Set(CBassPreAmpStage::kExtraLow, 1.0f);
    EXPECT_TRUE(OutOn(2));
    // Model 2 retunes its band 3 for bright instead of switching it.
    Set(CBassPreAmpStage::kModel, 2.0f);
    EXPECT_TRUE(InOn(3));
    EXPECT_FLOAT_EQ(float(In(3).frequency), 2450.0f);
    EXPECT_FLOAT_EQ(float(In(3).gain), 11.0f);
    Set(CBassPreAmpStage::kBright, 0.0f);
    EXPECT_FLOAT_EQ(float(In(3).frequency), 6300.0f);
    EXPECT_FLOAT_EQ(float(In(3).gain), -8.5f);
}

TEST_F(PreAmp, Model3ExtraLowMinusOneSwitchesTheHighPass) {
    Set(CBassPreAmpStage::kModel, 3.0f);
    Set(CBassPreAmpStage::kExtraLow, -1.0f);
    EXPECT_TRUE(InOn(7));
    EXPECT_FALSE(InOn(5) || InOn(6));
    EXPECT_EQ(In(7).type, CBiquadChain::kFirstOrderHighPass);
    EXPECT_FLOAT_EQ(float(In(7).frequency), 200.0f);
    Set(CBassPreAmpStage::kExtraLow, 1.0f);
    EXPECT_FALSE(InOn(7));
    EXPECT_TRUE(InOn(5) && InOn(6));
}

TEST_F(PreAmp, TweakListsAreReadByLinearInterpolation) {
    Set(CBassPreAmpStage::kModel, 5.0f);
    EXPECT_FALSE(InOn(7));
    Set(CBassPreAmpStage::kTweak, 0.55f);
    EXPECT_TRUE(InOn(7) && OutOn(2));
    EXPECT_NEAR(In(7).frequency, 1720.0 + 0.5 * (1340.0 - 1720.0), 0.01);
    EXPECT_NEAR(In(7).gain, 7.5 + 0.5 * (10.0 - 7.5), 1e-4);
    Set(CBassPreAmpStage::kTweak, 0.95f);
    EXPECT_NEAR(Out(2).frequency, 10000.0 + 0.5 * (5000.0 - 10000.0), 0.01);
    Set(CBassPreAmpStage::kModel, 7.0f);
    Set(CBassPreAmpStage::kTweak, 0.25f);
    EXPECT_NEAR(Out(1).frequency, 300.0 + 0.5 * (280.0 - 300.0), 0.01);
    EXPECT_NEAR(Out(1).gain, -6.5 + 0.5 * (-9.5 + 6.5), 1e-4);
    EXPECT_NEAR(Out(2).level, std::pow(10.0, (4.5 + 0.5 * 1.5) / 20.0), 1e-5);
    EXPECT_TRUE(OutOn(2));
    Set(CBassPreAmpStage::kTweak, 0.0f);
    EXPECT_FALSE(OutOn(2));
}

TEST_F(PreAmp, Model6ToneSelectOutsideItsRangeKeepsTheBands) {
    Set(CBassPreAmpStage::kModel, 6.0f);
    Set(CBassPreAmpStage::kToneSelect, 2.0f);
    EXPECT_TRUE(InOn(0) && InOn(3) && !InOn(4));
    EXPECT_FLOAT_EQ(float(In(0).frequency), 23.0f);
    EXPECT_NEAR(In(0).level, std::pow(10.0, 0.175), 1e-5);
    EXPECT_FLOAT_EQ(float(In(3).frequency), 650.0f);
    Set(CBassPreAmpStage::kToneSelect, 7.0f);
    EXPECT_TRUE(InOn(0) && InOn(3) && !InOn(4));
    EXPECT_FLOAT_EQ(float(In(3).frequency), 650.0f);
    Set(CBassPreAmpStage::kHFDamp, 1.0f);
    EXPECT_TRUE(OutOn(0) && OutOn(1));
}

TEST(BassAmpDsp, PreAmpModelIndexKeepsOneToEightOnly) {
    CBassAmpModelFX fx(kRate, 1, 512, nullptr, false);
    const float values[] = {3.7f, 8.0f, 9.0f, -1.0f, 0.5f};
    const float models[] = {3, 8, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        fx.SetParameter(9, values[i]);
        EXPECT_EQ(fx.PreAmpB().GetParameter(CBassPreAmpStage::kModel), models[i]) << values[i];
    }
    fx.SetParameter(2, 7.5f);
    fx.SetParameter(8, 2.0f);
    EXPECT_FLOAT_EQ(fx.PreAmpA().GetParameter(CBassPreAmpStage::kGain), 0.75f);
    EXPECT_FLOAT_EQ(fx.PreAmpA().GetParameter(CBassPreAmpStage::kTweak), 0.2f);
}

// Taps with an onset, run in uneven blocks, against a convolution written
// out here.
TEST(CabinetLine, MatchesADirectConvolutionAcrossBlocks) {
    CProcData context(512);
    context.SetSampleRate(kRate);
    CDelayLine line(&context, 0, 2, 1, 1024);
    EXPECT_EQ(line.GetCapacity(), 2048);
    std::vector<float> taps(300);
    for (size_t k = 0; k < taps.size(); ++k) taps[k] = float(std::sin(0.1 * double(k)) * std::exp(-0.01 * double(k)));
    const long onset = 17;
    line.SetTaps(0, 0, long(taps.size()), onset, taps.data(), 0.5f);
    std::vector<float> x(3000);
    for (size_t n = 0; n < x.size(); ++n) x[n] = float(std::cos(0.37 * double(n)) + (n % 97 == 0 ? 1.0 : 0.0));
    std::vector<float> y(x.size()), y2(x.size());
    const long blocks[] = {1, 511, 512, 100, 64, 333};
    size_t at = 0;
    for (int b = 0; at < x.size(); ++b) {
        const long n = std::min<long>(blocks[b % 6], long(x.size() - at));
        context.BeginBlock(n, 0);
        std::vector<float> in(x.begin() + long(at), x.begin() + long(at) + n);
        line.SetInput(0, in.data());
        line.SetInput(1, in.data());
        line.SetOutput(0, y.data() + at);
        line.SetOutput(1, y2.data() + at);
        line.Process();
        at += size_t(n);
    }
    for (size_t n = 0; n < x.size(); ++n) {
        double expected = 0.0;
        for (size_t k = 0; k < taps.size(); ++k)
            if (n >= onset + k) expected += 0.5 * taps[k] * x[n - onset - k];
        ASSERT_NEAR(y[n], expected, 1e-4) << n;
        ASSERT_EQ(y[n], y2[n]) << n;
    }
}

// Responses changed while the line runs, several times between two blocks
// too: once the history is full again, the output is the convolution with
// the last response set.
TEST(CabinetLine, ChangedResponsesTakeOverBetweenBlocks) {
    CProcData context(256);
    context.SetSampleRate(kRate);
    CDelayLine line(&context, 0, 1, 1, 1024);
    auto response = [](double rate) {
        std::vector<float> taps(900);
        for (size_t k = 0; k < taps.size(); ++k) taps[k] = float(std::cos(rate * double(k)) * std::exp(-0.004 * double(k)));
        return taps;
    };
    const std::vector<float> a = response(0.05), b = response(0.11), c = response(0.23);
    std::vector<float> x(8192);
    for (size_t n = 0; n < x.size(); ++n) x[n] = float(std::sin(0.013 * double(n * n % 7919)));
    std::vector<float> y(x.size());
    const long onset = 9;
    for (size_t at = 0, block = 0; at < x.size(); at += 256, ++block) {
        if (block == 0) line.SetTaps(0, 0, long(a.size()), onset, a.data(), 1.0f);
        if (block == 6) line.SetTaps(0, 0, long(b.size()), onset, b.data(), 1.0f);
        if (block == 12) {
            line.SetTaps(0, 0, long(a.size()), onset, a.data(), 1.0f);
            line.SetTaps(0, 0, long(b.size()), onset, b.data(), 1.0f);
            line.SetTaps(0, 0, long(c.size()), onset, c.data(), 1.0f);
        }
        context.BeginBlock(256, 0);
        line.SetInput(0, x.data() + at);
        line.SetOutput(0, y.data() + at);
        line.Process();
    }
    auto expected = [&](const std::vector<float>& taps, size_t n) {
        double sum = 0.0;
        for (size_t k = 0; k < taps.size(); ++k)
            if (n >= onset + k) sum += double(taps[k]) * x[n - onset - k];
        return sum;
    };
    // Each response holds from a full history after its change on.
    for (size_t n = 1200; n < 6 * 256; ++n) ASSERT_NEAR(y[n], expected(a, n), 1e-4) << n;
    for (size_t n = 6 * 256 + 1200; n < 12 * 256; ++n) ASSERT_NEAR(y[n], expected(b, n), 1e-4) << n;
    for (size_t n = 12 * 256 + 1200; n < x.size(); ++n) ASSERT_NEAR(y[n], expected(c, n), 1e-4) << n;
}

TEST(CabinetLine, UnitImpulseAndCutToCapacity) {
    CProcData context(512);
    context.SetSampleRate(96000.0f);
    CDelayLine line(&context, 0, 1, 1, 1024);
    line.SetBandLimits(50.0f, 500.0f);
    EXPECT_EQ(line.GetLowLimit(), 50.0f);
    EXPECT_EQ(line.GetHighLimit(), 500.0f);
    line.SetBandLimits(-5.0f, 1e6f);
    EXPECT_EQ(line.GetLowLimit(), 0.0f);
    EXPECT_EQ(line.GetHighLimit(), 48000.0f);
    std::vector<float> x(512, 0.0f), y(512, 1.0f);
    x[0] = 0.75f;
    line.SetTaps(0, 0, 0, 3, nullptr, 2.0f);
    context.BeginBlock(512, 0);
    line.SetInput(0, x.data());
    line.SetOutput(0, y.data());
    line.Process();
    EXPECT_EQ(y[3], 1.5f);
    EXPECT_EQ(std::count(y.begin(), y.end(), 0.0f), 511);
    // A response longer than the line is cut to what it holds.
    std::vector<float> longTaps(5000, 0.001f);
    line.SetTaps(0, 0, long(longTaps.size()), 10, longTaps.data(), 1.0f);
    line.Process();
    EXPECT_EQ(line.GetActiveCount() + line.GetActiveOnset(), line.GetCapacity());
    EXPECT_THROW(CDelayLine(&context, 0, 9, 1, 1024), GSysMemoryException);
}

}  // namespace

namespace {

// Speakers chosen on one thread while another processes, as a host's
// controller changes meet the audio thread: the cabinet line takes each
// new response whole, and every output sample stays finite.
TEST(CabinetLineConcurrency, SpeakerChangesWhileProcessing) {
    CBassAmpModelFX fx(kRate, 2, 512, nullptr, false);
    SetLinearChain(fx, 5.0f, 5.0f);
    std::atomic<bool> done{false};
    std::thread chooser([&] {
        for (int i = 0; !done.load(); ++i) {
            fx.SetParameter(58, float(i % 3));
            fx.SetParameter(57, float(1 + i % 6));
        }
    });
    std::vector<float> in(512), left(512), right(512);
    for (size_t n = 0; n < in.size(); ++n) in[n] = float(std::sin(0.05 * double(n)));
    float* ins[] = {in.data(), in.data()};
    float* outs[] = {left.data(), right.data()};
    bool finite = true;
    for (int block = 0; block < 400; ++block) {
        TBufferList list{block * 512, 512, ins, outs};
        fx.ProcessBlock(list);
        for (size_t n = 0; n < 512; ++n) finite = finite && std::isfinite(left[n]) && std::isfinite(right[n]);
    }
    done.store(true);
    chooser.join();
    EXPECT_TRUE(finite);
}

}  // namespace
