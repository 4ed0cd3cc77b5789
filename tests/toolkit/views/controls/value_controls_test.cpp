// Readouts, image controls, text displays and frame steppers in a root on a
// recording host: drag speeds worked out from the definition, the looks of
// their state images read back as pixels of the root's screen image (one
// flat colour per tile), and the values and messages of clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/frame_stepper.h"
#include "toolkit/views/controls/image_control.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/text_display.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using Rect = GGeoRect<float>;

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr appkit::Modifiers kShift{false, false, false, true};

GRGB TileColour(long column, long row) {
    return GRGB(255, static_cast<uint8_t>(30 + 30 * column), static_cast<uint8_t>(40 + 50 * row), 99);
}

// columns x rows flat tiles framed by one-pixel separator lines.
GRP<GImage> MakeStrip(long columns, long rows, long tw, long th) {
    GRP<GImage> strip = GImage::CreateBlank(columns * (tw + 1) + 1, rows * (th + 1) + 1, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column)
            for (long y = 0; y < th; ++y)
                for (long x = 0; x < tw; ++x)
                    strip->SetPixel(column * (tw + 1) + 1 + x, row * (th + 1) + 1 + y, TileColour(column, row),
                                    GMode(kModeSrc, 255));
    strip->SetTileGrid(columns, rows, tw, th);
    return strip;
}

struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()) + (m.GetId() > 0 && m.IsFinal() ? " force" : ""));
    }
};

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

GView::TInfo InfoAt(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A 200 x 100 root with a white background; controls go in at (10, 10).
struct RootFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    MessageSpy spy;
    RootFixture() { new CLoggingView(&root, 99, {0, 0, 200, 100}, nullptr, "background", kWhite); }
    void Open(GControl* control) {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        control->AddListener(&spy);
        GControl::SetCurrentHotSpot({0, 0});
    }
    // Root coordinates.
    void Press(double x, double y, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(x, y, keys)));
    }
    void Drag(double x, double y, appkit::Modifiers keys = {}) {
        root.OnHostMouseDrag(GMouseDragEvent(Mouse(x, y, keys), {0, 0}));
    }
    void Release(double x, double y, appkit::Modifiers keys = {}) {
        root.OnHostMouseUp(GMouseUpEvent(Mouse(x, y, keys)));
    }
    void Click(double x, double y) {
        Press(x, y);
        Release(x, y);
    }
    void Hover(double x, double y) { root.OnHostMouseMoved(GMouseEvent({x, y}, {})); }
    GRGB PixelAt(long x, long y) {
        root.RedrawAll();
        GRGB colour;
        EXPECT_TRUE(root.GetScreenImage() && root.GetScreenImage()->GetPixel(x, y, colour));
        return colour;
    }
};

// ---- Readouts: the drag ----

// The speed of the definition: 0.2 steps per pixel within 15 pixels of the
// right edge, rising in a straight line to range / 64 at the left edge.
double SpeedFor(double range, double width, double pressX) {
    const double d = std::clamp(width - pressX, 0.0, width);
    if (d <= 15) return 0.2;
    return (range / 64 - 0.2) * (d - 15) / (width - 15) + 0.2;
}

TEST(TextControlDrag, ThePressPositionSetsTheSpeed) {
    struct Case {
        double pressX;  // local
        double rise;    // pixels upwards; negative downwards
        long start;
        bool shift;
        long expected;
    };
    const Case cases[] = {
        {95, 10, 0, false, 2},    // 5 pixels from the right edge: 0.2 per pixel
        {0, 10, 0, false, 19},    // the left edge: 127 / 64 per pixel, truncated
        {85, 10, 0, false, 2},    // the end of the slow zone
        {57.5, 10, 0, false, static_cast<long>(SpeedFor(127, 100, 57.5) * 10)},
        {0, -5, 64, false, 64 + static_cast<long>(SpeedFor(127, 100, 0) * -5)},
        {0, 10, 0, true, static_cast<long>(SpeedFor(127, 100, 0) * 5)},  // shift: half the motion
        {95, 400, 120, false, 127},  // clamped at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at " << c.pressX << ", rise " << c.rise);
        RootFixture f;
        auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 100, 30), 7, 0, false);
        readout->SetMaxValue(127, 0);
        readout->SetMinValue(0, 0);
        readout->SetValue(c.start, false, false, false, 0, 0);
        f.Open(readout);
        const appkit::Modifiers keys = c.shift ? kShift : appkit::Modifiers{};
        f.Press(10 + c.pressX, 30, keys);
        f.Drag(10 + c.pressX, 30 - c.rise, keys);
        EXPECT_EQ(readout->GetValue(0), c.expected);
        f.Release(10 + c.pressX, 30 - c.rise, keys);
        EXPECT_EQ(readout->GetValue(0), c.expected);
    }
}

