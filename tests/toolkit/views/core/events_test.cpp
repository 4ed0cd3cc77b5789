#include <gtest/gtest.h>

#include "toolkit/views/core/events.h"

namespace {

namespace appkit = platform::appkit;

appkit::MouseEvent Mouse(double x, double y, appkit::MouseButton button = appkit::MouseButton::left) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = button;
    return event;
}

TEST(Modifier, KeysMapOntoTheToolkitBits) {
    struct Case {
        bool shift, control, option, command;
        int bits;
    };
    const Case cases[] = {
        {false, false, false, false, 0}, {true, false, false, false, 1}, {false, true, false, false, 2},
        {false, false, true, false, 4},  {false, false, false, true, 8},  {true, false, false, true, 9},
        {true, true, true, true, 15},
    };
    for (const Case& c : cases) {
        appkit::Modifiers keys;
        keys.shift = c.shift;
        keys.control = c.control;
        keys.option = c.option;
        keys.command = c.command;
        GModifier modifier(keys);
        EXPECT_EQ(modifier.GetBits(), c.bits);
        // Setting again starts from nothing.
        modifier.SetFromKeys(appkit::Modifiers{});
        EXPECT_EQ(modifier.GetBits(), 0);
    }
}

TEST(MouseEvents, PositionsAreTruncatedTowardZero) {
    struct Case {
        double x, y;
        long expectedX, expectedY;
    };
    const Case cases[] = {
        {10.7, -3.2, 10, -3}, {-0.5, 0.99, 0, 0}, {-7.9, 7.9, -7, 7}, {3.0, -3.0, 3, -3},
    };
    for (const Case& c : cases) {
        GMouseDownEvent event(Mouse(c.x, c.y));
        EXPECT_EQ(event.GetPosition(), GGeoPoint<long>(c.expectedX, c.expectedY)) << c.x << "," << c.y;
    }
    GMouseDownEvent unset;
    EXPECT_EQ(unset.GetPosition(), GGeoPoint<long>(-1, -1));
    EXPECT_EQ(unset.GetButton(), kButtonNone);
}

TEST(MouseEvents, ButtonsAreNumberedLeftOtherRight) {
    EXPECT_EQ(GMouseDownEvent(Mouse(0, 0, appkit::MouseButton::left)).GetButton(), 0);
    EXPECT_EQ(GMouseDownEvent(Mouse(0, 0, appkit::MouseButton::other)).GetButton(), 1);
    EXPECT_EQ(GMouseDownEvent(Mouse(0, 0, appkit::MouseButton::right)).GetButton(), 2);
    EXPECT_EQ(GMouseUpEvent(Mouse(0, 0, appkit::MouseButton::right)).GetButton(), 2);
}

TEST(MouseEvents, ClickCountKeysAndDeltasComeAlong) {
    appkit::MouseEvent raw = Mouse(4, 5);
    raw.clickCount = 2;
    raw.modifiers.shift = true;
    raw.modifiers.command = true;
    GMouseDragEvent drag(raw, {3, -2});
    EXPECT_EQ(drag.GetClickCount(), 2);
    EXPECT_TRUE(drag.IsShiftDown());
    EXPECT_TRUE(drag.IsCommandDown());
    EXPECT_FALSE(drag.IsOptionDown());
    EXPECT_FALSE(drag.IsControlDown());
    EXPECT_EQ(drag.GetDeltaX(), 3);
    EXPECT_EQ(drag.GetDeltaY(), -2);
    EXPECT_FALSE(drag.IsLongClick());

    appkit::WheelEvent wheel;
    wheel.location = {1.5, 2.5};
    wheel.deltaX = -2.7;
    wheel.deltaY = 3.9;
    GMouseWheelEvent turned(wheel);
    EXPECT_EQ(turned.GetDeltaX(), -2);
    EXPECT_EQ(turned.GetDeltaY(), 3);
    EXPECT_EQ(turned.GetPosition(), GGeoPoint<long>(1, 2));
}

TEST(MouseEvents, SetPositionSaysWhetherItMoved) {
    GMouseUpEvent event(Mouse(5, 5));
    EXPECT_FALSE(event.SetPosition({5, 5}));
    EXPECT_TRUE(event.SetPosition({6, 5}));
    EXPECT_EQ(event.OffsetPosition({-10, 2}), GGeoPoint<long>(-4, 7));
}

TEST(KeyEvents, KeysKeepTheirOneByteFormOr255) {
    struct Case {
        appkit::Key key;
        const char* characters;
        unsigned expected;
    };
    const Case cases[] = {
        {appkit::Key::character, "+", 0x2B},
        {appkit::Key::character, "-", 0x2D},
        {appkit::Key::character, "a", 'a'},
        {appkit::Key::character, "\xC3\xA9", 255},  // é has no one-byte form here
        {appkit::Key::character, "", 255},
        {appkit::Key::character, "ab", 255},
        {appkit::Key::space, " ", ' '},
        {appkit::Key::returnKey, "", '\r'},
        {appkit::Key::escape, "", 0x1B},
        {appkit::Key::upArrow, "", 255},
        {appkit::Key::function, "", 255},
    };
    for (const Case& c : cases) {
        appkit::KeyEvent raw;
        raw.key = c.key;
        raw.characters = c.characters;
        EXPECT_EQ(GKeyDownEvent(raw).GetKey(), c.expected) << c.characters;
        EXPECT_EQ(GKeyUpEvent(raw).GetKey(), c.expected) << c.characters;
    }
    EXPECT_EQ(GKeyDownEvent().GetKey(), 255);
}

TEST(KeyRepeat, TicksAreSixtiethsOfASecondCappedAt128) {
    struct Case {
        long ticks, milliseconds;
    };
    // min(ticks, 128) x 1000 / 60, whole milliseconds rounded down.
    const Case cases[] = {{0, 0}, {1, 16}, {2, 33}, {6, 100}, {30, 500}, {127, 2116}, {128, 2133}, {500, 2133}};
    for (const Case& c : cases) EXPECT_EQ(GKeyRepeatTicksToMilliseconds(c.ticks), c.milliseconds) << c.ticks;
    EXPECT_EQ(GetKeyRepeatDelay(), 500) << "half a second before the first repeat";
    EXPECT_GT(GetKeyRepeatInterval(), 0);
}

}  // namespace
