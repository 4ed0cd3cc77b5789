// The Panoskel editor for a stereo input on the program's artwork in a real
// host view drawn off screen: a known stereo signal played through the
// shell while the editor is open reaches the band analyzer, the channel
// meters with their peak readouts, the correlation meter and the
// goniometer; the display buttons and a drag on the analyzer reach their
// parameters; the levels are cleared once when playback stops.

// Before Qt's headers: the analyzer's declarations use a word Qt defines
// as a macro.
#include "plugins/metering-utility/meter_suite_shell.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "tests/plugins/metering-utility/metering_editor_gui_fixture.h"
#include "toolkit/editors/meters/correlation_meter.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"

namespace {

using S = CMeterSuiteShell;

using metering_gui::kProgram;
constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
// Third-octave band k is centred on 20 Hz x 2^(k / 3); a sine on a band's
// centre lands in that band alone.
constexpr long kToneBand = 17;
const double kToneHz = 20.0 * std::pow(2.0, kToneBand / 3.0);
constexpr float kAmplitude = 0.5f;
const float kAmplitudeDb = 20.0f * std::log10(kAmplitude);

// The multi-display meter with its clock in the test's hands.
class ClockedShell : public S {
public:
    float seconds = 0.0f;

protected:
    float SecondsSinceLastBlock() override { return seconds; }
};

class MeterSuiteEditorGui : public metering_gui::EditorGui<ClockedShell> {
protected:
    void SetUp() override {
        EditorGui::SetUp();
        MakeShell(kRate, kBlock);
        ASSERT_TRUE(shell_->SelectConfiguration(shell_->FindConfiguration(2, 2)));
        ASSERT_EQ(shell_->Init(), 0);
        OpenEditor();
    }

    // `seconds` of the tone on the left, times `rightGain` on the right.
    void Play(double seconds, float rightGain) {
        std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
        float* in[] = {left.data(), right.data()};
        float* out[] = {outLeft.data(), outRight.data()};
        for (long at = 0; at < static_cast<long>(seconds * kRate); at += kBlock) {
            for (long i = 0; i < kBlock; ++i) {
                left[i] = kAmplitude * static_cast<float>(std::sin(2.0 * M_PI * kToneHz * double(at + i) / kRate));
                right[i] = rightGain * left[i];
            }
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kBlock), in, out};
            shell_->Process(list);
        }
    }
    void Refresh() { shell_->EditorIdle(); }
    float Parameter(long index) { return shell_->GetController(index)->GetValue(); }
    std::string ReadoutText(long channel) {
        GControl* readout = shell_->GetControl(S::kFirstReadoutId + channel);
        GRP<GValue> value = readout ? readout->GetValueObject(0) : GRP<GValue>();
        return value ? value->GetText() : "<none>";
    }
    void Click(int x, int y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x, y)); }

};

void ExpectFrame(const GView* view, float left, float top, float width, float height) {
    ASSERT_NE(view, nullptr);
    const auto frame = view->GetFrame();
    EXPECT_EQ(frame.left, left);
    EXPECT_EQ(frame.top, top);
    EXPECT_EQ(frame.Width(), width);
    EXPECT_EQ(frame.Height(), height);
}

TEST_F(MeterSuiteEditorGui, LaysOutTheStereoDisplaysOnTheirPicture) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), 533);
    EXPECT_EQ(widget_->height(), 291);
    ExpectFrame(shell_->GetBandView(), 168, 15, 261, 212);
    ExpectFrame(shell_->GetGonioView(), 174, 16, 259, 225);
    ExpectFrame(shell_->GetChannelMeter(0), 452, 43, 10, 178);
    ExpectFrame(shell_->GetChannelMeter(1), 476, 43, 10, 178);
    EXPECT_EQ(shell_->GetChannelMeter(2), nullptr);
    ASSERT_NE(shell_->GetCorrelationMeter(), nullptr);
    EXPECT_EQ(shell_->GetCorrelationMeter()->GetFrame().left, 192);
    EXPECT_EQ(shell_->GetCorrelationMeter()->GetFrame().top, 261);
    // The analyzer is the first display: its view over the goniometer's.
    EXPECT_TRUE(shell_->GetBandView()->IsShown());
    EXPECT_FALSE(shell_->GetGonioView()->IsShown());
    // Its range follows top and range: 5 dB down to 5 - 60.
    EXPECT_EQ(shell_->GetBandView()->GetMax(), 5.0f);
    EXPECT_EQ(shell_->GetBandView()->GetMin(), -55.0f);
    EXPECT_EQ(shell_->GetChannelMeter(0)->GetMin(), -40.0f);
    EXPECT_EQ(shell_->GetChannelMeter(0)->GetMax(), 10.0f);
}

