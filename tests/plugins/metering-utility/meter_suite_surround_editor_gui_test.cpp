// The Panoskel editor for each surround input on the program's artwork in a
// real host view drawn off screen, with the speaker angles and channel
// roles the program's hosts report: every layout at its size with its
// controls; on 5.1 a tone on one channel reaches its own meter, the
// goniometer-mode buttons choose which pair each goniometer view shows,
// the channel buttons choose what the analyzer hears, and the correlation
// display shows the pairs' correlation, the balance vector and the LFE
// pair.

// Before Qt's headers: the analyzer's declarations use a word Qt defines
// as a macro.
#include "plugins/metering-utility/meter_suite_shell.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/plugins/host_tables.h"
#include "plugin-framework/controller.h"
#include "tests/plugins/metering-utility/metering_editor_gui_fixture.h"
#include "toolkit/editors/meters/correlation_meter.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using S = CMeterSuiteShell;

using metering_gui::kProgram;
constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
// A sine on the centre of third-octave band 17 (20 Hz x 2^(17 / 3)).
constexpr long kToneBand = 17;
const double kToneHz = 20.0 * std::pow(2.0, kToneBand / 3.0);
constexpr double kPi = 3.14159265358979323846;

// The program's hosts: speaker angles and channel roles of each layout.
class ProgramHost : public CTestHost {
public:
    ProgramHost() {
        channelPosition = [](long layout, long c) { return SpeakerAngle(layout, c); };
    }
    int32_t GetChannelRole(long layout, long c) override { return ChannelRole(layout, c); }
};

// The multi-display meter with its clock stopped: however long a test
// takes, the audio never counts as stopped.
class ClockedShell : public S {
protected:
    float SecondsSinceLastBlock() override { return 0.0f; }
};

struct Frame {
    float left, top, width, height;
};

// What each surround layout shows, as its configuration defines it.
struct LayoutCase {
    long code, layout, channels, width, height;
    long gonioY, correlationY;  // display buttons 2 and 3 at x 15
    long inputX, inputSecondX, inputY;
    long barModeY;
    long channelRowY;
    std::vector<long> channelButtonX;
    std::vector<Frame> gonioViews;
    long gonioModeY;  // 0: none
    bool lfe;
};

const Frame kFull{173, 25, 290, 288}, kTop{173, 25, 290, 140}, kBottom{173, 165, 290, 160};

const LayoutCase kLayouts[] = {
    {17, 3, 4, 592, 348, 180, 278, 48, 84, 38, 141, 60, {15, 50, 84, 118}, {kFull, kFull, kTop, kBottom}, 235, false},
    {23, 4, 4, 592, 348, 180, 253, 48, 84, 38, 141, 60, {15, 50, 84, 118}, {kFull}, 0, false},
    {29, 5, 6, 635, 348, 159, 239, 48, 84, 36, 130, 56, {16, 40, 62, 84, 106, 128}, {kFull, kFull, kTop, kBottom}, 210, true},
    {35, 6, 7, 655, 348, 159, 239, 32, 85, 38, 130, 56, {16, 37, 56, 75, 93, 112, 131}, {kFull, kFull, kTop, kBottom}, 210, true},
    {41, 8, 8, 676, 348, 159, 239, 48, 84, 36, 130, 56, {15, 33, 50, 67, 84, 101, 118, 135}, {kFull, kFull, kFull}, 210, true},
    {47, 7, 8, 676, 348, 159, 239, 48, 84, 36, 130, 56, {15, 33, 50, 67, 84, 101, 118, 135}, {kFull, kFull, kFull}, 210, true},
};

void ExpectFrame(const GView* view, const Frame& f, const char* what) {
    ASSERT_NE(view, nullptr) << what;
    const auto frame = view->GetFrame();
    EXPECT_EQ(frame.left, f.left) << what;
    EXPECT_EQ(frame.top, f.top) << what;
    EXPECT_EQ(frame.Width(), f.width) << what;
    EXPECT_EQ(frame.Height(), f.height) << what;
}

