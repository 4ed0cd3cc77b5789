// Seven-segment displays in a root on a recording host: which character
// each position shows, read back as pixels of the root's screen image;
// presses on the digits and drags worked out from the definition; and the
// tempo readout's reset request and blinking, on the toolkit pulse of a run
// loop moved by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_pulse.h"
#include "platform/foundation/run_loop.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "tests/toolkit/views/special/seven_segment_fixture.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/host/host_pulse.h"
#include "toolkit/views/special/blink_seven_segment.h"

namespace {

using namespace segtest;
namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

constexpr long kLeft = 10, kTop = 10;  // the display in the root

struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    return event;
}

GView::TInfo DisplayInfo() {
    GView::TInfo info;
    info.Set(5, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    return info;
}

template <typename Display>
struct DisplayFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    Display* display;
    MessageSpy shell;
    DisplayFixture() {
        new CLoggingView(&root, 99, {0, 0, 200, 100}, nullptr, "background", kWhite);
        display = new Display(&root, DisplayInfo(), 7, 0);
    }
    void Open() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        display->AddListener(&shell);
    }
    // Display coordinates.
    void Press(double x, double y) {
        root.OnHostMouseMoved(GMouseEvent({kLeft + x, kTop + y}, {}));
        root.OnHostMouseDown(GMouseDownEvent(Mouse(kLeft + x, kTop + y)));
    }
    void Drag(double x, double y) { root.OnHostMouseDrag(GMouseDragEvent(Mouse(kLeft + x, kTop + y), {0, 0})); }
    void Release(double x, double y) { root.OnHostMouseUp(GMouseUpEvent(Mouse(kLeft + x, kTop + y))); }
    GRGB PixelAt(double x, double y) {
        root.RedrawAll();
        GRGB colour;
        EXPECT_TRUE(root.GetScreenImage() &&
                    root.GetScreenImage()->GetPixel(kLeft + static_cast<long>(x), kTop + static_cast<long>(y), colour));
        return colour;
    }
    // The character drawn at digit position j; nullopt for the face.
    std::optional<unsigned char> DigitAt(long j, long column = 0) {
        const GRGB pixel = PixelAt(kDigitX[j] + kDigitWidth / 2, kDigitY + kDigitHeight / 2);
        if (pixel == kFace) return std::nullopt;
        EXPECT_EQ(pixel, DigitColour(pixel.r, column)) << "position " << j;
        return pixel.r;
    }
    std::optional<unsigned char> DecimalAt(long column = 0) {
        const GRGB pixel = PixelAt(kDecimalX + kDecimalWidth / 2, kDecimalY + kDecimalHeight / 2);
        if (pixel == kFace) return std::nullopt;
        EXPECT_EQ(pixel, DecimalColour(pixel.r, column));
        return pixel.r;
    }
    bool PointShown() { return PixelAt(kPointX, kPointY) == kPoint; }
};

using SevenSegment = DisplayFixture<GEdit7Segment>;

TEST(SevenSegment, CharacterImagesHaveTheirIdsAndRaiseTheHighestCharacter) {
    SevenSegment f;
    SetTempoImages(*f.display);
    EXPECT_TRUE(f.display->HasImage('0' + 2));
    EXPECT_EQ(f.display->HasImage(50), true);
    EXPECT_TRUE(f.display->HasImage(47));  // '-'
    EXPECT_TRUE(f.display->HasImage(1049));
    EXPECT_TRUE(f.display->HasImage(GEdit7Segment::kPointImage));
    EXPECT_EQ(f.display->GetImageOffset(GEdit7Segment::kPointImage), GGeoPoint<float>(kPointX, kPointY));
    EXPECT_EQ(f.display->GetHighestDigitChar(), '9');
    EXPECT_EQ(f.display->GetHighestDecimalChar(), '9');
    // A name that is not found changes nothing.
    EXPECT_THROW(f.display->SetDigitImage('z', "seg_no_such_digit"), GResException);
    EXPECT_EQ(f.display->GetHighestDigitChar(), '9');

    EXPECT_EQ(f.display->AddDigitPosition({1, 2}, 0.5f), 1);
    EXPECT_EQ(f.display->AddDigitPosition({3, 4}, 1.0f), 2);
    EXPECT_EQ(f.display->GetDigitPosition(1).x, 3.0f);
    EXPECT_TRUE(f.display->GetDigitPosition(2).IsEmpty());
    EXPECT_TRUE(f.display->GetDigitPosition(-1).IsEmpty());
    EXPECT_TRUE(f.display->GetDecimalPosition(0).IsEmpty());
    EXPECT_FALSE(f.display->SetDragEditable(true));
    EXPECT_TRUE(f.display->SetDragEditable(false));
}

