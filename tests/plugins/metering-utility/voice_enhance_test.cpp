// Vokarin as the host drives it: its controllers and empty slots, the
// microphone lookup on an unknown computer, its delays, settings that ask
// for the automatic microphone, and its output against the three
// processors it chains, run by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/voice_enhance_shell.h"
#include "plugins/metering-utility/voice_enhance_tables.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
using Shell = CVoiceEnhanceShell;

std::vector<std::vector<float>> Speechlike(long channels, long frames) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    std::vector<std::vector<float>> s(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    for (long c = 0; c < channels; ++c)
        for (long i = 0; i < frames; ++i) {
            const double t = i / static_cast<double>(kRate);
            const double envelope = 0.5 + 0.5 * std::sin(2.0 * M_PI * 3.0 * t);
            s[c][i] = static_cast<float>(0.3 * envelope * std::sin(2.0 * M_PI * (180.0 + 40.0 * c) * t)) + noise(random);
        }
    return s;
}

// Runs a processing step block by block over copies of the signal.
template <typename Step>
std::vector<std::vector<float>> RunBlocks(const std::vector<std::vector<float>>& signal, Step step) {
    std::vector<std::vector<float>> in = signal, out = signal;
    const long frames = static_cast<long>(signal[0].size());
    std::vector<float*> ins(signal.size()), outs(signal.size());
    for (long at = 0; at < frames; at += kBlock) {
        for (size_t c = 0; c < signal.size(); ++c) {
            ins[c] = in[c].data() + at;
            outs[c] = out[c].data() + at;
        }
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(std::min(kBlock, frames - at)), ins.data(),
                         outs.data()};
        step(list);
    }
    return out;
}

class VoiceEnhanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<Shell> Start(long channels) {
        std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }

    static float Get(CPlugInShell& shell, long index) {
        float value = NAN;
        shell.GetParameter(index, &value);
        return value;
    }

    CTestHost host;
};

TEST_F(VoiceEnhanceTest, ControllersLiveInElevenSlotsWithGapsAndMonoOrStereoOnly) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Vokarin");
    EXPECT_STREQ(shell->GetCategory(), "Specialized");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetControllerCount(), 11);
    for (long empty : {0L, 2L, 3L, 6L, 7L, 8L, 11L}) EXPECT_EQ(shell->GetController(empty), nullptr) << empty;
    EXPECT_GE(shell->FindConfiguration(1, 1), 0);
    EXPECT_LT(shell->FindConfiguration(2, 6), 0);

    EXPECT_FLOAT_EQ(Get(*shell, Shell::kDenoise), -40.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kMicCorrection), 0.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kVoiceEnhance), 0.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kEnhanceMode), 0.0f);
    char text[64];
    const char* modes[] = {"Female Solo", "Female Voice Over", "Male Solo", "Male Voice Over"};
    EXPECT_EQ(shell->GetParameterMaxStep(Shell::kEnhanceMode), 3);
    for (long step = 0; step < 4; ++step) {
        shell->GetParameterStepText(Shell::kEnhanceMode, text, sizeof text, step);
        EXPECT_STREQ(text, modes[step]);
    }
    // The automatic choice, then every shipped row: only the generic one.
    EXPECT_EQ(shell->GetParameterMaxStep(Shell::kMicModel), MicModelCount());
    shell->GetParameterStepText(Shell::kMicModel, text, sizeof text, 0);
    EXPECT_STREQ(text, "- auto select -");
    shell->GetParameterStepText(Shell::kMicModel, text, sizeof text, 1);
    EXPECT_STREQ(text, "Generic");
}

TEST_F(VoiceEnhanceTest, AnUnknownComputerGetsTheGenericMicrophone) {
    for (const char* name : {"", "Some Board Rev 2", "Generic"}) {
        const long index = FindComputerModel(name);
        EXPECT_EQ(ComputerModels()[index].code, 0u) << name;
        EXPECT_STREQ(ComputerModels()[index].shortName, "unknown");
        EXPECT_EQ(MicModelForComputer(ComputerModels()[index].code), kGenericMicId);
    }
    EXPECT_EQ(FindComputerModel(nullptr), FindComputerModel(""));
    EXPECT_EQ(Shell::DetectMicModel(), kGenericMicId);
    EXPECT_EQ(FindMicModel(0), nullptr) << "the end record is no model";
    auto shell = Start(1);
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kMicModel), static_cast<float>(kGenericMicId));
}