class MeterSuiteSurroundEditorGui : public metering_gui::EditorGui<ClockedShell, ProgramHost> {
protected:
    void Open(long code) {
        EditorGui::SetUp();
        MakeShell(kRate, kBlock);
        long index = -1;
        for (long i = 0; i < shell_->GetConfigurationCount(); ++i)
            if (shell_->GetConfigurations()[i]->identifier == code) index = i;
        ASSERT_TRUE(shell_->SelectConfiguration(index));
        ASSERT_EQ(shell_->Init(), 0);
        layout_ = shell_->GetConfigurations()[index]->inputLayouts[0];
        channels_ = shell_->GetInputChannels(0);
        OpenEditor();
    }

    // `seconds` of the tone, channel c scaled by gains[c] (missing: silent).
    void Play(double seconds, const std::vector<float>& gains) {
        std::vector<std::vector<float>> in(channels_, std::vector<float>(kBlock)), out = in;
        std::vector<float*> inPtr, outPtr;
        for (long c = 0; c < channels_; ++c) {
            inPtr.push_back(in[c].data());
            outPtr.push_back(out[c].data());
        }
        for (long at = 0; at < static_cast<long>(seconds * kRate); at += kBlock) {
            for (long i = 0; i < kBlock; ++i) {
                const float s = static_cast<float>(std::sin(2.0 * kPi * kToneHz * double(at + i) / kRate));
                for (long c = 0; c < channels_; ++c)
                    in[c][i] = c < static_cast<long>(gains.size()) ? gains[c] * s : 0.0f;
            }
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kBlock), inPtr.data(), outPtr.data()};
            shell_->Process(list);
        }
    }
    // A tone of that amplitude on one channel only.
    void PlayOn(long channel, double seconds, float amplitude = 0.5f) {
        std::vector<float> gains(channels_, 0.0f);
        gains[channel] = amplitude;
        Play(seconds, gains);
    }
    void Refresh() { shell_->EditorIdle(); }
    void Click(long x, long y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(int(x), int(y))); }
    float Parameter(long index) { return shell_->GetController(index)->GetValue(); }
    // The meters' channels: the host's channels sorted by speaker angle.
    std::vector<long> ChannelOrder() const {
        std::vector<long> order(channels_);
        std::iota(order.begin(), order.end(), 0L);
        std::stable_sort(order.begin(), order.end(),
                         [&](long a, long b) { return SpeakerAngle(layout_, a) < SpeakerAngle(layout_, b); });
        return order;
    }
    // Every pending point of the view as a share of its trace rectangle:
    // across from the left, up from the bottom.
    static std::vector<std::array<float, 2>> Shares(GFXGonioMeter& view) {
        const auto& r = view.GetTraceRect();
        std::vector<std::array<float, 2>> shares;
        for (const auto& p : view.GetPendingPoints()) shares.push_back({p.x / r.Width(), 1.0f - p.y / r.Height()});
        return shares;
    }
    // A pair's first channel lies on the diagonal to the upper left (its
    // points at x = 0.5 - d, y = 0.5 + d), its second on the one to the upper
    // right (x = 0.5 + d, y = 0.5 + d).
    static void ExpectOnDiagonal(GFXGonioMeter& view, bool firstOfPair, const char* what) {
        const auto shares = Shares(view);
        ASSERT_GT(shares.size(), 20u) << what;
        for (const auto& s : shares) {
            const float across = s[0] - 0.5f, up = s[1] - 0.5f;
            EXPECT_NEAR(firstOfPair ? -across : across, up, 0.01f) << what;
        }
    }
    void Shot(const std::string& name) {
        for (int tick = 0; tick < 5; ++tick) {
            GPulse();
            QTest::qWait(20);
        }
        guitest::saveScreenshot(widget_, kProgram, name);
    }

    long layout_ = 0;
    long channels_ = 0;
};

class SurroundLayouts : public MeterSuiteSurroundEditorGui, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override { Open(GetParam().code); }
};

