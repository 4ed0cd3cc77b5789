// Panoskel as the host drives it: the channel pairs it finds from speaker
// angles, its controllers per configuration, pass-through, when it meters,
// the readings' exchange with its range checks, settings, and refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "engine/plugins/host_tables.h"
#include "plugin-framework/controller.h"
#include "plugins/metering-utility/meter_suite_pairs.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr float kLfe = 1000.0f;
using W = CMultiMeterWrapper;
using S = CMeterSuiteShell;

// 5.1 in the order L, R, C, LFE, Ls, Rs, with the host's role codes.
class SurroundHost : public CTestHost {
public:
    SurroundHost() {
        channelPosition = [](long, long c) {
            static const float kAngles[6] = {-30, 30, 0, kLfe, -110, 110};
            return c >= 0 && c < 6 ? kAngles[c] : kNoChannelPosition;
        };
    }
    int32_t GetChannelRole(long, long c) override {
        static const int32_t kRoles[6] = {0, 1, 7, 8, 4, 5};
        return c >= 0 && c < 6 ? kRoles[c] : -1;
    }
};

struct PairCase {
    long first, second, kind;
    bool reversed;
    const char* name;
};

void ExpectPairs(const TMeterPairTable& table, const std::vector<PairCase>& expected) {
    ASSERT_EQ(table.count, static_cast<long>(expected.size()));
    for (size_t p = 0; p < expected.size(); ++p) {
        const TMeterPair& pair = table.pairs[p];
        EXPECT_EQ(pair.first, expected[p].first) << p;
        EXPECT_EQ(pair.second, expected[p].second) << p;
        EXPECT_EQ(pair.kind, expected[p].kind) << p;
        EXPECT_EQ(pair.reversed, expected[p].reversed) << p;
        EXPECT_STREQ(pair.name, expected[p].name) << p;
    }
}

TEST(MeterSuitePairs, FivePointOneGivesSevenPairsWithTheirDisplayPlaces) {
    const TMeterPairTable t =
        BuildSurroundPairs({-30, 30, 0, kLfe, -110, 110}, {"L", "R", "C", "LFE", "Ls", "Rs"});
    // Mirrored pairs, then the ring (Rs-Ls skipped as mirrored), then the LFE
    // against the sum; no channel lies between the centre and its neighbours.
    ExpectPairs(t, {{0, 1, 1, false, "L-R"},
                    {4, 5, 4, false, "Ls-Rs"},
                    {0, 2, 5, false, "L-C"},
                    {2, 1, 6, true, "C-R"},
                    {1, 5, 3, false, "R-Rs"},
                    {4, 0, 2, true, "Ls-L"},
                    {TMeterPair::kSum, 3, 0, false, ""}});
    EXPECT_EQ(t.symmetricCount, 2);
    EXPECT_EQ(t.lfeChannel, 3);
    EXPECT_EQ(t.lfePair, 6);
    EXPECT_EQ(t.centreChannel, 2);
}

TEST(MeterSuitePairs, EightChannelsWithCentreNeighboursGiveTwelvePairs) {
    // L, R, Ls, Rs, Lc, Rc, C, LFE at -45, 45, -135, 135, -22.5, 22.5, 0:
    // three mirrored pairs (Lc-Rc has no display place), the ring from L,
    // the LFE, and L and R against the centre beyond Lc and Rc.
    const TMeterPairTable t = BuildSurroundPairs({-45, 45, -135, 135, -22.5f, 22.5f, 0, kLfe},
                                                 {"L", "R", "Ls", "Rs", "Lc", "Rc", "C", "LFE"});
    ExpectPairs(t, {{0, 1, 1, false, "L-R"},
                    {2, 3, 4, false, "Ls-Rs"},
                    {4, 5, 0, false, "Lc-Rc"},
                    {0, 4, 13, false, "L-Lc"},
                    {4, 6, 11, false, "Lc-C"},
                    {6, 5, 12, true, "C-Rc"},
                    {5, 1, 14, true, "Rc-R"},
                    {1, 3, 3, false, "R-Rs"},
                    {2, 0, 2, true, "Ls-L"},
                    {TMeterPair::kSum, 7, 0, false, ""},
                    {0, 6, 5, false, "L-C"},
                    {1, 6, 6, false, "R-C"}});
    EXPECT_EQ(t.symmetricCount, 3);
    EXPECT_EQ(t.lfePair, 9);
}

