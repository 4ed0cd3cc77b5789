// The Pindo editor on the program's artwork in a real host view drawn off
// screen: a tone lights the note, the octave and the light of its
// deviation, silence blanks them, and dragging the reference knob with the
// mouse changes the reference that the knob writes under its needle.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugins/metering-utility/tuner_shell.h"
#include "tests/plugins/metering-utility/metering_editor_gui_fixture.h"
#include "toolkit/editors/knobs/tuning_needle.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using metering_gui::kProgram;
constexpr float kRate = 44100.0f;

class TunerEditorGui : public metering_gui::EditorGui<CTunerShell> {
protected:
    void SetUp() override {
        EditorGui::SetUp();
        MakeShell(kRate);
        ASSERT_TRUE(shell_->SelectConfiguration(shell_->FindConfiguration(2, 2)));
        ASSERT_EQ(shell_->Init(), 0);
        OpenEditor();
    }

    // Seconds of a stereo sine (0 Hz: silence) through the process entry.
    void Play(double hz, double seconds) {
        constexpr long kBlock = 512;
        std::vector<float> left(kBlock), right(kBlock);
        for (long done = 0; done < static_cast<long>(seconds * kRate); done += kBlock) {
            for (long j = 0; j < kBlock; ++j)
                left[j] = right[j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * (phase_++) / kRate));
            float* channels[] = {left.data(), right.data()};
            TBufferList list{static_cast<int32_t>(done), kBlock, channels, channels};
            shell_->Process(list);
        }
    }
    // Refreshes as the host's pulse does, a tenth of a second apart.
    void Refresh(int times) {
        for (int i = 0; i < times; ++i) {
            QTest::qWait(100);
            shell_->EditorIdle();
        }
    }
    float Reference() {
        float value = 0.0f;
        shell_->GetParameter(CTunerShell::kReference, &value);
        return value;
    }
    // Pixels of a rectangle that differ clearly from the background colour beside it.
    int MarkedPixels(const QRect& r) {
        const QImage shot = Shot();
        const QColor base = shot.pixelColor(r.topLeft() - QPoint(2, 2));
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Differs(shot.pixelColor(x, y), base)) ++count;
        return count;
    }
    // Pixels of a rectangle that changed clearly since an earlier picture of it.
    int ChangedPixels(const QRect& r, const QImage& before) {
        const QImage now = Shot().copy(r);
        int count = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (Differs(now.pixelColor(x, y), before.pixelColor(x, y))) ++count;
        return count;
    }
    static bool Differs(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
    }
    static QRect FrameOf(GView* view) {
        const auto f = view->GetFrame();
        return QRect(int(f.left), int(f.top), int(f.Width()), int(f.Height()));
    }
    bool LightShown(long index) { return shell_->GetLight(index) && shell_->GetLight(index)->IsShown(); }

    long phase_ = 0;
};

