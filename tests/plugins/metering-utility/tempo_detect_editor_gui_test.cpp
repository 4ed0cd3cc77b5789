// The Taktoren editor on the program's artwork in a real host view drawn off
// screen: the readout shows the tempo the shell's refresh reports, read back
// from the lit segments of the screenshot in the places its layout gives
// the characters, and a press on it restarts the measurement while a drag
// leaves the tempo alone.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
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

// The readout's layout in its 84 x 28 frame: large characters in 23-pixel
// places from the left edge, as wide as the room the point leaves the
// units; the point's box low in the gap after the units; the small decimal
// in the lower right corner.
struct Box {
    int x, y, width, height;
};
constexpr int kFrameWidth = 84, kFrameHeight = 28;
constexpr int kPitch = 23, kUnitsX = 46, kPointX = 67, kPointY = 25, kDecimalX = 73, kDecimalY = 9;
constexpr Box kDigitBox[3] = {{kUnitsX, 0, kPointX - kUnitsX, kFrameHeight},
                              {kUnitsX - kPitch, 0, kPointX - kUnitsX, kFrameHeight},
                              {kUnitsX - 2 * kPitch, 0, kPointX - kUnitsX, kFrameHeight}};
constexpr Box kPointBox{kPointX, kPointY, kDecimalX - kPointX, kFrameHeight - kPointY};
constexpr Box kDecimalBox{kDecimalX, kDecimalY, kFrameWidth - kDecimalX, kFrameHeight - kDecimalY};

// Segments a to g as parts of a character's box, in fractions of its width
// and height, each inside its own bar and clear of the others: the middle
// of the three level bars, the outer edge of the four upright ones.
struct Part {
    double left, top, right, bottom;
};
constexpr Part kSegmentPart[7] = {{0.35, 0.0, 0.65, 0.12}, {0.82, 0.2, 1.0, 0.4},   {0.82, 0.6, 1.0, 0.8},
                                  {0.35, 0.88, 0.65, 1.0}, {0.0, 0.6, 0.18, 0.8},   {0.0, 0.2, 0.18, 0.4},
                                  {0.35, 0.44, 0.65, 0.56}};

// A lit segment: the readout's light blue.
bool IsLit(const QColor& c) { return c.blue() > 200 && c.green() > 160; }

// The character of a set of lit segments, bits 0 to 6 for a to g.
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

    // The lit pixels of a box of the readout, each part of the box apart.
    int LitIn(const QImage& shot, const Box& box, const Part& part = {0, 0, 1, 1}) {
        const auto frame = Display()->GetFrame();
        int lit = 0;
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x) {
                const double u = (x + 0.5) / box.width, v = (y + 0.5) / box.height;
                if (u < part.left || u >= part.right || v < part.top || v >= part.bottom) continue;
                lit += IsLit(shot.pixelColor(int(frame.left) + box.x + x, int(frame.top) + box.y + y));
            }
        return lit;
    }
    // The character a box of the readout shows, from its lit segments.
    char ShownCharacter(const QImage& shot, const Box& box) {
        unsigned segments = 0;
        for (int s = 0; s < 7; ++s)
            if (LitIn(shot, box, kSegmentPart[s]) > 0) segments |= 1u << s;
        return CharacterOf(segments);
    }
    // The readout as read off the screen: the digits, the point (a blank
    // when it is dark), the decimal.
    std::string ShownText() { return ShownText(Shot()); }
    std::string ShownText(const QImage& shot) {
        std::string text;
        for (int i = 2; i >= 0; --i) text += ShownCharacter(shot, kDigitBox[i]);
        text += LitIn(shot, kPointBox) > 0 ? '.' : ' ';
        return text + ShownCharacter(shot, kDecimalBox);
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == "---  "; }, 3000)) << ShownText();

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == "---  "; }, 3000)) << ShownText();
    guitest::saveScreenshot(widget_, kProgram, "taktoren-reset");

    // Measured again, a second press resets again.
    PlayClicks(120.0f, 15.0f);
    shell_->EditorIdle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() != "---  "; }, 3000));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(Display()->GetShownText(), GBlinkEdit7Segment::kUnknownText);
    PlayClicks(0.0f, 0.05f);
    shell_->EditorIdle();
    EXPECT_EQ(Value(CTempoDetectShell::kState), 0.0f);
}

// A tempo set on the controllers, as the shell's refresh sets it: every
// character lit in its own place, the point between units and decimal.
TEST_F(TempoDetectEditorGui, ATempoLightsEachCharacterInItsPlace) {
    // The controller's range is 0 to 320 BPM.
    const long step = std::lround(123.4 / 320.0 * double(shell_->GetParameterMaxStep(CTempoDetectShell::kMeasuredBpm)));
    shell_->SetParameterStep(CTempoDetectShell::kMeasuredBpm, step, 0);
    shell_->SetParameterStep(CTempoDetectShell::kState, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Display()->GetShownText() == "123.4"; }, 3000))
        << Display()->GetShownText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == "123.4"; }, 3000)) << ShownText();
    const QImage shot = Shot();
    // Measured, not blinking: the characters at full light. Even a '1' is
    // two upright bars, together at least as long as its box is high.
    for (const Box& box : kDigitBox) EXPECT_GE(LitIn(shot, box), box.height) << box.x;
    EXPECT_GE(LitIn(shot, kDecimalBox), kDecimalBox.height);
    // Above the decimal's place the corner stays dark.
    EXPECT_EQ(LitIn(shot, {kDecimalX, 0, kFrameWidth - kDecimalX, kDecimalY}), 0);
    guitest::saveScreenshot(widget_, kProgram, "taktoren-123.4");

    // A press on the hundreds asks for a reset; dragging it upwards does not
    // move the tempo.
    const float tempo = Value(CTempoDetectShell::kMeasuredBpm);
    const auto frame = Display()->GetFrame();
    const QPoint hundreds(int(frame.left) + kDigitBox[2].x + kDigitBox[2].width / 2, int(frame.top) + 14);
    QTest::mousePress(widget_, Qt::LeftButton, {}, hundreds);
    for (int rise = 5; rise <= 40; rise += 5) {
        const QPointF at(hundreds.x(), hundreds.y() - rise);
        QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget_, &drag);
    }
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, hundreds - QPoint(0, 40));
    EXPECT_EQ(Value(CTempoDetectShell::kMeasuredBpm), tempo);
    EXPECT_EQ(Display()->GetShownText(), GBlinkEdit7Segment::kUnknownText);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText() == "---  "; }, 3000)) << ShownText();
}

}  // namespace
