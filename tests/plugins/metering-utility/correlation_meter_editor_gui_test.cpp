// The Bindoral editor on the program's artwork in a real host view drawn off
// screen: the needle follows the correlation of the audio (+1 at the right
// end for mono material, -1 at the left for an inverted channel), a click
// on the bar moves the lowest-value marker to the lowest hold at the next
// block, and three seconds after the last block (on the shell's clock, set
// here) the needle and the hold range come to rest while the marker stays.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugins/metering-utility/correlation_meter_shell.h"
#include "tests/plugins/metering-utility/metering_editor_gui_fixture.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"

namespace {

using metering_gui::kProgram;
constexpr float kRate = 44100.0f;
constexpr int kBarLeft = 36, kBarTop = 32, kBarWidth = 302;

// The correlation meter with its clock in the test's hands.
class ClockedShell : public CPhaseCorrelationShell {
public:
    float seconds = 0.0f;

protected:
    float SecondsSinceLastBlock() override { return seconds; }
};

class CorrelationMeterEditorGui : public metering_gui::EditorGui<ClockedShell> {
protected:
    void SetUp() override {
        EditorGui::SetUp();
        MakeShell(kRate);
        ASSERT_TRUE(shell_->SelectConfiguration(0));
        ASSERT_EQ(shell_->Init(), 0);
        OpenEditor();
    }

    // `seconds` of a 441 Hz sine on the left, times `rightGain` on the right.
    void Play(double seconds, float rightGain) {
        constexpr long kFrames = 512;
        std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
        float* in[] = {left.data(), right.data()};
        float* out[] = {outLeft.data(), outRight.data()};
        for (long at = 0; at < static_cast<long>(seconds * kRate); at += kFrames) {
            for (long i = 0; i < kFrames; ++i) {
                left[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * double(at + i) / kRate));
                right[i] = rightGain * left[i];
            }
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kFrames), in, out};
            shell_->Process(list);
        }
    }
    // One display refresh, as the host's pulse runs it.
    void Refresh() { shell_->EditorIdle(); }
    GCorrelationMeterGradientBar& Bar() { return *shell_->GetBar(); }
    // The needle's white core lies in the column left of the value's position.
    bool NeedleCoreAt(float value) {
        const int x = kBarLeft + static_cast<int>(std::floor(Bar().ValueToX(value))) - 1;
        const QColor c = Shot().pixelColor(x, kBarTop + 3);
        return c.red() > 240 && c.green() > 240 && c.blue() > 240;
    }

};

TEST_F(CorrelationMeterEditorGui, NeedleFollowsTheAudioAndAClickLatchesTheLowestHold) {
    EXPECT_EQ(widget_->width(), 373);
    EXPECT_EQ(widget_->height(), 62);
    ASSERT_NE(shell_->GetBar(), nullptr);
    const auto frame = Bar().GetFrame();
    EXPECT_EQ(frame.left, kBarLeft);
    EXPECT_EQ(frame.top, kBarTop);
    EXPECT_EQ(frame.Width(), kBarWidth);
    EXPECT_EQ(frame.Height(), 6.0f);

    // Mono material: the needle at the right end.
    Play(1.0, 1.0f);
    Refresh();
    EXPECT_NEAR(Bar().GetCorrelation(), 1.0f, 1e-3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return NeedleCoreAt(1.0f); }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "bindoral-mono");

    // After the host's reset, a dip of the left channel inverted and then
    // mono again for longer than the 2 s hold: the lowest hold falls back
    // towards +1 while the marker keeps the dip.
    shell_->Reset();
    Play(0.3, -1.0f);
    Refresh();
    EXPECT_NEAR(Bar().GetCorrelation(), -1.0f, 1e-3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !NeedleCoreAt(1.0f); }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "bindoral-inverted");
    Play(4.0, 1.0f);
    Refresh();
    EXPECT_GT(Bar().GetLowestHold(), 0.5f);
    EXPECT_NEAR(Bar().GetLowestLatched(), -1.0f, 1e-3);
    QTest::qWait(100);
    guitest::saveScreenshot(widget_, kProgram, "bindoral-marker-after-dip");

    // A click on the bar: the marker takes the lowest hold at the next block.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kBarLeft + kBarWidth / 2, kBarTop + 3));
    Refresh();
    EXPECT_NEAR(Bar().GetLowestLatched(), -1.0f, 1e-3) << "no block yet";
    Play(0.02, 1.0f);
    Refresh();
    EXPECT_GT(Bar().GetLowestLatched(), 0.5f);
    EXPECT_LE(Bar().GetLowestLatched(), Bar().GetLowestHold());
}

TEST_F(CorrelationMeterEditorGui, ThreeSecondsAfterTheLastBlockTheNeedleComesToRest) {
    Play(0.3, -1.0f);
    Refresh();
    ASSERT_NEAR(Bar().GetCorrelation(), -1.0f, 1e-3);
    const float marker = Bar().GetLowestLatched();
    // Not yet at 2.9 s.
    shell_->seconds = 2.9f;
    Refresh();
    EXPECT_NEAR(Bar().GetCorrelation(), -1.0f, 1e-3);
    shell_->seconds = 3.2f;
    Refresh();
    EXPECT_EQ(Bar().GetCorrelation(), 0.0f);
    EXPECT_EQ(Bar().GetLowestHold(), 0.0f);
    EXPECT_EQ(Bar().GetHighestHold(), 0.0f);
    EXPECT_EQ(Bar().GetLowestLatched(), marker);
    EXPECT_TRUE(QTest::qWaitFor([&] { return NeedleCoreAt(0.0f); }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "bindoral-at-rest");
    // Audio again: the needle follows it at once.
    shell_->seconds = 0.0f;
    Play(0.5, 1.0f);
    Refresh();
    EXPECT_GT(Bar().GetCorrelation(), 0.9f);
}

}  // namespace