TEST(TextControlDrag, AnEditSendsItsValuesAndEndsWithTheFinalOne) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 100, 30), 7, 0, false);
    readout->SetMaxValue(127, 0);
    readout->SetValue(10, false, false, false, 0, 0);
    f.Open(readout);
    f.Press(105, 30);
    f.Drag(105, 25);  // +1
    f.Drag(105, 25);  // no change, no message
    f.Drag(105, 20);  // +2
    f.Release(105, 20);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:11", "7:0:12", "7:0:12 force", "-13:5:0"}));
    EXPECT_EQ(readout->GetPressedState(), 0);
}

TEST(TextControlDrag, ShiftDuringADragNeverMakesTheValueJump) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 100, 30), 7, 0, false);
    readout->SetMaxValue(127, 0);
    readout->SetValue(0, false, false, false, 0, 0);
    f.Open(readout);
    f.Press(105, 35);
    f.Drag(105, 15);  // 20 up at 0.2: +4
    EXPECT_EQ(readout->GetValue(0), 4);
    f.Drag(105, 15, kShift);  // shift at the same place: stays
    EXPECT_EQ(readout->GetValue(0), 4);
    f.Drag(105, 5, kShift);  // 10 up at half the motion: +1
    EXPECT_EQ(readout->GetValue(0), 5);
    f.Drag(105, 5);  // shift let go: stays
    EXPECT_EQ(readout->GetValue(0), 5);
    f.Release(105, 5);
}

TEST(TextControlDrag, ARangeWithoutWidthLeavesTheValueAlone) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 100, 30), 7, 0, false);
    readout->SetMaxValue(5, 0);
    readout->SetMinValue(5, 0);
    f.Open(readout);
    f.Press(15, 35);
    f.Drag(15, 5);
    f.Release(15, 5);
    EXPECT_EQ(readout->GetValue(0), 5);
    EXPECT_EQ(readout->ComputeDragValue(), 5);
}

TEST(TextControl, UnboundControlsCoverThePositive32BitRange) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(1, 0, 0, 10, 10), 7, 0, false);
    auto* display = new GTextDisplay(&f.root, InfoAt(2, 0, 0, 10, 10), 8, 0);
    auto* stepper = new GFrameStepper(&f.root, InfoAt(3, 0, 0, 10, 10), 9, true);
    for (GControl* control : std::vector<GControl*>{readout, display, stepper}) {
        EXPECT_EQ(control->GetMinValue(0), 0);
        EXPECT_EQ(control->GetMaxValue(0), 2147483647);
        EXPECT_EQ(control->GetValue(0), 2147483646);
    }
    EXPECT_TRUE(readout->IsEditing());
    EXPECT_EQ(readout->GetTextRect(), Rect(0, 0, 10, 10));
}

TEST(TextControl, ASwitchedOffValueDrawsInTheNormalStatesStyle) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 40, 20), 7, 0, false);
    const GRGB normal(255, 0, 0, 0), hovered(255, 0, 200, 0);
    readout->SetTextColor(normal, 0, 0);
    readout->SetTextColor(hovered, 0, 1);
    EXPECT_EQ(readout->GetTextStyle(0, 1).GetTextColor(), hovered);
    readout->SetValueEnabled(false, 0);
    EXPECT_EQ(readout->GetTextStyle(0, 1).GetTextColor(), normal);
}

// ---- Readouts: the looks ----

// A 40 x 20 readout at (10, 10) whose state image has `columns` tiles.
struct LookFixture : RootFixture {
    GTextControl* readout;
    explicit LookFixture(long columns) {
        readout = new GTextControl(&root, InfoAt(5, 10, 10, 40, 20), 7, 0, false);
        readout->SetImage(0, MakeStrip(columns, 1, 40, 20), 0);
        Open(readout);
    }
    GRGB Look() { return PixelAt(30, 20); }
};

TEST(TextControlLooks, SevenColumnsShowHoverAndPressedFourNever) {
    struct Case {
        long columns;
        long idle, hovered, pressed, disabled;
    };
    const Case cases[] = {
        {7, 0, 5, 6, 3},
        {4, 0, 0, 2, 3},  // no hover looks: the pressed state's own column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns");
        LookFixture f(c.columns);
        EXPECT_EQ(f.Look(), TileColour(c.idle, 0));
        f.Hover(30, 20);
        EXPECT_EQ(f.Look(), TileColour(c.hovered, 0));
        f.Press(30, 20);
        EXPECT_EQ(f.Look(), TileColour(c.pressed, 0));
        f.Release(30, 20);
        EXPECT_EQ(f.Look(), TileColour(c.hovered, 0));
        f.Hover(150, 80);
        EXPECT_EQ(f.Look(), TileColour(c.idle, 0));
        f.readout->Disable(false);
        EXPECT_EQ(f.Look(), TileColour(c.disabled, 0));
        EXPECT_EQ(f.PixelAt(9, 20), kWhite);
    }
}

