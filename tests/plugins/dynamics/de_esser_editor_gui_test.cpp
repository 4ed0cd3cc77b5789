// The Sibrant editor on the program's own artwork, shown in a real host
// view off screen and driven with Qt's mouse events: a knob reaches the
// de-esser and reshapes the band graph, the detector graph peaks at the
// detector frequency, and the activity light follows the sibilance.

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "plugins/dynamics/de_esser_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"

namespace {

using P = CDeEsserShell::Parameter;
using C = CDeEsserShell::Control;
constexpr double kPi = 3.14159265358979323846;

class DeEsserEditorGui : public dynamics_editor_test::EditorGui<CDeEsserShell> {
protected:
    // Stereo blocks of a sine at `hz`, continuing its phase.
    void PlaySine(double hz, int blocks) {
        constexpr long kFrames = 512;
        std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
        float* ins[] = {left.data(), right.data()};
        float* outs[] = {outLeft.data(), outRight.data()};
        for (int b = 0; b < blocks; ++b) {
            for (long j = 0; j < kFrames; ++j, ++frame_)
                left[j] = right[j] = static_cast<float>(0.5 * std::sin(2 * kPi * hz * frame_ / 44100.0));
            TBufferList list{0, static_cast<int32_t>(kFrames), ins, outs};
            shell_->Process(list);
        }
    }
    long Light() { return Control(C::kActivityLight)->GetValue(0); }
    long frame_ = 0;
};

TEST_F(DeEsserEditorGui, OpensOnItsArtworkWithBothGraphs) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CDeEsserShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CDeEsserShell::kEditorHeight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell_->GetDetectorCurve().empty(); }, 2000));
    SaveScreenshot("sibrant-editor");
    // Not a blank window: the artwork, the knobs and the curves show many
    // colours.
    const QImage shot = Shot();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);

    // The detector band has unity gain at its centre: the curve reaches
    // 10 - H there, 200 Hz to 20 kHz spread logarithmically over the width.
    const std::vector<long>& curve = shell_->GetDetectorCurve();
    const long n = static_cast<long>(curve.size()), height = 84 - 4;
    ASSERT_EQ(n, 152 - 4);
    // The band is flat within a quarter dB (one pixel) over a few pixels.
    const long centre = std::lround(n / 2.0 * std::log10(6000.0 / 200.0));
    EXPECT_EQ(*std::min_element(curve.begin(), curve.end()), 10 - height);
    EXPECT_EQ(curve[centre], 10 - height);
    EXPECT_GT(curve[centre - 20], 10 - height);
    EXPECT_GT(curve[centre + 20], 10 - height);
    EXPECT_EQ(curve.front(), 0) << "far below the band the curve lies on the bottom row";
}

TEST_F(DeEsserEditorGui, TheDepthKnobReachesTheDeEsserAndReshapesItsGraph) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell_->GetSuppressionCurve().empty(); }, 2000));
    const std::vector<long> before = shell_->GetSuppressionCurve();
    const long step = Controller(P::kSuppression).GetStep();
    // Clockwise: further down the range, a deeper cut.
    const QPoint knob = Centre(C::kSuppressionKnob);
    Drag(knob + QPoint(0, -24), knob + QPoint(24, -4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controller(P::kSuppression).GetStep() > step; }, 2000));
    EXPECT_LT(Controller(P::kSuppression).GetValue(), -3.0f);
    EXPECT_EQ(Control(C::kSuppressionKnob)->GetValue(0), Controller(P::kSuppression).GetStep());
    // The band's Q is 1.2 (1 + t): a deeper cut (t further below 0) lowers
    // it, so the curve lies nearer the top row beside the centre and stays
    // on it at the centre.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell_->GetSuppressionCurve() != before; }, 2000));
    const std::vector<long>& after = shell_->GetSuppressionCurve();
    ASSERT_EQ(after.size(), before.size());
    const long centre = std::lround((after.size()) / 2.0 * std::log10(6000.0 / 200.0));
    EXPECT_EQ(after[centre], 0);
    long flatter = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_LE(after[i], before[i]) << i;
        flatter += after[i] < before[i] ? 1 : 0;
    }
    EXPECT_GT(flatter, 10);
    SaveScreenshot("sibrant-editor-deeper-cut");
}

TEST_F(DeEsserEditorGui, TheLightFollowsTheSibilance) {
    EXPECT_EQ(Light(), 0);
    PlaySine(6000.0, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Light() == 1; }, 2000));
    SaveScreenshot("sibrant-editor-active");
    PlaySine(500.0, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Light() == 0; }, 2000));
}

}  // namespace