TEST_P(SurroundLayouts, OpensAtItsSizeWithItsControlsAndDisplays) {
    const LayoutCase& c = GetParam();
    ASSERT_EQ(channels_, c.channels);
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), c.width);
    EXPECT_EQ(widget_->height(), c.height);

    ExpectFrame(shell_->GetControl(8), {15, 16, 120, 18}, "analyzer button");
    ExpectFrame(shell_->GetControl(9), {15, float(c.gonioY), 120, 18}, "goniometer button");
    ExpectFrame(shell_->GetControl(10), {15, float(c.correlationY), 120, 18}, "correlation button");
    ExpectFrame(shell_->GetControl(14), {float(c.inputX), float(c.inputY), 32, 18}, "mono input button");
    ExpectFrame(shell_->GetControl(15), {float(c.inputSecondX), float(c.inputY), 32, 18}, "maximum input button");
    ExpectFrame(shell_->GetControl(25), {16, float(c.barModeY), 58, 18}, "RMS slow button");
    ExpectFrame(shell_->GetControl(27), {117, float(c.barModeY), 38, 18}, "peak button");
    for (long k = 0; k < c.channels; ++k) {
        GControl* button = shell_->GetControl(16 + k);
        ASSERT_NE(button, nullptr) << k;
        EXPECT_EQ(button->GetFrame().left, c.channelButtonX[k]) << k;
        EXPECT_EQ(button->GetFrame().top, c.channelRowY) << k;
        EXPECT_EQ(button->GetValueParamId(0), S::kFirstChannel + k) << k;
        ExpectFrame(shell_->GetChannelMeter(k), {476.0f + 21 * k, 55, 10, 238}, "channel meter");
        ExpectFrame(shell_->GetControl(S::kFirstReadoutId + k), {472.0f + 21 * k, 39, 18, 14}, "readout");
    }
    if (c.channels < 8) {
        EXPECT_EQ(shell_->GetControl(16 + c.channels), nullptr);
        EXPECT_EQ(shell_->GetChannelMeter(c.channels), nullptr);
    }
    ExpectFrame(shell_->GetControl(40), {16, 317, 36, 18}, "hold button");
    ExpectFrame(shell_->GetControl(41), {117, 317, 36, 18}, "reset button");
    ExpectFrame(shell_->GetBandView(), {168, 28, 292, 271}, "band view");
    ExpectFrame(shell_->GetSurroundView(), {176, 16, 285, 288}, "surround panel");

    for (long v = 0; v < 4; ++v) {
        if (v < static_cast<long>(c.gonioViews.size()))
            ExpectFrame(shell_->GetGonioView(v), c.gonioViews[v], "goniometer view");
        else
            EXPECT_EQ(shell_->GetGonioView(v), nullptr) << v;
    }
    const long modeX[3] = {15, 61, 106};
    for (long k = 0; k < 3; ++k) {
        GControl* mode = shell_->GetControl(33 + k);
        if (c.gonioModeY == 0) {
            EXPECT_EQ(mode, nullptr);
            continue;
        }
        ExpectFrame(mode, {float(modeX[k]), float(c.gonioModeY), 44, 18}, "goniometer-mode button");
        GControl* lfe = shell_->GetControl(37 + k);
        if (c.lfe) ExpectFrame(lfe, {float(modeX[k]), 275, 44, 18}, "LFE button");
    }
    if (c.lfe) {
        ExpectFrame(shell_->GetLfePicture(), {177, 317, 220, 24}, "LFE picture");
        ASSERT_NE(shell_->GetCorrelationMeter(), nullptr);
        EXPECT_EQ(shell_->GetCorrelationMeter()->GetParent(), shell_->GetLfePicture());
    } else {
        EXPECT_EQ(shell_->GetLfePicture(), nullptr);
        EXPECT_EQ(shell_->GetCorrelationMeter(), nullptr);
    }

    // The analyzer first; the correlation display hides it and shows the
    // surround view (and the LFE pair's meter where there is one).
    EXPECT_TRUE(shell_->GetBandView()->IsShown());
    EXPECT_FALSE(shell_->GetSurroundView()->IsShown());
    for (long v = 0; v < static_cast<long>(c.gonioViews.size()); ++v)
        EXPECT_FALSE(shell_->GetGonioView(v)->IsShown()) << v;
    Play(0.3, std::vector<float>(channels_, 0.3f));
    Refresh();
    Shot("panoskel-" + std::to_string(c.code) + "-analyzer");
    Click(15 + 60, c.correlationY + 9);
    EXPECT_EQ(Parameter(S::kDisplaySelect), 2.0f);
    EXPECT_TRUE(shell_->GetSurroundView()->IsShown());
    EXPECT_FALSE(shell_->GetBandView()->IsShown());
    if (c.lfe) {
        EXPECT_TRUE(shell_->GetLfePicture()->IsShown());
    }
    Play(0.3, std::vector<float>(channels_, 0.3f));
    Refresh();
    Shot("panoskel-" + std::to_string(c.code) + "-correlation");
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, SurroundLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