TEST(MeterSuitePairs, CentrePairsNamesCutAndOddLayouts) {
    // Left and right centre at +-20 sit between the centre and L/R at +-40,
    // so L and R are also measured against the centre.
    const TMeterPairTable wide =
        BuildSurroundPairs({-40, 40, 0, -20, 20}, {"Left", "Right", "Centre", "LeftC", "RightC"});
    ASSERT_GE(wide.count, 2);
    EXPECT_EQ(wide.pairs[wide.count - 2].first, 0);
    EXPECT_EQ(wide.pairs[wide.count - 2].second, 2);
    EXPECT_EQ(wide.pairs[wide.count - 1].first, 1);
    EXPECT_STREQ(wide.pairs[0].name, "Left-Righ");  // nine characters at most
    // Two speakers at one angle: the ring walk still ends, and at most 16
    // pairs are ever made.
    const TMeterPairTable same = BuildSurroundPairs({10, 10, 10, 10, 10, 10, 10, 10}, {});
    EXPECT_LE(same.count, TMeterPairTable::kMaxPairs);
    const TMeterPairTable none = BuildSurroundPairs({kLfe, kLfe, -1000, 5000}, {});
    EXPECT_EQ(none.count, 1);  // only the LFE pair
    EXPECT_EQ(none.lfeChannel, 3);
    const TMeterPairTable many = BuildSurroundPairs({0, 0, 0, 0, 0, 0, 0, 0}, {});
    EXPECT_EQ(many.count, TMeterPairTable::kMaxPairs);
}

TEST(MeterSuitePairs, SectorsAreOpenIntervals) {
    struct Case {
        float angle;
        long sector;
    };
    for (const Case c : {Case{-30, 1}, {-50, 0}, {-28, 0}, {-110, 2}, {30, 3}, {110, 4}, {0, 5}, {14, 0}, {180, 6},
                         {360, 0}, {-20, 7}, {20, 8}, {-70, 9}, {70, 10}, {kLfe, 0}, {-180, 0}})
        EXPECT_EQ(SectorClassOf(c.angle), c.sector) << c.angle;
}

class MeterSuiteShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<S> Create() {
        std::unique_ptr<S> shell(dynamic_cast<S*>(CPlugTab::CreateByID(S::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        return shell;
    }
    std::unique_ptr<S> Start(long channels) {
        auto shell = Create();
        if (!shell) return shell;
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }
    static void Set(S& shell, long index, float value) {
        ASSERT_TRUE(shell.SetParameter(index, value)) << index;
        shell.FlushParameterChanges();
    }
    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }
    static std::string StepText(S& shell, long index, long step) {
        char text[64] = {};
        shell.GetParameterStepText(index, text, sizeof text, step);
        return text;
    }
    // Runs `frames` of (left, right) made by `signal` through in blocks of 1000.
    template <typename Signal>
    static std::vector<std::vector<float>> Play(S& shell, long channels, long frames, Signal signal) {
        std::vector<std::vector<float>> ins(channels, std::vector<float>(frames)), outs = ins;
        for (long i = 0; i < frames; ++i)
            for (long c = 0; c < channels; ++c) ins[c][i] = signal(c, i), outs[c][i] = 9.0f;
        for (long at = 0; at < frames; at += 1000) {
            std::vector<float*> in, out;
            for (long c = 0; c < channels; ++c) in.push_back(ins[c].data() + at), out.push_back(outs[c].data() + at);
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(std::min(1000L, frames - at)), in.data(),
                             out.data()};
            shell.Process(list);
        }
        EXPECT_EQ(outs, ins) << "the audio passes unchanged";
        return outs;
    }
    SurroundHost host;
};

