// The settings menu on real menu objects.

#include <gtest/gtest.h>

#include "platform/appkit/menu.h"
#include "tests/app/window/wave/wave_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::appkit::Menu;
using platform::appkit::MenuItem;

TEST(WaveHandlerMenu, SettingsMenuChecksTheFormatAndSwitchesTrackTime) {
    guitest::application();
    SvDocWaveHandler handler;
    wavetest::FakeWindow window;
    window.setLocalAnswer = true;
    handler.setWindowServices(&window);
    std::unique_ptr<Menu> menu = handler.settingsMenu1();
    ASSERT_EQ(menu->itemCount(), 2u);
    EXPECT_FALSE(menu->autoenablesItems());
    MenuItem* formatItem = menu->itemAt(0);
    EXPECT_EQ(formatItem->title(), "Time Format");
    ASSERT_NE(formatItem->submenu(), nullptr);
    // The current format (5) carries the check mark.
    MenuItem* current = formatItem->submenu()->itemWithTag(55);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->state(), 1);
    MenuItem* other = formatItem->submenu()->itemWithTag(52);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->state(), 0);
    other->perform();
    EXPECT_EQ(handler.timeFormat(), 2);

    MenuItem* modeItem = menu->itemAt(1);
    EXPECT_EQ(modeItem->title(), "CD Track Time");
    EXPECT_EQ(modeItem->state(), 0);
    modeItem->perform();
    EXPECT_EQ(handler.timeMode(), 1);
    EXPECT_EQ(handler.settingsMenu1()->itemAt(1)->state(), 1);
}

}  // namespace