class FivePointOne : public MeterSuiteSurroundEditorGui {
protected:
    // Host channels of 5.1: L, R, Ls, Rs, C, LFE.
    static constexpr long kL = 0, kR = 1, kLs = 2, kRs = 3, kC = 4, kLfe = 5;
    void SetUp() override { Open(29); }

    // A tone that stops leaves one last point at the centre: let it pass.
    void SilenceAndClearGonioViews() {
        Play(0.02, {});
        Refresh();
        for (long v = 0; v < 4; ++v) shell_->GetGonioView(v)->ClearPoints();
    }
    // A fresh measurement: the levels' mean squares integrate from the
    // first editor tick that reads them.
    void Measure(const std::vector<float>& gains) {
        shell_->Reset();
        Play(0.05, gains);
        Refresh();
        Play(0.5, gains);
        Refresh();
    }
};

TEST_F(FivePointOne, AToneOnOneChannelReachesItsOwnMeterAndReadout) {
    // Each channel at its own amplitude; meter i shows the i-th channel in
    // speaker order at its sine's peak, 20 log10(amplitude) dB.
    const std::vector<float> gains = {0.8f, 0.4f, 0.2f, 0.1f, 0.05f, 0.025f};
    Play(0.5, gains);
    Refresh();
    const std::vector<long> order = ChannelOrder();
    ASSERT_EQ(order, (std::vector<long>{kLs, kL, kC, kR, kRs, kLfe}));
    for (long i = 0; i < channels_; ++i) {
        const float expectedDb = 20.0f * std::log10(gains[order[i]]);
        EXPECT_NEAR(shell_->GetChannelMeter(i)->GetLevelValue(0), expectedDb, 0.05f) << i;
        GRP<GValue> readout = shell_->GetControl(S::kFirstReadoutId + i)->GetValueObject(0);
        EXPECT_EQ(readout->GetText(), S::PeakReadoutText(expectedDb)) << i;
    }
}

TEST_F(FivePointOne, ChannelButtonsChooseWhatTheAnalyzerHears) {
    // The first channel button stands for the first channel in speaker
    // order, Ls.
    PlayOn(kLs, 0.5);
    Refresh();
    GFXBandAnalyzerMeter& bands = *shell_->GetBandView();
    const float heard = bands.GetLevelValue(kToneBand);
    EXPECT_GT(heard, bands.GetLevelValue(kToneBand + 6) + 20.0f);
    Click(16 + 10, 56 + 7);
    EXPECT_EQ(Parameter(S::kFirstChannel), 0.0f);
    shell_->Reset();
    PlayOn(kLs, 0.5);
    Refresh();
    EXPECT_EQ(bands.GetLevelValue(kToneBand), bands.GetMin());
    // Another channel still reaches it; the mono sum is the mean of the
    // channels heard, now five instead of six.
    PlayOn(kL, 0.5);
    Refresh();
    EXPECT_NEAR(bands.GetLevelValue(kToneBand), heard + 20.0f * std::log10(6.0f / 5.0f), 0.1f);
    Click(16 + 10, 56 + 7);
    EXPECT_EQ(Parameter(S::kFirstChannel), 1.0f);
}