// The delay the host is told is where an impulse comes out: the noise
// reduction's frame, and while enhancing the compressor's 0.2 ms look-ahead
// in whole frames.
TEST_F(VoiceEnhanceTest, TheReportedDelayIsWhereAnImpulseComesOut) {
    for (const bool enhance : {false, true}) {
        auto shell = Start(2);
        shell->SetParameter(Shell::kDenoise, -60.0f);
        shell->SetParameter(Shell::kVoiceEnhance, enhance ? 1.0f : 0.0f);
        RunBlocks(std::vector<std::vector<float>>(2, std::vector<float>(kBlock, 0.0f)),
                  [&](TBufferList& l) { shell->Process(l); });
        shell->ResetDSP();
        const long lookahead = enhance ? std::lround(0.0002 * kRate) : 0;
        EXPECT_EQ(shell->GetDelaySamples(), 1024 + lookahead) << enhance;
        EXPECT_EQ(shell->GetLatency(), shell->GetDelaySamples()) << "the host is told the delay";
        std::vector<std::vector<float>> impulse(2, std::vector<float>(4096, 0.0f));
        impulse[0][100] = impulse[1][100] = 0.5f;
        const auto out = RunBlocks(impulse, [&](TBufferList& l) { shell->Process(l); });
        const long peak = std::max_element(out[0].begin(), out[0].end(),
                                           [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                          out[0].begin();
        EXPECT_EQ(peak, 100 + shell->GetDelaySamples()) << enhance;
    }
}

TEST_F(VoiceEnhanceTest, ASettingThatAsksForTheAutomaticMicrophoneGetsTheDetectedOne) {
    auto shell = Start(2);
    ASSERT_TRUE(shell->SetParameter(Shell::kMicModel, Shell::kAutoSelect));
    EXPECT_FLOAT_EQ(Get(*shell, Shell::kMicModel), Shell::kAutoSelect);
    std::vector<std::vector<float>> silence(2, std::vector<float>(kBlock, 0.0f));
    RunBlocks(silence, [&](TBufferList& l) { shell->Process(l); });
    ASSERT_NE(shell->GetSelectedMicRow(), nullptr) << "choosing the automatic entry keeps the row in use";
    EXPECT_EQ(shell->GetSelectedMicRow()->id, kGenericMicId);
    const auto record = Export(*shell);

    auto other = Start(2);
    ASSERT_TRUE(other->SetParameter(Shell::kDenoise, -25.0f));
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_FLOAT_EQ(Get(*other, Shell::kMicModel), static_cast<float>(Shell::DetectMicModel()));
    EXPECT_FLOAT_EQ(Get(*other, Shell::kDenoise), -40.0f);
    // A damaged record changes nothing.
    auto damaged = record;
    damaged.resize(damaged.size() / 2);
    EXPECT_FALSE(other->ImportSetting(damaged.data(), static_cast<long>(damaged.size()), 0));
    EXPECT_FLOAT_EQ(Get(*other, Shell::kDenoise), -40.0f);
}

// The shell's output, sample for sample, against the noise reduction, the
// generic microphone curve and the preset's compressor run by hand.
TEST_F(VoiceEnhanceTest, OutputIsTheChainOfItsThreeProcessors) {
    struct Case { long channels; float denoise; bool correct; bool enhance; long mode; };
    const Case cases[] = {{2, -40, false, false, 0}, {2, -30, true, false, 0}, {1, -50, true, true, 3},
                          {2, -60, false, true, 1}, {2, -40, true, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, denoise " << c.denoise << ", correct "
                                        << c.correct << ", enhance " << c.enhance << ", mode " << c.mode);
        const auto signal = Speechlike(c.channels, 16384);
        auto shell = Start(c.channels);
        shell->SetParameter(Shell::kDenoise, c.denoise);
        shell->SetParameter(Shell::kMicCorrection, c.correct ? 1.0f : 0.0f);
        shell->SetParameter(Shell::kVoiceEnhance, c.enhance ? 1.0f : 0.0f);
        shell->SetParameter(Shell::kEnhanceMode, static_cast<float>(c.mode));
        // The changes reach the processors with the next block; the
        // equaliser's bands fade in over a few blocks of silence first.
        RunBlocks(std::vector<std::vector<float>>(c.channels, std::vector<float>(8 * kBlock, 0.0f)),
                  [&](TBufferList& l) { shell->Process(l); });
        shell->ResetDSP();
        const auto ours = RunBlocks(signal, [&](TBufferList& l) { shell->Process(l); });

        CNoiseReductionDSP noise(kRate, c.channels);
        noise.SetParameters(c.denoise, -9.0f, -0.9f, 500.0f, 450.0f, 0.52f);
        CBiquadProcessor eq(kRate, c.channels, 512, 8);
        const TMicModel* generic = FindMicModel(kGenericMicId);
        ASSERT_NE(generic, nullptr);
        for (long b = 0; b < 8; ++b) {
            const TMicBand& band = generic->bands[b];
            CBiquadChain& chain = eq.GetChain();
            chain.SetBandActive(-1, b, c.correct && band.enabled, false);
            chain.SetType(-1, b, band.type, true);
            chain.SetFrequency(-1, b, band.frequency, true);
            chain.SetResonance(-1, b, band.q, -3.0f, true);
            chain.SetGain(-1, b, band.gain, true);
            chain.SetLevel(-1, b, band.slope, true);
        }
        CMultibandCompressor compressor(kRate, c.channels, 4096);
        const Shell::TEnhancePreset preset = Shell::EnhancePreset(c.mode);
        compressor.SetParameters(3.0f, 0.2f, preset.outputGainDb, preset.bands, 0.0f);
        eq.Reset();
        compressor.Reset();
        const auto expected = RunBlocks(signal, [&](TBufferList& l) {
            noise.ProcessBlock(l);
            TBufferList inPlace = l;
            inPlace.inputs = l.outputs;
            eq.ProcessBlock(inPlace);
            if (c.enhance) compressor.ProcessBlock(inPlace);
        });
        double worst = 0.0;
        for (long ch = 0; ch < c.channels; ++ch)
            for (size_t i = 0; i < signal[0].size(); ++i)
                worst = std::max(worst, std::fabs(static_cast<double>(ours[ch][i]) - expected[ch][i]));
        EXPECT_LT(worst, 1e-6) << "the filters' anti-denormal offsets may differ by far less";
    }
}

TEST_F(VoiceEnhanceTest, TheEnhancePresetsAreThreeCompressingBandsAndAnIdleFourth) {
    struct Case { long mode; float gain; float crossover1; float compRatio2; };
    for (const Case c : {Case{0, -3.2f, 64, 2.11f}, Case{1, -8.0f, 90, 9.75f}, Case{2, -2.0f, 120, 1.67f},
                         Case{3, -2.8f, 120, 15.15f}}) {
        const Shell::TEnhancePreset p = Shell::EnhancePreset(c.mode);
        EXPECT_FLOAT_EQ(p.outputGainDb, c.gain);
        EXPECT_FLOAT_EQ(p.bands[0].crossover, 1600.0f);
        EXPECT_FLOAT_EQ(p.bands[1].crossover, c.crossover1);
        EXPECT_FLOAT_EQ(p.bands[1].compressorRatio, c.compRatio2);
        for (long k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(p.bands[k].mode, 2.0f);
            EXPECT_FLOAT_EQ(p.bands[k].detectorAttack, 200.0f);
            EXPECT_FLOAT_EQ(p.bands[k].attack, 2.0f);
            EXPECT_FLOAT_EQ(p.bands[k].release, 98.0f);
        }
        EXPECT_FLOAT_EQ(p.bands[3].mode, 0.0f);
        EXPECT_FLOAT_EQ(p.bands[3].crossover, 20.0f);
    }
}

}  // namespace
