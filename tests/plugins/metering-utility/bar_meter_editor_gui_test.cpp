// The Pegmora editor on the program's artwork in a real host view drawn off
// screen: meters and maximum readouts follow the audio (whole dB far from
// full scale, tenths near it, red above it), only the bars of the bar mode
// move, the bars drop once blocks stop arriving (on the shell's clock, set
// here) while the readouts keep their maxima, a click on a readout clears
// them, and the surround layouts place their meters.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "tests/plugins/metering-utility/metering_editor_gui_fixture.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/value.h"

namespace {

using metering_gui::kProgram;
constexpr float kRate = 44100.0f;
using C = CBarMeterShell::Control;

// The level meter with its clock in the test's hands.
class ClockedShell : public CBarMeterShell {
public:
    float seconds = 0.0f;

protected:
    float SecondsSinceLastBlock() override { return seconds; }
};

bool SameColour(const GRGB& a, const GRGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class BarMeterEditorGui : public metering_gui::EditorGui<ClockedShell> {
protected:
    void Open(long configuration) {
        MakeShell(kRate);
        ASSERT_TRUE(shell_->SelectConfiguration(configuration));
        ASSERT_EQ(shell_->Init(), 0);
        OpenEditor();
    }

    // Blocks of a square wave, one amplitude per channel.
    void Play(const std::vector<float>& levels, int blocks = 4) {
        constexpr long kFrames = 512;
        std::vector<std::vector<float>> ins, outs;
        for (float level : levels) {
            std::vector<float> channel(kFrames);
            for (long i = 0; i < kFrames; ++i) channel[i] = (i / 16) % 2 ? level : -level;
            ins.push_back(channel);
            outs.push_back(std::vector<float>(kFrames));
        }
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        for (int b = 0; b < blocks; ++b) {
            TBufferList list{0, static_cast<int32_t>(kFrames), in.data(), out.data()};
            shell_->Process(list);
        }
    }
    // One display refresh, as the host's pulse runs it.
    void Refresh() { shell_->EditorIdle(); }
    GTextControl* Readout(long channel) { return dynamic_cast<GTextControl*>(shell_->GetControl(C::kFirstReadout + channel)); }
    std::string Text(long channel) { return Readout(channel)->GetValueObject(0)->GetText(); }
    GRGB Colour(long channel) { return Readout(channel)->GetTextInfo(0, 0).GetTextColor(); }
    GLevelMeter& Meter(long channel) { return *shell_->GetMeter(channel); }
    QPoint Centre(long id) {
        const auto frame = shell_->GetControl(id)->GetFrame();
        return QPoint(int(frame.left + frame.Width() / 2), int(frame.top + frame.Height() / 2));
    }
    // Pixels inside a control's frame that differ clearly from the frame's corner.
    int MarkedPixels(long id) {
        const QImage shot = Shot();
        const auto frame = shell_->GetControl(id)->GetFrame();
        const QColor base = shot.pixelColor(int(frame.left), int(frame.top));
        int count = 0;
        for (int y = int(frame.top); y < int(frame.bottom); ++y)
            for (int x = int(frame.left); x < int(frame.right); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
                        std::abs(c.blue() - base.blue()) > 90)
                    ++count;
            }
        return count;
    }

    // The meter's lit pixels: its bars are drawn in blues.
    int BarPixels(long id) {
        const QImage shot = Shot();
        const auto frame = shell_->GetControl(id)->GetFrame();
        int count = 0;
        for (int y = int(frame.top); y < int(frame.bottom); ++y)
            for (int x = int(frame.left); x < int(frame.right); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > c.red() + 80) ++count;
            }
        return count;
    }

};