TEST_F(MeterSuiteShellTest, IdentityConfigurationsAndStereoControllers) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Panoskel");
    EXPECT_STREQ(shell->GetShortName(), "Panoskl");
    EXPECT_STREQ(shell->GetCategory(), "Metering");
    // Its own editor on stereo and on every surround layout.
    EXPECT_EQ(shell->GetInfoFlags(), 1u);
    EXPECT_EQ(Start(6)->GetInfoFlags(), 1u);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
    const long codes[] = {10, 23, 17, 29, 35, 41, 47};
    ASSERT_EQ(shell->GetConfigurationCount(), 7);
    for (long i = 0; i < 7; ++i) EXPECT_EQ(shell->GetConfigurations()[i]->identifier, codes[i]);
    EXPECT_EQ(shell->GetControllerCount(), 23);
    EXPECT_EQ(shell->GetEditorSize().width, 533);
    for (long empty : {0L, 11L, 12L, 13L, 14L, 15L}) EXPECT_EQ(shell->GetController(empty), nullptr) << empty;
    struct Default {
        long index;
        float value;
    };
    for (const Default d : {Default{S::kDisplaySelect, 0}, {S::kAnalyzerInputMode, 2}, {S::kAnalyzerBarMode, 2},
                            {S::kAnalyzerTop, 5}, {S::kAnalyzerRange, 60}, {S::kGonioBrightness, 80},
                            {S::kGonioDecay, 500}, {S::kGonioAutoGain, 50}, {S::kPeakHold, 0},
                            {S::kPeakHoldTime, 2}}) {
        ASSERT_NE(shell->GetController(d.index), nullptr) << d.index;
        EXPECT_FLOAT_EQ(shell->GetController(d.index)->GetValue(), d.value) << d.index;
    }
    EXPECT_TRUE(shell->GetController(S::kGonioBrightness)->IsHidden());
    EXPECT_EQ(StepText(*shell, S::kAnalyzerInputMode, 3), "L/R max");
    EXPECT_EQ(StepText(*shell, S::kGonioAutoGain, 0), "Off");
    EXPECT_EQ(StepText(*shell, S::kPeakHoldTime, 3), "infinite");
    EXPECT_EQ(shell->GetAnalyzerTop(), 5.0f);
    EXPECT_EQ(shell->GetAnalyzerRange(), 60.0f);
    EXPECT_EQ(shell->GetPairs().count, 1);
    EXPECT_EQ(shell->GetWrapper()->Gonio2(), nullptr);
}

TEST_F(MeterSuiteShellTest, SurroundControllersFollowThePairs) {
    auto shell = Start(6);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->IsSurround());
    EXPECT_EQ(shell->GetEditorSize().width, 635);
    EXPECT_EQ(shell->GetPairs().count, 7);
    ASSERT_NE(shell->GetWrapper()->Gonio2(), nullptr);
    EXPECT_EQ(shell->GetWrapper()->Correlation().GetPairCount(), 7);
    EXPECT_EQ(shell->GetWrapper()->Correlation().LeftMember(6), CCorrelationDSP::kSumMember);
    EXPECT_EQ(StepText(*shell, S::kDisplaySelect, 2), "Correlation/Balance");
    EXPECT_EQ(StepText(*shell, S::kAnalyzerInputMode, 0), "Mono Sum");
    EXPECT_EQ(StepText(*shell, S::kGonioMode, 0), "L-R");
    EXPECT_EQ(StepText(*shell, S::kGonioMode, 1), "Ls-Rs");
    EXPECT_EQ(StepText(*shell, S::kGonioMode, 2), "Both");
    ASSERT_NE(shell->GetController(S::kLfeCorrelation), nullptr);
    EXPECT_EQ(shell->GetController(S::kLfeCorrelation)->GetStateFlags() & kCtrlEngineReported, 0u);
    // One on/off per channel in the host's speaker order: Ls, L, C, R, Rs, LFE.
    const char* order[] = {"Ls", "L", "C", "R", "Rs", "LFE"};
    for (long i = 0; i < 6; ++i) {
        CCTRLController* channel = shell->GetController(S::kFirstChannel + i);
        ASSERT_NE(channel, nullptr) << i;
        EXPECT_STREQ(channel->GetLongName(), order[i]);
        EXPECT_EQ(channel->GetValue(), 1.0f);
    }
    EXPECT_EQ(shell->GetController(S::kFirstChannel + 6), nullptr);
    // The speaker table: sine and cosine of each angle; none for the LFE.
    EXPECT_NEAR(shell->GetSin(0), -0.5f, 1e-6);
    EXPECT_NEAR(shell->GetCos(4), std::cos(110.0 * M_PI / 180.0), 1e-6);
    EXPECT_EQ(shell->GetSin(3), 0.0f);
    EXPECT_EQ(shell->GetCos(3), 0.0f);
}