TEST(TextControlLooks, TheRowFollowsTheImagesFrame) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 40, 20), 7, 0, false);
    readout->SetImage(0, MakeStrip(4, 3, 40, 20), 2);
    f.Open(readout);
    EXPECT_EQ(f.PixelAt(30, 20), TileColour(0, 2));
}

// Counts the pixels of the readout's area that are darker than the background.
long InkIn(RootFixture& f, const Rect& area) {
    f.root.RedrawAll();
    long ink = 0;
    for (long y = static_cast<long>(area.top); y < static_cast<long>(area.bottom); ++y)
        for (long x = static_cast<long>(area.left); x < static_cast<long>(area.right); ++x) {
            GRGB colour;
            if (f.root.GetScreenImage()->GetPixel(x, y, colour) && colour.r < 200) ++ink;
        }
    return ink;
}

class TextControlText : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts fonts_;
};

TEST_F(TextControlText, TheDisplayTextIsDrawnAndFadesWhenDisabled) {
    RootFixture f;
    auto* readout = new GTextControl(&f.root, InfoAt(5, 10, 10, 60, 20), 7, fonts_.bitmap, false);
    readout->SetTextColor(GRGB(255, 0, 0, 0), 0, 0);
    readout->SetTextSize(11.0f, 0, 0);
    f.Open(readout);
    const Rect area(10, 10, 70, 30);
    EXPECT_EQ(InkIn(f, area), 0);  // no text yet

    readout->SetValueTextAndUnit("12", " dB", 0);
    const long ink = InkIn(f, area);
    EXPECT_GT(ink, 10);
    readout->SetValueTextAndUnit("12345", " dB", 0);
    EXPECT_GT(InkIn(f, area), ink);

    // Disabled: the same letters at half the alpha, so fewer dark pixels.
    const long enabledInk = InkIn(f, area);
    readout->Disable(false);
    EXPECT_LT(InkIn(f, area), enabledInk);
}

// ---- Image controls ----