TEST_F(MeterSuiteEditorGui, ATonePlayedInStereoReachesAnalyzerMetersAndCorrelation) {
    // Anti-phase first: the correlation needle at -1.
    Play(0.5, -1.0f);
    Refresh();
    EXPECT_NEAR(shell_->GetCorrelationMeter()->GetCorrelation(), -1.0f, 1e-3);
    // Then the same tone on both sides: the needle at +1, the marker keeps
    // the dip until a click on the meter latches the lowest hold anew at
    // the next block.
    Play(4.0, 1.0f);
    Refresh();
    GCorrelationMeter& correlation = *shell_->GetCorrelationMeter();
    // Still creeping up from the dip.
    EXPECT_NEAR(correlation.GetCorrelation(), 1.0f, 0.01f);
    EXPECT_NEAR(correlation.GetLowestLatched(), -1.0f, 1e-3);
    Click(192 + 120, 261 + 9);
    Play(0.02, 1.0f);
    Refresh();
    EXPECT_GT(correlation.GetLowestLatched(), 0.5f);
    EXPECT_LE(correlation.GetLowestLatched(), correlation.GetLowestHold() + 1e-3f);
    shell_->Reset();
    Play(1.0, 1.0f);
    Refresh();

    // The analyzer's peak bars: the tone's band at the tone's peak, every
    // band an octave or more away far below it.
    GFXBandAnalyzerMeter& bands = *shell_->GetBandView();
    EXPECT_NEAR(bands.GetLevelValue(kToneBand), kAmplitudeDb, 1.0f);
    for (long band : {0L, 5L, 10L, kToneBand - 3, kToneBand + 3, 25L, 30L})
        EXPECT_LT(bands.GetLevelValue(band), kAmplitudeDb - 12.0f) << band;

    // Each channel's peak bar and readout: a sine of amplitude 0.5 peaks at
    // 20 log10(0.5) dB, which the readout shows with one decimal.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%.1f", kAmplitudeDb);
    for (long c = 0; c < 2; ++c) {
        GLevelMeter& meter = *shell_->GetChannelMeter(c);
        EXPECT_NEAR(meter.GetLevelValue(0), kAmplitudeDb, 0.05f) << c;
        EXPECT_EQ(ReadoutText(c), expected) << c;
    }
    for (int tick = 0; tick < 5; ++tick) {
        GPulse();  // the program's pulse moves the bars
        QTest::qWait(20);
    }
    guitest::saveScreenshot(widget_, kProgram, "panoskel-analyzer");

    // A click on a readout clears both maxima and empties the readouts.
    Click(444 + 12, 25 + 7);
    EXPECT_EQ(ReadoutText(0), "");
    EXPECT_EQ(ReadoutText(1), "");
}

TEST_F(MeterSuiteEditorGui, TheGoniometerDrawsAMonoToneOnItsMidAxis) {
    // The second display button selects the goniometer.
    Click(15 + 60, 157 + 9);
    EXPECT_EQ(Parameter(S::kDisplaySelect), 1.0f);
    EXPECT_TRUE(shell_->IsGonioShown());
    EXPECT_TRUE(shell_->GetGonioView()->IsShown());
    EXPECT_FALSE(shell_->GetBandView()->IsShown());
    QTest::qWait(100);
    const QImage before = Shot();

    for (int tick = 0; tick < 10; ++tick) {
        Play(0.05, 1.0f);
        Refresh();
        GPulse();  // the program's pulse runs the goniometer's fading
        QTest::qWait(20);
    }
    QTest::qWait(100);
    const QImage after = Shot();
    guitest::saveScreenshot(widget_, kProgram, "panoskel-goniometer");
    // The trace lies where the picture changed: equal channels put every
    // point on the vertical mid axis of the trace rectangle (21..255 wide
    // within the view), none near its sides.
    const int left = 174 + 21, right = 174 + 255, mid = (left + right) / 2;
    int nearMid = 0, nearSides = 0;
    for (int y = 16 + 40; y < 16 + 180; ++y)
        for (int x = left + 5; x < right - 5; ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            if (std::abs(x - mid) <= 6) ++nearMid;
            if (std::abs(x - mid) > 30) ++nearSides;
        }
    EXPECT_GT(nearMid, 50);
    EXPECT_LT(nearSides, nearMid / 4);
}