TEST_F(TunerEditorGui, AToneLightsItsNoteOctaveAndDeviation) {
    EXPECT_EQ(widget_->width(), 300);
    EXPECT_EQ(widget_->height(), 300);
    Refresh(1);
    for (long i = 0; i < CTunerShell::kLights; ++i) ASSERT_FALSE(LightShown(i)) << i;
    const QRect note = FrameOf(shell_->GetNoteDisplay());
    const QRect octave = FrameOf(shell_->GetOctaveDisplay());
    const QRect light = FrameOf(shell_->GetLight(CTunerShell::LightForCents(12.0f)));
    QTest::qWait(100);
    const QImage blankNote = Shot().copy(note), blankOctave = Shot().copy(octave), dark = Shot().copy(light);

    // 12 cents sharp of A4: light 23, reached at 15 and then 3 lights a second.
    const double hz = 440.0 * std::pow(2.0, 12.0 / 1200.0);
    for (int i = 0; i < 30; ++i) {
        Play(hz, 0.1);
        Refresh(1);
    }
    EXPECT_EQ(shell_->GetNoteDisplay()->GetImageFrame(GImageView::kPictureId), 10);  // "A"
    EXPECT_EQ(shell_->GetOctaveDisplay()->GetImageFrame(GImageView::kPictureId), 4);  // "3"
    EXPECT_EQ(shell_->GetCurrentLight(), CTunerShell::LightForCents(12.0f));
    for (long i = 0; i < CTunerShell::kLights; ++i) EXPECT_EQ(LightShown(i), i == shell_->GetCurrentLight()) << i;
    // The pictures follow; the tone goes on meanwhile, so the display stays up.
    const auto drawn = [&] {
        Play(hz, 0.02);
        return ChangedPixels(note, blankNote) > 20 && ChangedPixels(octave, blankOctave) > 5 &&
               ChangedPixels(light, dark) > 20;
    };
    EXPECT_TRUE(QTest::qWaitFor(drawn, 3000));
    guitest::saveScreenshot(widget_, kProgram, "pindo-a4-sharp");

    // Silence: the note, the octave and every light go out.
    Play(0.0, 0.5);
    Refresh(1);
    EXPECT_EQ(shell_->GetNoteDisplay()->GetImageFrame(GImageView::kPictureId), 0);
    EXPECT_EQ(shell_->GetOctaveDisplay()->GetImageFrame(GImageView::kPictureId), 0);
    for (long i = 0; i < CTunerShell::kLights; ++i) EXPECT_FALSE(LightShown(i)) << i;
    QTest::qWait(100);
    guitest::saveScreenshot(widget_, kProgram, "pindo-silent");
}

TEST_F(TunerEditorGui, DraggingTheKnobSetsTheReferenceItWrites) {
    auto* knob = dynamic_cast<GFXTuningNeedle*>(shell_->GetControl(CTunerShell::kReferenceKnob));
    ASSERT_NE(knob, nullptr);
    const QRect frame = FrameOf(knob);
    const QRect text(frame.left() + 47, frame.top() + 44, 105 - 47, 58 - 44);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MarkedPixels(text) > 10; }, 3000)) << "the reference is written under the needle";
    const QImage before = Shot().copy(text);
    guitest::saveScreenshot(widget_, kProgram, "pindo-reference-440");

    // Disabled, the text is drawn at half opacity: its brightest pixel dims.
    const auto brightest = [&] {
        const QImage box = Shot().copy(text);
        int most = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) most = std::max(most, box.pixelColor(x, y).green());
        return most;
    };
    const int lit = brightest();
    knob->Disable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return brightest() < lit - 60; }, 3000)) << lit;
    guitest::saveScreenshot(widget_, kProgram, "pindo-reference-disabled");
    knob->Enable(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return brightest() == lit; }, 3000));

    // The needle hangs from a pivot above the knob and swings from left
    // (410 Hz) to right (470 Hz): dragging its tip to the right raises it.
    const QPoint tip(frame.left() + 76, frame.top() + 33);
    QTest::mousePress(widget_, Qt::LeftButton, {}, tip);
    for (int dx = 3; dx <= 30; dx += 3) QTest::mouseMove(widget_, tip + QPoint(dx, 0));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, tip + QPoint(30, 0));
    EXPECT_GT(Reference(), 440.0f);
    EXPECT_LE(Reference(), 470.0f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shot().copy(text) != before; }, 3000)) << "the text follows";
    guitest::saveScreenshot(widget_, kProgram, "pindo-reference-raised");

    // The new reference reaches the DSP with the next block and takes effect
    // after the next refresh.
    Play(0.0, 0.05);
    EXPECT_FLOAT_EQ(shell_->GetTunerFX()->GetReference(), Reference());
    EXPECT_TRUE(shell_->GetTunerFX()->IsReferencePending());
    Refresh(1);
    Play(0.0, 0.05);
    EXPECT_FALSE(shell_->GetTunerFX()->IsReferencePending());
}

}  // namespace