// Every configuration with the program's own speaker table: Init builds
// pairs whose members are channels (or the sum), and three mirrored pairs
// offer their names in the goniometer menu instead of "Both".
TEST_F(MeterSuiteShellTest, EveryConfigurationWithTheProgramsSpeakerTable) {
    class ProgramHost : public CTestHost {
    public:
        float GetChannelPosition(long layout, long channel) override { return SpeakerAngle(layout, channel); }
        int32_t GetChannelRole(long layout, long channel) override { return ChannelRole(layout, channel); }
    } program;
    for (long config = 0; config < 7; ++config) {
        std::unique_ptr<S> shell(dynamic_cast<S*>(CPlugTab::CreateByID(S::kPlugInId)));
        ASSERT_NE(shell, nullptr);
        shell->SetSampleRate(kRate);
        shell->SetHost(&program);
        ASSERT_TRUE(shell->SelectConfiguration(config));
        ASSERT_EQ(shell->Init(), 0) << config;
        const long channels = shell->GetInputChannels(0);
        const TMeterPairTable& pairs = shell->GetPairs();
        ASSERT_GE(pairs.count, 1) << config;
        for (long p = 0; p < pairs.count; ++p) {
            EXPECT_TRUE(pairs.pairs[p].first == TMeterPair::kSum ||
                        (pairs.pairs[p].first >= 0 && pairs.pairs[p].first < channels)) << config << " pair " << p;
            EXPECT_TRUE(pairs.pairs[p].second >= 0 && pairs.pairs[p].second < channels) << config << " pair " << p;
        }
        if (shell->GetConfigurations()[config]->identifier == 41) {  // 7.1 with left and right centre
            EXPECT_EQ(pairs.symmetricCount, 3);
            EXPECT_EQ(StepText(*shell, S::kGonioMode, 2), "Lc-Rc");
            EXPECT_EQ(shell->GetWrapper()->Gonio2(), nullptr);
        }
        shell->EditorOpened();
        Play(*shell, channels, 2000, [](long c, long i) { return (i % (c + 2)) ? 0.25f : -0.25f; });
    }
}

TEST_F(MeterSuiteShellTest, PerformanceAndLfeSumAcrossGonioModes) {
    auto shell = Start(6);
    ASSERT_NE(shell, nullptr);
    struct Perf {
        float display, input, cost;
    };
    for (const Perf p : {Perf{0, 2, 7}, {0, 3, 9}, {1, 3, 3}, {2, 2, 3}}) {
        Set(*shell, S::kDisplaySelect, p.display);
        Set(*shell, S::kAnalyzerInputMode, p.input);
        EXPECT_EQ(shell->GetPerformance(), p.cost) << p.display << " " << p.input;
    }
    // L and R inverted against the LFE, the centre in phase at half level:
    // the centre alone reads +1 against the LFE, "LCR" (centre and the
    // speakers at +-30) reads -1. A new goniometer mode leaves the sum as
    // controller 12 set it.
    shell->EditorOpened();
    const auto signal = [](long c, long i) {
        const float s = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 441.0 * i / kRate));
        const float gains[6] = {-1.0f, -1.0f, 0.5f, 1.0f, 0.0f, 0.0f};
        return gains[c] * s;
    };
    const long lfePair = shell->GetPairs().lfePair;
    struct Case {
        float lfeMode, gonioMode, correlation;
    };
    for (const Case c : {Case{1, 1, 1.0f}, {2, 1, -1.0f}, {2, S::kGonioBoth, -1.0f}, {2, 2, -1.0f}}) {
        Set(*shell, S::kLfeCorrelation, c.lfeMode);
        Set(*shell, S::kGonioMode, c.gonioMode);
        shell->GetExchangeData(W::kResetLevels, 4, 0, 0, false);  // forget the previous case
        Play(*shell, 6, 88200, signal);
        EXPECT_NEAR(shell->GetExchangeFloat(W::kCorrelation, lfePair, 0), c.correlation, 1e-3)
            << c.lfeMode << " " << c.gonioMode;
    }
}