TEST_F(FivePointOne, GoniometerModeButtonsChooseThePairEachViewShows) {
    Click(15 + 60, 159 + 9);
    ASSERT_TRUE(shell_->IsGonioShown());
    GFXGonioMeter& front = *shell_->GetGonioView(0);
    GFXGonioMeter& rear = *shell_->GetGonioView(1);
    GFXGonioMeter& upper = *shell_->GetGonioView(2);
    GFXGonioMeter& lower = *shell_->GetGonioView(3);
    // First mode: L-R in view 0. A tone on Ls is not in that pair.
    EXPECT_EQ(Parameter(S::kGonioMode), 1.0f);
    EXPECT_TRUE(front.IsShown());
    EXPECT_FALSE(rear.IsShown() || upper.IsShown() || lower.IsShown());
    PlayOn(kLs, 0.1);
    Refresh();
    EXPECT_TRUE(front.GetPendingPoints().empty());
    PlayOn(kL, 0.1);
    Refresh();
    ExpectOnDiagonal(front, true, "L in L-R");

    // Second mode: Ls-Rs in view 1.
    Click(61 + 22, 210 + 9);
    EXPECT_EQ(Parameter(S::kGonioMode), 2.0f);
    EXPECT_TRUE(rear.IsShown());
    EXPECT_FALSE(front.IsShown());
    PlayOn(kRs, 0.1);
    Refresh();
    ExpectOnDiagonal(rear, false, "Rs in Ls-Rs");

    // Both: L-R in the upper half, Ls-Rs in the lower.
    Click(106 + 22, 210 + 9);
    EXPECT_EQ(Parameter(S::kGonioMode), 4.0f);
    EXPECT_TRUE(upper.IsShown() && lower.IsShown());
    EXPECT_FALSE(front.IsShown() || rear.IsShown());
    PlayOn(kR, 0.1);
    Refresh();
    ExpectOnDiagonal(upper, false, "R in the upper half");
    EXPECT_TRUE(lower.GetPendingPoints().empty());
    SilenceAndClearGonioViews();
    PlayOn(kLs, 0.1);
    Refresh();
    ExpectOnDiagonal(lower, true, "Ls in the lower half");
    EXPECT_TRUE(upper.GetPendingPoints().empty());
    for (int tick = 0; tick < 8; ++tick) {
        Play(0.05, {0.5f, 0.0f, 0.0f, 0.5f});  // L upper half, Rs lower half
        Refresh();
        GPulse();
        QTest::qWait(20);
    }
    Shot("panoskel-29-goniometer-both");
    // The reset button drops the trace of both halves.
    Play(0.05, {0.5f, 0.0f, 0.0f, 0.5f});
    Refresh();
    ASSERT_FALSE(upper.GetPendingPoints().empty() || lower.GetPendingPoints().empty());
    Click(117 + 18, 317 + 9);
    EXPECT_TRUE(upper.GetPendingPoints().empty());
    EXPECT_TRUE(lower.GetPendingPoints().empty());
}