TEST_F(BarMeterEditorGui, ReadoutsShowTheMaximaAndTurnRedAboveFullScale) {
    Open(1);  // stereo
    EXPECT_EQ(widget_->width(), 300);
    EXPECT_EQ(widget_->height(), 116);
    // -3.27 dB on the left, -12.7 dB on the right.
    Play({float(std::pow(10.0, -3.27 / 20.0)), float(std::pow(10.0, -12.7 / 20.0))});
    Refresh();
    EXPECT_EQ(Text(0), "-3.3");
    EXPECT_EQ(Text(1), " -12");
    for (long channel : {0L, 1L}) EXPECT_TRUE(SameColour(Colour(channel), GetNamedColour(1))) << channel;
    // Bar mode "Peak": the peak bar shows the block's peak, the RMS bar rests at the bottom.
    EXPECT_NEAR(Meter(0).GetLevelValue(0), -3.27, 0.06);
    EXPECT_EQ(Meter(0).GetLevelValue(1), Meter(0).GetMin());
    EXPECT_TRUE(QTest::qWaitFor([&] { return MarkedPixels(C::kFirstReadout) > 10 && MarkedPixels(C::kFirstMeter) > 50; }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "pegmora-stereo");

    // Exactly full scale reads 0.0 in green; above it the meter's red.
    Play({1.0f, 1.5f});
    Refresh();
    EXPECT_EQ(Text(0), "0.0");
    EXPECT_TRUE(SameColour(Colour(0), GetNamedColour(1)));
    EXPECT_EQ(Text(1), "3.5");
    EXPECT_TRUE(SameColour(Colour(1), Meter(1).GetLevelColor2(0)));
    EXPECT_FALSE(SameColour(Colour(1), GetNamedColour(1)));
    QTest::qWait(100);
    guitest::saveScreenshot(widget_, kProgram, "pegmora-stereo-over");

    // A click on a readout clears every maximum: the readouts stay empty
    // while only silence follows.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, Centre(C::kFirstReadout + 1));
    Play({0.0f, 0.0f});
    Refresh();
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(Text(1), "");
}

TEST_F(BarMeterEditorGui, BarsDropAfterTwoMaximumBlocksWithoutAudioWhileReadoutsKeepTheirMaxima) {
    Open(0);  // mono
    EXPECT_EQ(widget_->height(), 94);
    shell_->GetController(CBarMeterShell::kBarMode)->SetStep(2, kReasonUser, nullptr);  // Peak&RMS
    shell_->FlushParameterChanges();
    Refresh();
    EXPECT_TRUE(Meter(0).GetLevelVisible(0));
    EXPECT_TRUE(Meter(0).GetLevelVisible(1));
    Play({0.5f}, 20);
    Refresh();
    EXPECT_TRUE(shell_->IsAudioRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return BarPixels(C::kFirstMeter) > 200; }, 3000));
    EXPECT_NEAR(Meter(0).GetLevelValue(0), 20 * std::log10(0.5), 0.06);
    EXPECT_GT(Meter(0).GetLevelValue(1), Meter(0).GetMin());
    const std::string readout = Text(0);
    EXPECT_EQ(readout, "-6.0");

    // Two maximum blocks (4096 frames each) at 44.1 kHz: 0.1858 s.
    const double limit = 2.0 * shell_->GetMaxBlockSize() / kRate;
    ASSERT_NEAR(limit, 0.1858, 0.001);
    shell_->seconds = float(limit - 0.01);
    Refresh();
    EXPECT_TRUE(shell_->IsAudioRunning());
    shell_->seconds = float(limit + 0.01);
    Refresh();
    EXPECT_FALSE(shell_->IsAudioRunning());
    EXPECT_EQ(Meter(0).GetLevelValue(0), Meter(0).GetMin());
    EXPECT_EQ(Meter(0).GetLevelValue(1), Meter(0).GetMin());
    EXPECT_EQ(Text(0), readout);
    // On screen the bar's hold falls after it, down to an empty meter.
    // The toolkit's pulse lets the holds fall, as the program's run loop does.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            GPulse();
            Refresh();
            return BarPixels(C::kFirstMeter) < 10;
        },
        10000));
    EXPECT_GT(MarkedPixels(C::kFirstReadout), 10);
    guitest::saveScreenshot(widget_, kProgram, "pegmora-mono-stopped");

    // Blocks again: the bars come back.
    Play({0.25f});
    Refresh();
    EXPECT_TRUE(shell_->IsAudioRunning());
    EXPECT_NEAR(Meter(0).GetLevelValue(0), 20 * std::log10(0.25), 0.06);
}

TEST_F(BarMeterEditorGui, SurroundLayoutsPlaceOneVerticalMeterPerChannel) {
    struct Case {
        long configuration, meters, x0, step;
        const char* shot;
    };
    for (const Case& c : {Case{5, 7, 54, 24, "pegmora-61"}, Case{7, 8, 54, 21, "pegmora-71itu"}}) {
        SCOPED_TRACE(c.shot);
        Open(c.configuration);
        EXPECT_EQ(widget_->width(), 270);
        EXPECT_EQ(widget_->height(), 367);
        for (long i = 0; i < c.meters; ++i) {
            const auto frame = shell_->GetControl(C::kFirstMeter + i)->GetFrame();
            EXPECT_EQ(frame.left, c.x0 + c.step * i) << i;
            EXPECT_EQ(frame.top, 34) << i;
            EXPECT_EQ(frame.Height(), 259) << i;
        }
        if (C::kFirstMeter + c.meters < C::kFirstReadout) {
            EXPECT_EQ(shell_->GetControl(C::kFirstMeter + c.meters), nullptr);
        }
        std::vector<float> levels(c.meters, 0.0f);
        for (long i = 0; i < c.meters; ++i) levels[i] = float(std::pow(10.0, -3.0 * i / 20.0));
        Play(levels);
        Refresh();
        // Each meter shows its own channel in the host's speaker order.
        const std::vector<long>& order = shell_->ChannelOrder();
        for (long i = 0; i < c.meters; ++i) EXPECT_NEAR(Meter(i).GetLevelValue(0), -3.0 * order[i], 0.06) << i;
        QTest::qWait(100);
        guitest::saveScreenshot(widget_, kProgram, c.shot);
        shell_->CloseEditor();
        shell_->CloseEditor();
        shell_.reset();
        window_.reset();
    }
}

}  // namespace