// The characters next to the point go to position 0, those before it
// further left; decimals beyond the text show '0'; the point stands only
// after a digit character.
TEST(SevenSegment, EachPositionShowsItsCharacter) {
    using Digit = std::optional<unsigned char>;
    const Digit none;
    struct Case {
        std::string text;
        Digit digits[3];
        Digit decimal;
        bool point;
    };
    const Case cases[] = {
        {"120.5", {'0', '2', '1'}, '5', true},
        {"120", {'0', '2', '1'}, '0', true},
        {"-", {'-', none, none}, none, false},
        {"12345.67", {'5', '4', '3'}, '6', true},
        {"7.", {'7', none, none}, '0', true},
        {"-3.5", {'3', '-', none}, '5', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SevenSegment f;
        SetTempoImages(*f.display);
        AddTempoPositions(*f.display);
        f.display->SetValueTextAndUnit(c.text, "", 0);
        f.Open();
        for (long j = 0; j < 3; ++j) EXPECT_EQ(f.DigitAt(j), c.digits[j]) << "position " << j;
        EXPECT_EQ(f.DecimalAt(), c.decimal);
        EXPECT_EQ(f.PointShown(), c.point);
        EXPECT_EQ(f.PixelAt(1, 1), kFace);
    }
}

TEST(SevenSegment, AnEmptyTextLeavesTheDisplayUndrawn) {
    SevenSegment f;
    SetTempoImages(*f.display);
    AddTempoPositions(*f.display);
    f.display->SetValueTextAndUnit("", "", 0);
    f.Open();
    EXPECT_EQ(f.PixelAt(1, 1), kWhite);
    EXPECT_EQ(f.PixelAt(kDigitX[0] + 1, kDigitY + 1), kWhite);
}

TEST(SevenSegment, DisabledTheCharactersShowTheirSecondColumn) {
    SevenSegment f;
    SetTempoImages(*f.display);
    AddTempoPositions(*f.display);
    f.display->SetValueTextAndUnit("98.7", "", 0);
    f.Open();
    f.display->Disable(true);
    EXPECT_EQ(f.DigitAt(0, 1), std::optional<unsigned char>('8'));
    EXPECT_EQ(f.DigitAt(1, 1), std::optional<unsigned char>('9'));
    EXPECT_EQ(f.DecimalAt(1), std::optional<unsigned char>('7'));
}

// ---- Presses and drags ----

TEST(SevenSegment, APressFindsTheDigitUnderIt) {
    struct Case {
        const char* name;
        GGeoPoint<float> at;
        bool editable;
        bool decimalImages;
        long part;
    };
    const Case cases[] = {
        {"the decimal", {kDecimalX, kDecimalY}, true, true, 4},
        {"its last pixel", {kDecimalX + kDecimalWidth - 1, kDecimalY + kDecimalHeight - 1}, true, true, 4},
        {"past the decimal", {kDecimalX + kDecimalWidth, kDecimalY}, true, true, 0},
        {"digit position 0", {kDigitX[0] + 3, kDigitY + 3}, true, true, 5},
        {"digit position 2", {kDigitX[2], kDigitY + kDigitHeight - 1}, true, true, 7},
        {"above the digits", {kDigitX[0] + 3, kDigitY - 1}, true, true, 0},
        {"the face", {2, 2}, true, true, 0},
        {"outside", {-3, 2}, true, true, 0},
        {"not editable", {kDigitX[0] + 3, kDigitY + 3}, false, true, 0},
        // Nothing measures a decimal: no decimal is found, digits still are.
        {"no decimal image", {kDecimalX, kDecimalY}, true, false, 0},
        {"no decimal image, a digit", {kDigitX[1], kDigitY}, true, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SevenSegment f;
        SetTempoImages(*f.display, c.decimalImages);
        AddTempoPositions(*f.display);
        f.display->SetDragEditable(c.editable);
        EXPECT_EQ(f.display->HitTestHotSpot(c.at), (GControl::GHotSpot{c.part, 0}));
    }
}

// The value moves by (centre line - pointer) x sensitivity / 64 of the way
// from the press value to the farther end of the range.
long DraggedValue(long start, long min, long max, double rise, double sensitivity) {
    const double t = rise * sensitivity / 64.0;
    const double moved = std::fabs(max - start) < std::fabs(min - start) ? start - (min - start) * t
                                                                          : start + (max - start) * t;
    return static_cast<long>(std::floor(moved + 0.5));
}

TEST(SevenSegment, DraggingADigitMovesTheValueByItsSensitivity) {
    struct Case {
        const char* name;
        bool decimal;
        long start;
        double rise;  // pixels above the press
    };
    const Case cases[] = {
        {"64 up from the centre of a digit", false, 500, 64},
        {"32 down", false, 500, -32},
        {"a decimal at a quarter the speed", true, 500, 40},
        {"near the top the far end is the minimum", false, 800, 16},
        {"past the end, held in range", false, 900, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SevenSegment f;
        SetTempoImages(*f.display);
        AddTempoPositions(*f.display, 1.0f, 0.25f);
        f.display->SetMinValue(0, 0);
        f.display->SetMaxValue(1000, 0);
        f.display->SetValue(c.start, false, false, false, 0, 0);
        f.display->SetValueTextAndUnit("50.0", "", 0);
        f.Open();
        // Pressed at the centre of the digit, which lies on the centre line.
        const double x = c.decimal ? kDecimalX + kDecimalWidth / 2.0 : kDigitX[1] + kDigitWidth / 2.0;
        const double y = c.decimal ? kDecimalY + kDecimalHeight / 2.0 : kDigitY + kDigitHeight / 2.0;
        f.Press(x, y);
        EXPECT_EQ(f.display->GetValue(0), c.start);
        f.Drag(x, y - c.rise / 2);
        f.Drag(x, y - c.rise);
        f.Release(x, y - c.rise);
        const double sensitivity = c.decimal ? 0.25 : 1.0;
        const long expected = std::clamp(DraggedValue(c.start, 0, 1000, c.rise, sensitivity), 0L, 1000L);
        EXPECT_EQ(f.display->GetValue(0), expected);
        // Every step of the drag is sent.
        ASSERT_FALSE(f.shell.log.empty());
        EXPECT_NE(std::find(f.shell.log.begin(), f.shell.log.end(), "7:0:" + std::to_string(expected)),
                  f.shell.log.end());
    }
    EXPECT_EQ(DraggedValue(500, 0, 1000, 64, 1), 1000);
    EXPECT_EQ(DraggedValue(500, 0, 1000, -32, 1), 250);
}

TEST(SevenSegment, WithoutMeasuringImagesAPressFindsNoPositionAndChangesNothing) {
    SevenSegment f;
    f.display->SetImage(GEdit7Segment::kFaceImage, Flat(kWidth, kHeight, kFace), 0);
    AddTempoPositions(*f.display);
    f.display->SetMaxValue(1000, 0);
    f.display->SetValue(500, false, false, false, 0, 0);
    f.display->SetValueTextAndUnit("50.0", "", 0);
    f.Open();
    EXPECT_EQ(f.display->HitTestHotSpot({kDigitX[0] + 1, kDigitY + 1}), (GControl::GHotSpot{0, 0}));
    f.Press(kDigitX[0] + 1, kDigitY + 1);
    f.Drag(kDigitX[0] + 1, kDigitY - 40);
    f.Release(kDigitX[0] + 1, kDigitY - 40);
    EXPECT_EQ(f.display->GetValue(0), 500);
    // Drawn without character images, the face stays.
    EXPECT_EQ(f.PixelAt(kDigitX[0] + 1, kDigitY + 1), kFace);
}

// ---- The tempo readout ----

using TempoReadout = DisplayFixture<GBlinkEdit7Segment>;

TEST(TempoReadout, ShowsDashesUntilATempoIsMeasured) {
    TempoReadout f;
    SetTempoImages(*f.display);
    AddTempoPositions(*f.display);
    f.display->SetMaxValue(300, GBlinkEdit7Segment::kMeasuredValue);
    f.Open();
    EXPECT_EQ(f.display->GetShownText(), "---");
    EXPECT_EQ(f.DigitAt(0), std::optional<unsigned char>('-'));
    EXPECT_EQ(f.DigitAt(2), std::optional<unsigned char>('-'));
    EXPECT_EQ(f.DecimalAt(), std::nullopt);

    f.display->SetValue(120, true, false, false, GBlinkEdit7Segment::kMeasuredValue, 0);
    f.display->SetValueTextAndUnit("120.5", "", GBlinkEdit7Segment::kMeasuredValue);
    EXPECT_EQ(f.display->GetShownText(), "---");  // not measured yet
    f.display->SetValue(GBlinkEdit7Segment::kMeasured, true, false, false, GBlinkEdit7Segment::kMeasuringState, 0);
    EXPECT_EQ(f.display->GetShownText(), "120.5");
    EXPECT_FALSE(f.display->IsBlinking());
    EXPECT_EQ(f.DigitAt(2), std::optional<unsigned char>('1'));
    EXPECT_EQ(f.DecimalAt(), std::optional<unsigned char>('5'));
}

TEST(TempoReadout, APressAsksForAResetOnceAndShowsDashes) {
    TempoReadout f;
    SetTempoImages(*f.display);
    AddTempoPositions(*f.display);
    f.display->SetMaxValue(300, 0);
    f.display->SetValue(120, false, false, false, 0, 0);
    f.display->SetValueTextAndUnit("120", "", 0);
    f.display->SetValue(GBlinkEdit7Segment::kMeasured, false, false, false, 1, 0);
    f.Open();
    ASSERT_EQ(f.display->GetShownText(), "120");

    f.Press(2, 2);
    EXPECT_EQ(f.display->GetValue(GBlinkEdit7Segment::kResetRequest), 1);
    EXPECT_EQ(f.display->GetShownText(), "---");
    EXPECT_NE(std::find(f.shell.log.begin(), f.shell.log.end(), "7:2:1"), f.shell.log.end());
    f.Release(2, 2);
    EXPECT_EQ(f.DigitAt(0), std::optional<unsigned char>('-'));

    // The request stands: a second press changes nothing and asks nothing.
    f.display->SetValueTextAndUnit("118", "", 0);
    f.display->SetValue(119, false, false, false, 0, 0);
    f.shell.log.clear();
    f.Press(2, 2);
    EXPECT_EQ(f.display->GetValue(GBlinkEdit7Segment::kResetRequest), 1);
    EXPECT_EQ(std::find(f.shell.log.begin(), f.shell.log.end(), "7:2:1"), f.shell.log.end());
    f.Release(2, 2);
}

class TempoBlinkTest : public ::testing::Test {
protected:
    struct OpenEditor : appkit::ToolkitPulseTarget {
        void pulse() override {}
    };
    void SetUp() override {
        loop.advance(milliseconds(5000));
        GInstallHostPulse(&loop);
        appkit::ToolkitPulse::shared().add(&editor);
    }
    void TearDown() override {
        appkit::ToolkitPulse::shared().remove(&editor);
        GRemoveHostPulse();
    }
    platform::foundation::ManualRunLoop loop;
    OpenEditor editor;
};

TEST_F(TempoBlinkTest, MeasuringBlinksEverySecondInTenthsAndAMeasuredTempoStopsIt) {
    TempoReadout f;
    SetTempoImages(*f.display);
    AddTempoPositions(*f.display);
    f.display->SetOverlayColor(GRGB(255, 0, 0, 0));
    f.Open();
    const GRGB dash = DigitColour('-', 0);
    ASSERT_EQ(f.PixelAt(kDigitX[0] + 1, kDigitY + 1), dash);

    f.display->SetValue(GBlinkEdit7Segment::kMeasuring, true, false, false, 1, 0);
    EXPECT_TRUE(f.display->IsBlinking());
    // The levels over two rounds, pulse by pulse, without repeats. A round
    // ends at the first pulse past its second (1033 ms) and the next one
    // starts there, so two rounds take 62 pulses.
    std::vector<float> levels;
    bool coveredAtZero = false, halfAtHalf = false;
    for (int n = 1; n <= 62; ++n) {
        loop.advance(appkit::ToolkitPulse::offsetOfPulse(n) - appkit::ToolkitPulse::offsetOfPulse(n - 1));
        const float level = f.display->GetBlinkLevel();
        if (levels.empty() || std::fabs(levels.back() - level) > 1e-6f) levels.push_back(level);
        const GRGB pixel = f.PixelAt(kDigitX[0] + 1, kDigitY + 1);
        if (level == 0.0f) coveredAtZero |= pixel == GRGB(255, 0, 0, 0);
        // Half cover: the dash's red byte about halved by the black overlay.
        if (std::fabs(level - 0.5f) < 1e-6f) halfAtHalf |= std::abs(pixel.r - dash.r / 2) <= 2;
    }
    const std::vector<float> round = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    std::vector<float> expected = round;
    expected.insert(expected.end(), round.begin() + 1, round.end());  // the second round starts at 0.5
    ASSERT_EQ(levels.size(), expected.size()) << testing::PrintToString(levels);
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], expected[i], 1e-6f) << i;
    EXPECT_TRUE(coveredAtZero);
    EXPECT_TRUE(halfAtHalf);

    f.display->SetMaxValue(300, 0);
    f.display->SetValue(96, false, false, false, 0, 0);
    f.display->SetValueTextAndUnit("96", "", 0);
    f.display->SetValue(GBlinkEdit7Segment::kMeasured, true, false, false, 1, 0);
    EXPECT_FALSE(f.display->IsBlinking());
    EXPECT_FALSE(f.display->GetBlinkTransition().IsRunning());
    EXPECT_EQ(f.display->GetShownText(), "96");
    loop.advance(milliseconds(500));
    EXPECT_EQ(f.PixelAt(kDigitX[0] + 1, kDigitY + 1), DigitColour('6', 0));
}

}  // namespace