TEST(ImageControl, ColumnShowsTheLookAndRowTheValue) {
    RootFixture f;
    auto* control = new GImageControl(&f.root, InfoAt(5, 10, 10, 20, 20), 7, false);
    control->SetImage(0, MakeStrip(4, 3, 20, 20), 0);
    control->SetMaxValue(5, 0);
    control->SetMinValue(1, 0);
    control->SetValue(3, false, false, false, 0, 0);
    f.Open(control);
    long column = -1, row = -1;
    EXPECT_TRUE(control->GetImageFrame(&column, &row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(0, 2));
    control->SetValue(5, false, false, false, 0, 0);  // row 4 does not exist: the last
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(0, 2));
    control->SetValue(1, false, false, false, 0, 0);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(0, 0));
    f.Hover(15, 15);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(1, 0));
    f.Press(15, 15);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(2, 0));
    f.Release(15, 15);
    control->Disable(false);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(3, 0));

    GImageControl bare(nullptr, InfoAt(6, 0, 0, 5, 5), 8, false);
    EXPECT_FALSE(bare.GetImageFrame(&column, &row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

TEST(ImageControl, ASwitchedOffValueIgnoresClicksTheWheelAndHover) {
    RootFixture f;
    auto* control = new GImageControl(&f.root, InfoAt(5, 10, 10, 20, 20), 7, false);
    control->SetImage(0, MakeStrip(4, 3, 20, 20), 0);
    control->SetMaxValue(2, 0);
    control->SetValue(1, false, false, false, 0, 0);
    control->SetValueEnabled(false, 0);
    f.Open(control);
    f.Hover(15, 15);
    f.Press(15, 15);
    f.Drag(15, 0);
    f.Release(15, 0);
    GControl::SetCurrentHotSpot({1, 0});
    EXPECT_FALSE(f.root.OnHostMouseWheel(GMouseWheelEvent({15, 15}, {}, {0, 1})));
    EXPECT_EQ(control->GetValue(0), 1);
    EXPECT_EQ(control->GetHoverHotSpot(), (GControl::GHotSpot{0, -1}));
    EXPECT_TRUE(f.spy.log.empty());
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(0, 1));
}

TEST(ImageControl, APressUnderWayEndsWhenTheValueIsSwitchedOff) {
    RootFixture f;
    auto* control = new GImageControl(&f.root, InfoAt(5, 10, 10, 20, 20), 7, false);
    control->SetImage(0, MakeStrip(4, 3, 20, 20), 0);
    control->SetMaxValue(2, 0);
    f.Open(control);
    f.Press(15, 15);
    control->SetValueEnabled(false, 0);
    f.Release(15, 15);
    EXPECT_FALSE(control->IsTracking());
    EXPECT_EQ(f.spy.log.back(), "-13:5:0");
}

// ---- Text displays ----

TEST(TextDisplay, EveryClickStepsAndTheTopWrapsToTheBottom) {
    RootFixture f;
    auto* display = new GTextDisplay(&f.root, InfoAt(5, 10, 10, 40, 20), 7, 0);
    display->SetMaxValue(3, 0);
    display->SetMinValue(1, 0);
    display->SetValue(2, false, false, false, 0, 0);
    f.Open(display);
    f.Click(20, 20);
    EXPECT_EQ(display->GetValue(0), 3);
    f.spy.log.clear();
    f.Click(20, 20);
    EXPECT_EQ(display->GetValue(0), 1);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:1 force", "-13:5:0"}));
    EXPECT_EQ(display->GetPressedState(), 0);
}

TEST(TextDisplay, ThePressedColumnShowsOnlyWhilePressed) {
    RootFixture f;
    auto* display = new GTextDisplay(&f.root, InfoAt(5, 10, 10, 40, 20), 7, 0);
    display->SetImage(0, MakeStrip(7, 1, 40, 20), 0);
    display->SetMaxValue(3, 0);
    f.Open(display);
    f.Hover(20, 20);
    EXPECT_EQ(f.PixelAt(20, 20), TileColour(0, 0));  // no hover looks
    f.Press(20, 20);
    EXPECT_EQ(f.PixelAt(20, 20), TileColour(2, 0));
    f.Release(20, 20);
    EXPECT_EQ(f.PixelAt(20, 20), TileColour(0, 0));
    display->Disable(false);
    EXPECT_EQ(f.PixelAt(20, 20), TileColour(3, 0));
}

// ---- Frame steppers ----

TEST(FrameStepper, AMomentaryStepperAlternatesAndShowsItsLastColumnWhilePressed) {
    RootFixture f;
    auto* stepper = new GFrameStepper(&f.root, InfoAt(5, 10, 10, 20, 20), 7, true);
    stepper->SetImage(0, MakeStrip(3, 1, 20, 20), 0);
    stepper->SetMaxValue(10, 0);
    stepper->SetMinValue(4, 0);
    f.Open(stepper);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(0, 0));
    const long expected[] = {1, 0, 1, 0};
    for (long frame : expected) {
        f.Press(15, 15);
        EXPECT_EQ(f.PixelAt(15, 15), TileColour(2, 0));
        f.Release(15, 15);
        EXPECT_EQ(stepper->GetFrameIndex(), frame);
        EXPECT_EQ(stepper->GetValue(0), 4 + frame);
        EXPECT_EQ(f.PixelAt(15, 15), TileColour(frame, 0));
    }
}

TEST(FrameStepper, APlainStepperStepsAtThePressAndNotOnHover) {
    RootFixture f;
    auto* stepper = new GFrameStepper(&f.root, InfoAt(5, 10, 10, 20, 20), 7, false);
    stepper->SetImage(0, MakeStrip(3, 1, 20, 20), 0);
    stepper->SetMaxValue(2, 0);
    stepper->SetValue(0, false, false, false, 0, 0);
    f.Open(stepper);
    f.Hover(15, 15);
    EXPECT_EQ(stepper->GetFrameIndex(), 0);
    f.Press(15, 15);
    EXPECT_EQ(stepper->GetFrameIndex(), 1);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(1, 0));
    f.Release(15, 15);
    EXPECT_EQ(stepper->GetFrameIndex(), 1);
    f.Click(15, 15);
    f.Click(15, 15);  // from the last column back to the first
    EXPECT_EQ(stepper->GetFrameIndex(), 0);
    EXPECT_EQ(stepper->GetValue(0), 0);

    // A value from outside shows its column.
    stepper->SetValue(2, true, false, false, 0, 0);
    EXPECT_EQ(stepper->GetFrameIndex(), 2);
    EXPECT_EQ(f.PixelAt(15, 15), TileColour(2, 0));
    stepper->SetMomentary(true);
    EXPECT_TRUE(stepper->IsMomentary());
}

}  // namespace
