// The Taktoren editor on the program's artwork in a real host view drawn off
// screen: the readout shows the tempo the shell's refresh reports, read back
// from the lit segments of the screenshot, and a press on it restarts the
// measurement.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plugins/metering-utility/tempo_detect_shell.h"
#include "tests/plugins/metering-utility/metering_editor_gui_fixture.h"
#include "toolkit/views/special/blink_seven_segment.h"

namespace {

using metering_gui::kProgram;
constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
constexpr long kChannels = 2;

// Where the readout's characters lie inside it (13 x 22 each), from the
// point leftwards, then the decimal; and one pixel inside each segment a
// to g of a character.
constexpr int kDigitX[] = {41, 25, 9};
constexpr int kDecimalX = 62, kCharTop = 3;
constexpr int kSegmentPixel[7][2] = {{6, 2}, {11, 6}, {11, 15}, {6, 20}, {2, 15}, {2, 6}, {6, 11}};

// The segments of each character, bits 0 to 6 for a to g.
char CharacterOf(unsigned segments) {
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    for (int d = 0; d < 10; ++d)
        if (digits[d] == segments) return char('0' + d);
    if (segments == 0x40) return '-';
    return segments == 0 ? ' ' : '?';
}

// The shell on a clock the test holds still.
class ClockedShell : public CTempoDetectShell {
protected:
    int64_t NowMicroseconds() const override { return 1'000'000; }
};

class TempoDetectEditorGui : public metering_gui::EditorGui<ClockedShell> {
protected:
    void SetUp() override {
        EditorGui::SetUp();
        MakeShell(kRate);
        ASSERT_TRUE(shell_->SelectConfiguration(shell_->FindConfiguration(kChannels, kChannels)));
        ASSERT_EQ(shell_->Init(), 0);
        OpenEditor();
    }

    // Clicks of 16 frames at the tempo, the same on both channels; silence
    // for tempo 0.
    void PlayClicks(float bpm, float seconds) {
        const double period = 60.0 * kRate / bpm;
        std::vector<std::vector<float>> ins(kChannels, std::vector<float>(kBlock)), outs = ins;
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        for (long b = 0; b < long(seconds * kRate) / kBlock; ++b) {
            for (long i = 0; i < kBlock; ++i)
                ins[0][i] = ins[1][i] = bpm > 0 && std::fmod(double(position_ + i), period) < 16.0 ? 0.8f : 0.0f;
            TBufferList list{int32_t(position_), int32_t(kBlock), in.data(), out.data()};
            shell_->Process(list);
            position_ += kBlock;
        }
    }
    float Value(long index) {
        float value = -1.0f;
        shell_->GetParameter(index, &value);
        return value;
    }
    GBlinkEdit7Segment* Display() {
        return dynamic_cast<GBlinkEdit7Segment*>(shell_->GetControl(CTempoDetectShell::kBpmDisplay));
    }

    // The character a position of the readout shows, from its lit segments.
    char ShownCharacter(const QImage& shot, int x) {
        const auto frame = Display()->GetFrame();
        unsigned segments = 0;
        for (int s = 0; s < 7; ++s) {
            const QColor c = shot.pixelColor(int(frame.left) + x + kSegmentPixel[s][0],
                                             int(frame.top) + kCharTop + kSegmentPixel[s][1]);
            if (c.blue() > 150 && c.green() > 120) segments |= 1u << s;
        }
        return CharacterOf(segments);
    }
    // The readout as read off the screen: the digits, the point, the decimal.
    std::string ShownText() {
        const QImage shot = Shot();
        std::string text;
        for (int i = 2; i >= 0; --i) text += ShownCharacter(shot, kDigitX[i]);
        return text + "." + ShownCharacter(shot, kDecimalX);
    }
    QPoint Centre() {
        const auto frame = Display()->GetFrame();
        return QPoint(int(frame.left + frame.Width() / 2), int(frame.top + frame.Height() / 2));
    }

    int64_t position_ = 0;
};

TEST_F(TempoDetectEditorGui, ReadoutShowsTheReportedTempoAndAPressRestarts) {
    EXPECT_EQ(widget_->width(), 270);
    EXPECT_EQ(widget_->height(), 81);
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(shell_->HasEditor(), 1) << "its own editor, not the host's generic view";
    EXPECT_FALSE(Display()->IsDragEditable());
    const auto frame = Display()->GetFrame();
    EXPECT_EQ(frame.left, 97);
    EXPECT_EQ(frame.top, 27);
    EXPECT_EQ(frame.Width(), 84);
    EXPECT_EQ(frame.Height(), 28);

    // Nothing measured yet: no digits lit, once the editor's first update
    // has drawn (a grab before it shows the blank host view, every segment
    // "lit"; a loaded machine may take longer than a few milliseconds).
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == "---. "; }, 3000)) << ShownText();

    PlayClicks(120.0f, 15.0f);
    shell_->EditorIdle();
    ASSERT_EQ(Value(CTempoDetectShell::kState), 2.0f);
    const float tempo = Value(CTempoDetectShell::kMeasuredBpm);
    EXPECT_NEAR(tempo, 120.0f, 1.3f);
    // The controller's format, one decimal in four places.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%5.1f", double(tempo));
    // The readout's text is the controller's, which drops the leading blank.
    const std::string text(expected + (expected[0] == ' ' ? 1 : 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Display()->GetShownText() == text; }, 3000)) << Display()->GetShownText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == expected; }, 3000)) << ShownText() << " " << expected;
    guitest::saveScreenshot(widget_, kProgram, "taktoren-120");

    // A press asks for a reset: the controller is back at "keep" at once and
    // the readout forgets the tempo; the detector starts over.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(Value(CTempoDetectShell::kReset), 0.0f);
    EXPECT_EQ(Display()->GetShownText(), GBlinkEdit7Segment::kUnknownText);
    PlayClicks(0.0f, 0.05f);
    shell_->EditorIdle();
    EXPECT_EQ(Value(CTempoDetectShell::kState), 0.0f);
    EXPECT_EQ(Value(CTempoDetectShell::kMeasuredBpm), 0.0f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == "---. "; }, 3000)) << ShownText();
    guitest::saveScreenshot(widget_, kProgram, "taktoren-reset");

    // Measured again, a second press resets again.
    PlayClicks(120.0f, 15.0f);
    shell_->EditorIdle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() != "---. "; }, 3000));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(Display()->GetShownText(), GBlinkEdit7Segment::kUnknownText);
    PlayClicks(0.0f, 0.05f);
    shell_->EditorIdle();
    EXPECT_EQ(Value(CTempoDetectShell::kState), 0.0f);
}

}  // namespace