TEST_F(MeterSuiteEditorGui, ButtonsAndADragOnTheAnalyzerReachTheirParameters) {
    // The input buttons run left, right, maximum, mono across; the menu's
    // steps are left, right, mono, maximum.
    struct InputCase {
        int x;
        float mode;
    } inputs[] = {{50, 1.0f}, {118, 2.0f}, {84, 3.0f}, {16, 0.0f}};
    for (const InputCase& c : inputs) {
        Click(c.x + 16, 37 + 9);
        EXPECT_EQ(Parameter(S::kAnalyzerInputMode), c.mode) << c.x;
    }
    // The bar-mode buttons: RMS slow, RMS fast, Peak; peak bars stand
    // joined, RMS bars apart.
    EXPECT_TRUE(shell_->GetBandView()->HasLevelHighlight(kToneBand)) << "Peak at first";
    Click(16 + 29, 118 + 9);
    EXPECT_EQ(Parameter(S::kAnalyzerBarMode), 0.0f);
    EXPECT_FALSE(shell_->GetBandView()->HasLevelHighlight(kToneBand));
    Click(77 + 29, 118 + 9);
    EXPECT_EQ(Parameter(S::kAnalyzerBarMode), 1.0f);
    // The hold button switches peak hold on; the bars then show their
    // held peaks as markers.
    EXPECT_FALSE(shell_->GetChannelMeter(0)->GetShowHold2(0));
    Click(16 + 18, 260 + 9);
    EXPECT_EQ(Parameter(S::kPeakHold), 1.0f);
    EXPECT_TRUE(shell_->GetChannelMeter(0)->GetShowHold2(0));
    EXPECT_TRUE(shell_->GetBandView()->GetShowHold2(0));

    // A drag upwards on the bars lifts them against the scale, lowering the
    // top by a twentieth of a step a pixel: 60 pixels make three 5 dB steps.
    const float top = Parameter(S::kAnalyzerTop);
    const QPoint from(300, 150), to(300, 90);
    QTest::mousePress(widget_, Qt::LeftButton, {}, from);
    for (int y = from.y(); y >= to.y(); y -= 10) QTest::mouseMove(widget_, QPoint(from.x(), y));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    EXPECT_EQ(Parameter(S::kAnalyzerTop), top - 15.0f);
    EXPECT_EQ(shell_->GetBandView()->GetMax(), top - 15.0f);
    EXPECT_EQ(shell_->GetBandView()->GetMin(), top - 15.0f - Parameter(S::kAnalyzerRange));
}

TEST_F(MeterSuiteEditorGui, TheResetButtonDropsBarsAndTheGoniometerTrace) {
    Click(15 + 60, 157 + 9);
    Play(0.5, 1.0f);
    Refresh();
    GLevelMeter& meter = *shell_->GetChannelMeter(0);
    ASSERT_NEAR(meter.GetLevelValue(0), kAmplitudeDb, 0.05f);
    ASSERT_FALSE(shell_->GetGonioView()->GetPendingPoints().empty());
    Click(117 + 18, 260 + 9);
    EXPECT_EQ(meter.GetLevelValue(0), meter.GetMin());
    EXPECT_EQ(shell_->GetBandView()->GetLevelValue(kToneBand), shell_->GetBandView()->GetMin());
    EXPECT_TRUE(shell_->GetGonioView()->GetPendingPoints().empty());
    // The reset asks for a refresh: the next tick shows the cleared levels
    // even without a block.
    Refresh();
    EXPECT_EQ(meter.GetLevelValue(0), meter.GetMin());
}

TEST_F(MeterSuiteEditorGui, LevelsAreClearedOnceWhenPlaybackStopsAndStayStaleAfter) {
    Play(0.5, 1.0f);
    Refresh();
    GLevelMeter& meter = *shell_->GetChannelMeter(0);
    ASSERT_NEAR(meter.GetLevelValue(0), kAmplitudeDb, 0.05f);
    // Within two blocks of the last one nothing changes.
    shell_->seconds = 1.5f * kBlock / kRate;
    Refresh();
    EXPECT_NEAR(meter.GetLevelValue(0), kAmplitudeDb, 0.05f);
    // Later the levels fall to the bottom, and the readout keeps the maximum.
    shell_->seconds = 1.0f;
    Refresh();
    Refresh();
    EXPECT_EQ(meter.GetLevelValue(0), meter.GetMin());
    EXPECT_FALSE(ReadoutText(0).empty());
}

TEST(MeterSuitePeakReadout, ShowsOneDecimalUnderTenDecibelsAndNothingBelowMinus99) {
    struct Case {
        float db;
        const char* text;
    } cases[] = {{-120.0f, ""}, {-99.5f, ""}, {std::nanf(""), ""}, {-5.26f, "-5.3"}, {0.0f, "0.0"},
                 {-12.7f, " -12"}, {-99.0f, " -99"}, {12.4f, "  12"}};
    for (const Case& c : cases) EXPECT_EQ(S::PeakReadoutText(c.db), c.text) << c.db;
}

}  // namespace