TEST_F(MeterSuiteShellTest, MetersOnlyWithAnOpenEditorOrAnEndlessPeakHold) {
    const auto loud = [](long c, long i) { return c == 0 ? 0.5f : (i % 2 ? 0.25f : -0.25f); };
    struct Case {
        const char* what;
        bool editor;
        float peakHold, holdTime;
        bool metered;
    };
    for (const Case c : {Case{"closed", false, 0, 2, false}, {"open", true, 0, 2, true},
                         {"closed, endless hold", false, 1, -1, true}, {"closed, timed hold", false, 1, 4, false},
                         {"closed, hold off", false, 0, -1, false}}) {
        auto shell = Start(2);
        ASSERT_NE(shell, nullptr);
        if (c.editor) shell->EditorOpened();
        Set(*shell, S::kPeakHold, c.peakHold);
        Set(*shell, S::kPeakHoldTime, c.holdTime);
        Play(*shell, 2, 4000, loud);
        EXPECT_EQ(shell->GetExchangeLong(W::kTakeFreshDataAndClear, 0, 0), c.metered ? 1 : 0) << c.what;
        EXPECT_EQ(shell->GetExchangeLong(W::kFreshData, 0, 0), 0) << c.what;
        const float peak = shell->GetExchangeFloat(W::kPeak, 0, 0);
        if (c.metered) EXPECT_NEAR(peak, 20.0 * std::log10(0.5), 0.01) << c.what;
        if (c.editor) {
            shell->EditorClosing();
            Play(*shell, 2, 1000, loud);
            EXPECT_EQ(shell->GetExchangeLong(W::kFreshData, 0, 0), 0) << "closing stops metering";
        }
    }
}

TEST_F(MeterSuiteShellTest, InitRefusesWithoutMatchingChannelsAndStaysInert) {
    // Unequal channels cannot even be requested (every configuration has
    // equal sides); without any configuration the channel counts cannot be met.
    auto unequal = Create();
    ASSERT_NE(unequal, nullptr);
    unequal->SetChannels(2, 1);
    EXPECT_EQ(unequal->GetInputChannels(0), unequal->GetOutputChannels(0));
    auto shell = Create();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Init(), -1001);
    EXPECT_EQ(shell->GetWrapper(), nullptr);
    std::vector<float> a(64, 0.5f), b(64, 0.5f);
    std::vector<float*> io = {a.data(), b.data()};
    TBufferList list{0, 64, io.data(), io.data()};
    shell->Process(list);
    shell->Reset();
}