TEST_F(FivePointOne, CorrelationDisplayShowsPairsBalanceVectorAndTheLfePair) {
    Click(15 + 60, 239 + 9);
    ASSERT_TRUE(shell_->IsCorrelationShown());
    GFXMultiBalanceCorrelationMeter& surround = *shell_->GetSurroundView();
    GCorrelationMeter& lfe = *shell_->GetCorrelationMeter();
    ASSERT_TRUE(shell_->GetLfePicture()->IsShown());

    // The same tone on L and R: that pair (kind 1) fully correlated and
    // centred, and the balance vector's point at the mean of the two
    // speakers' marks on the 5.1 panel, L at (47, 127) and R at (257, 127).
    Measure({0.5f, 0.5f});
    EXPECT_NEAR(surround.GetPairCorrelation(1), 1.0f, 1e-3f);
    EXPECT_NEAR(surround.GetPairBalance(1), 0.0f, 1e-3f);
    auto dot = surround.DotPosition();
    EXPECT_NEAR(dot.x, (47 + 257) / 2.0f, 0.5f);
    EXPECT_NEAR(dot.y, 127.0f, 0.5f);

    // Ls alone: the point on its own mark, (47, 253).
    Measure({0.0f, 0.0f, 0.5f});
    dot = surround.DotPosition();
    EXPECT_NEAR(dot.x, 47.0f, 0.5f);
    EXPECT_NEAR(dot.y, 253.0f, 0.5f);

    // The LFE against the centre: in phase +1, opposite phase -1.
    Measure({0, 0, 0, 0, 0.5f, 0.5f});
    EXPECT_NEAR(lfe.GetCorrelation(), 1.0f, 1e-3f);
    Measure({0, 0, 0, 0, 0.5f, -0.5f});
    EXPECT_NEAR(lfe.GetCorrelation(), -1.0f, 1e-3f);
    // The LFE buttons choose the sum; the last is every other channel.
    Click(106 + 22, 275 + 9);
    EXPECT_EQ(Parameter(S::kLfeCorrelation), 3.0f);
    EXPECT_EQ(Parameter(S::kDisplaySelect), 2.0f);
    Measure({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(lfe.GetCorrelation(), 1.0f, 1e-3f);
    Shot("panoskel-29-correlation-tones");
}

class SevenPointOneItu : public MeterSuiteSurroundEditorGui {
protected:
    // Host channels: L, R, Ls, Rs, the left and right sides, C, LFE.
    static constexpr long kLeftSide = 4;
    void SetUp() override { Open(47); }
};

TEST_F(SevenPointOneItu, OffersAThirdPairInsteadOfBothInAThirdView) {
    CCTRLController* mode = shell_->GetController(S::kGonioMode);
    ASSERT_NE(mode, nullptr);
    long step = 0;
    EXPECT_TRUE(mode->ValueToStep(3.0f, &step));
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(mode->ValueToStep(4.0f, &step));
    EXPECT_EQ(shell_->GetWrapper()->Gonio2(), nullptr);

    // The third pair, the sides, in the third full-size view.
    Click(15 + 60, 159 + 9);
    Click(106 + 22, 210 + 9);
    EXPECT_EQ(Parameter(S::kGonioMode), 3.0f);
    GFXGonioMeter& third = *shell_->GetGonioView(2);
    EXPECT_TRUE(third.IsShown());
    EXPECT_FALSE(shell_->GetGonioView(0)->IsShown() || shell_->GetGonioView(1)->IsShown());
    PlayOn(kLeftSide, 0.1);
    Refresh();
    ExpectOnDiagonal(third, true, "the left side in the sides' pair");
}

// A host that tells no speaker angles: no pair has a place to show, but every
// display opens and the meters still run.
class SurroundWithoutAngles : public MeterSuiteSurroundEditorGui {
protected:
    void SetUp() override {
        host_.channelPosition = nullptr;
        Open(29);
    }
};

TEST_F(SurroundWithoutAngles, EveryDisplayOpensAndTheMetersRun) {
    for (long p = 0; p < shell_->GetPairs().count; ++p) EXPECT_EQ(shell_->GetPairs().pairs[p].kind, 0) << p;
    EXPECT_EQ(shell_->GetController(S::kGonioMode), nullptr);
    EXPECT_EQ(shell_->GetControl(33), nullptr);
    EXPECT_FALSE(shell_->GetSurroundView()->GetBalanceMeter(1));
    for (long y : {16L, 159L, 239L}) {
        Click(15 + 60, y + 9);
        Play(0.2, std::vector<float>(channels_, 0.5f));
        Refresh();
    }
    EXPECT_EQ(Parameter(S::kDisplaySelect), 2.0f);
    EXPECT_TRUE(shell_->GetSurroundView()->IsShown());
    EXPECT_NEAR(shell_->GetChannelMeter(0)->GetLevelValue(0), 20.0f * std::log10(0.5f), 0.1f);
}

}  // namespace