TEST_F(MeterSuiteShellTest, GonioKeepsTheNewest4095PointsAndThinsBelowFifteenPercent) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->EditorOpened();
    Set(*shell, S::kDisplaySelect, S::kGoniometer);
    Set(*shell, S::kGonioAutoGain, 0);  // a fixed scale
    // Every frame flips the point: 10000 points arrive, the ring keeps 4095.
    Play(*shell, 2, 10000, [](long, long i) { return i % 2 ? 0.5f : -0.5f; });
    EXPECT_EQ(shell->GetExchangeLong(W::kGonioAvailable, 0, 0), 4095);
    // Left and right at -45 and +45 degrees on a plane where full scale
    // reaches half way, mapped by v x 0.5 + 0.5: mono lies on the vertical
    // at 0.5 +- 0.5 x 0.5 x (L + R) cos 45.
    const float y = static_cast<float>(0.5 * 0.5 * (0.5 + 0.5) * std::cos(M_PI / 4.0));
    const long n = 4;
    const auto* plain = static_cast<const float*>(shell->GetExchangeData(W::kGonioPoints, 8 * n, 0, 0, false));
    ASSERT_NE(plain, nullptr);
    for (long k = 0; k < n; ++k) {
        EXPECT_FLOAT_EQ(plain[k], 0.5f) << k;
        EXPECT_NEAR(std::fabs(plain[n + k] - 0.5f), y, 1e-6) << k;
        EXPECT_NE(plain[n + k] > 0.5f, plain[n + (k + 1) % n] > 0.5f) << "points alternate";
    }
    std::vector<float> expected(plain, plain + 2 * n);
    // Swapped: the same words with their bytes reversed; the next four are
    // the ones before, which alternate the same way.
    const auto* swapped = static_cast<const uint32_t*>(shell->GetExchangeData(W::kGonioPoints, 8 * n, 0, 0, true));
    for (long k = 0; k < 2 * n; ++k) {
        uint32_t bits;
        std::memcpy(&bits, &expected[k], 4);
        EXPECT_EQ(swapped[k], __builtin_bswap32(bits)) << k;
    }
    // A request far beyond the buffer is cut to its capacity.
    EXPECT_NE(shell->GetExchangeData(W::kGonioPoints, 1L << 30, 0, 0, true), nullptr);
    EXPECT_NE(shell->GetExchangeData(W::kGonioPoints, -8, 1, 0, false), nullptr);

    // A level step of 14 % moves the point less than 15 % of its distance
    // from the centre (0.14 / 1.14): not stored; a step of 20 % is.
    struct Step {
        float to;
        long stored;
    };
    for (const Step s : {Step{1.14f, 0}, {1.2f, 1}}) {
        shell->GetExchangeData(W::kGonioPoints, 8 * 10000, 0, 0, false);  // empty the ring
        Play(*shell, 2, 2000, [](long, long) { return 0.4f; });
        shell->GetExchangeData(W::kGonioPoints, 8 * 10000, 0, 0, false);
        Play(*shell, 2, 2000, [&](long, long) { return 0.4f * s.to; });
        EXPECT_EQ(shell->GetExchangeLong(W::kGonioAvailable, 0, 0), s.stored) << s.to;
    }
}

TEST_F(MeterSuiteShellTest, SurroundWithoutSpeakerAnglesStillRuns) {
    // Every channel without an angle reads as an LFE: one pair (the last
    // channel against an empty sum), no goniometer choice, and metering
    // that passes the audio.
    CTestHost plain;
    std::unique_ptr<S> shell(dynamic_cast<S*>(CPlugTab::CreateByID(S::kPlugInId)));
    ASSERT_NE(shell, nullptr);
    shell->SetSampleRate(kRate);
    shell->SetHost(&plain);
    ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(6, 6)));
    ASSERT_EQ(shell->Init(), 0);
    EXPECT_EQ(shell->GetPairs().count, 1);
    EXPECT_EQ(shell->GetController(S::kGonioMode), nullptr);
    shell->EditorOpened();
    Play(*shell, 6, 3000, [](long c, long i) { return 0.1f * static_cast<float>(c) * (i % 2 ? 1.0f : -1.0f); });
    EXPECT_TRUE(std::isfinite(shell->GetExchangeFloat(W::kCorrelation, 0, 0)));
}

TEST_F(MeterSuiteShellTest, GoniometerModeShowsTheChosenMirroredPair) {
    auto shell = Start(6);
    ASSERT_NE(shell, nullptr);
    shell->EditorOpened();
    Set(*shell, S::kDisplaySelect, S::kGoniometer);
    // Sound on the surround pair only, the same on both sides: its points
    // lie on the vertical; the front pair stays silent and draws nothing.
    const auto surroundOnly = [](long c, long i) { return c == 4 || c == 5 ? (i % 2 ? 0.5f : -0.5f) : 0.0f; };
    struct Case {
        float mode;
        long silentGonio, soundingGonio;
    };
    for (const Case c : {Case{2, -1, 0}, {1, 0, -1}, {S::kGonioBoth, 0, 1}}) {
        Set(*shell, S::kGonioMode, c.mode);
        Play(*shell, 6, 3000, surroundOnly);
        if (c.silentGonio >= 0) {
            // At most the one point that brings the trace back to the centre.
            const long n = shell->GetExchangeLong(W::kGonioAvailable, c.silentGonio, 0);
            EXPECT_LE(n, 1) << c.mode;
            const auto* xy = static_cast<const float*>(shell->GetExchangeData(W::kGonioPoints, 8 * n, c.silentGonio, 0, false));
            for (long k = 0; k < 2 * n; ++k) EXPECT_FLOAT_EQ(xy[k], 0.5f) << c.mode;
        }
        if (c.soundingGonio < 0) continue;
        const long n = shell->GetExchangeLong(W::kGonioAvailable, c.soundingGonio, 0);
        EXPECT_GT(n, 1000) << c.mode;
        const auto* xy = static_cast<const float*>(shell->GetExchangeData(W::kGonioPoints, 8 * n, c.soundingGonio, 0, false));
        for (long k = 0; k < n; ++k) ASSERT_FLOAT_EQ(xy[k], 0.5f) << c.mode << " point " << k;
    }
}

TEST_F(MeterSuiteShellTest, RequestsOutsideTheTableAndOutOfRangeIndexes) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->EditorOpened();
    Play(*shell, 2, 4000, [](long, long) { return 0.5f; });
    const float peak = shell->GetExchangeFloat(W::kPeak, 1, 0);
    EXPECT_NEAR(peak, 20.0 * std::log10(0.5), 0.01);
    // Unknown requests answer the word as it was.
    shell->GetExchangeFloat(W::kHold, 0, 0);
    const float word = *static_cast<const float*>(shell->GetExchangeData(W::kHold, 4, 0, 0, false));
    for (long id : {0L, 26L, -3L, 1000L})
        EXPECT_EQ(*static_cast<const float*>(shell->GetExchangeData(id, 4, 0, 0, false)), word) << id;
    // A word answer is never offered as more than one word.
    EXPECT_EQ(shell->GetExchangeData(W::kPeak, 8, 0, 0, false), nullptr);
    EXPECT_EQ(shell->GetExchangeData(W::kResetLevels, 4096, 0, 0, false), nullptr);
    // Indexes beyond the channels, pairs and bands read as nothing there.
    EXPECT_EQ(shell->GetExchangeFloat(W::kPeak, 7, 0), 0.0f);
    EXPECT_EQ(shell->GetExchangeFloat(W::kCorrelation, 5, 0), 0.0f);
    EXPECT_EQ(shell->GetExchangeFloat(W::kBandLevel, 31, 0), CBandAnalyzerDSP::kNoBandDb);
    EXPECT_EQ(shell->GetExchangeFloat(W::kBandLevel, -1, 0), CBandAnalyzerDSP::kNoBandDb);
    shell->GetExchangeData(W::kClearMaximum, 4, 99, 0, false);
    shell->GetExchangeData(W::kResetHold, 4, -7, 0, false);
    // The time stamp of the last block is recent.
    EXPECT_LT(shell->GetExchangeFloat(W::kSecondsSinceStamp, 0, 0), 1.0f);
    EXPECT_GE(shell->GetExchangeFloat(W::kSecondsSinceStamp, 0, 0), 0.0f);
}

TEST_F(MeterSuiteShellTest, SettingRoundTripAndBadSettingsRefused) {
    auto shell = Start(6);
    ASSERT_NE(shell, nullptr);
    Set(*shell, S::kDisplaySelect, S::kCorrelationBalance);
    Set(*shell, S::kAnalyzerTop, 15);
    Set(*shell, S::kPeakHoldTime, -1);
    Set(*shell, S::kFirstChannel + 2, 0);
    const std::vector<unsigned char> setting = Export(*shell);
    auto other = Start(6);
    ASSERT_NE(other, nullptr);
    const std::vector<unsigned char> fresh = Export(*other);
    struct Bad {
        const char* what;
        long slot;
        float value;
    };
    const float nan = std::nanf("");
    for (const Bad b : {Bad{"NaN", S::kAnalyzerTop, nan}, {"infinity", S::kAnalyzerRange, INFINITY},
                        {"no such display", S::kDisplaySelect, 7.0f}, {"no such hold time", S::kPeakHoldTime, 3.0f}}) {
        std::vector<unsigned char> bad = setting;
        std::memcpy(bad.data() + 24 + 4 * b.slot, &b.value, 4);
        EXPECT_FALSE(other->ImportSetting(bad.data(), static_cast<long>(bad.size()), 0)) << b.what;
        EXPECT_EQ(Export(*other), fresh) << b.what << ": a refused setting changes nothing";
    }
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(Export(*other), setting);
    EXPECT_TRUE(other->IsCorrelationShown());
    EXPECT_EQ(other->GetAnalyzerTop(), 15.0f);
}

}  // namespace
