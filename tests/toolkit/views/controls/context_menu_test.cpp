// Context menus over an owner view in a root on a scripted menu host:
// which clicks open the menu and whether the owner still sees them, the
// messages of unbound menus (filled afresh by the item string or by a
// listener) and of bound ones (the choice becomes the value), hot areas,
// the synthetic release after the menu, and a menu that goes away.

#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/context_menu_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/menu_chooser_host.h"
#include "tests/toolkit/views/core/view_spy.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

// "id:sub:value:second" for every message.
struct MessageSpy : GListener {
    Strings log;
    std::function<void(GChangeMessage&)> onMessage;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()) + ":" + std::to_string(m.GetSecondValue()));
        if (onMessage) onMessage(m);
    }
};

std::string FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

appkit::MouseEvent Mouse(double x, double y, appkit::MouseButton button, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = button;
    event.modifiers = keys;
    return event;
}

constexpr long kMenuId = 40;

// An owner view at (20, 10) - (120, 60) in a 200 x 100 root, its context
// menu covering it.
struct ContextFixture {
    CMenuChooserHost host;
    CRecordingRoot root{200, 100};
    Strings ownerLog;
    CLoggingView* owner = new CLoggingView(&root, 2, {20, 10, 120, 60}, &ownerLog, "owner");
    GContextMenu* menu;
    MessageSpy spy;

    explicit ContextFixture(bool openOnAnyButton = false, bool passClickOn = false)
        : menu(new GContextMenu(owner, kMenuId, true, openOnAnyButton, passClickOn)) {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        menu->AddListener(&spy);
        menu->SetItemString("Cut|Copy|-|Paste");
    }
    // A press and its release at a root point.
    void Click(double x, double y, appkit::MouseButton button, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(x, y, button, keys)));
        root.OnHostMouseUp(GMouseUpEvent(Mouse(x, y, button, keys)));
    }
    bool OwnerSawPress() const {
        return std::find(ownerLog.begin(), ownerLog.end(), "owner:MouseDown") != ownerLog.end();
    }
};

struct ClickCase {
    const char* name;
    appkit::MouseButton button;
    bool control;
    bool openOnAnyButton;
    bool passClickOn;
    double x;
    bool opens;
    bool ownerSeesPress;
};

TEST(ContextMenuClick, ContextClicksInHotAreasOpenTheMenu) {
    using B = appkit::MouseButton;
    const ClickCase cases[] = {
        {"right", B::right, false, false, false, 50, true, false},
        {"left", B::left, false, false, false, 50, false, true},
        {"left with control", B::left, true, false, false, 50, true, false},
        {"left, any button", B::left, false, true, false, 50, true, false},
        {"right, click passed on", B::right, false, false, true, 50, true, true},
        {"right outside the owner", B::right, false, false, false, 150, false, false},
    };
    for (const ClickCase& c : cases) {
        ContextFixture f(c.openOnAnyButton, c.passClickOn);
        appkit::Modifiers keys;
        keys.control = c.control;
        f.Click(c.x, 30, c.button, keys);
        EXPECT_EQ(f.host.popUps.size(), c.opens ? 1u : 0u) << c.name;
        EXPECT_EQ(f.OwnerSawPress(), c.ownerSeesPress) << c.name;
    }
}

TEST(ContextMenuUnbound, TheItemStringFillsTheMenuAndTheChoiceIsReported) {
    ContextFixture f;
    f.host.choices = {3};
    f.Click(50, 30, appkit::MouseButton::right);
    ASSERT_EQ(f.host.popUps.size(), 1u);
    const auto& lines = f.host.popUps[0].items;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Cut");
    EXPECT_TRUE(lines[2].separator);
    EXPECT_EQ(lines[3].command, 3);
    // At the event's place, on the screen: the host puts the view at
    // (10, 20) in its window and the window at (100, 50).
    EXPECT_EQ(f.host.popUps[0].screenPoint.x, 50 + 10 + 100);
    EXPECT_EQ(f.host.popUps[0].screenPoint.y, 30 + 20 + 50);
    const std::string id = std::to_string(kMenuId);
    EXPECT_EQ(f.spy.log, (Strings{id + ":1:-1:" + FloatBits(-1.0f), id + ":1:-1:0", id + ":2:3:0"}));
    EXPECT_EQ(f.menu->GetLastCommand(), 3);

    // The next opening starts from an empty menu again and marks the last choice.
    f.spy.log.clear();
    f.Click(50, 30, appkit::MouseButton::right);
    ASSERT_EQ(f.host.popUps.size(), 2u);
    EXPECT_EQ(f.host.popUps[1].items.size(), 4u);
    EXPECT_TRUE(f.host.popUps[1].items[3].checked);
    EXPECT_EQ(f.spy.log, (Strings{id + ":1:3:" + FloatBits(3.0f), id + ":1:3:0"}));
}

TEST(ContextMenuUnbound, AListenerFillsTheMenuWhenItOpens) {
    ContextFixture f;
    f.menu->SetItemString("");
    f.spy.onMessage = [&f](GChangeMessage& m) {
        if (m.GetValueId() == GContextMenu::kOpeningMessage && m.GetSecondValue() == 0)
            f.menu->AddItem("Sort:By name", nullptr, 7, GMenu::kItemEnabled);
    };
    f.host.choices = {7};
    f.Click(50, 30, appkit::MouseButton::right);
    ASSERT_EQ(f.host.popUps.size(), 1u);
    ASSERT_EQ(f.host.popUps[0].items.size(), 1u);
    EXPECT_TRUE(f.host.popUps[0].items[0].subMenu);
    EXPECT_EQ(f.spy.log.back(), std::to_string(kMenuId) + ":2:7:0");
}

TEST(ContextMenuBound, TheChoiceBecomesTheValueInOneEdit) {
    ContextFixture f;
    GRP<GValue> value = GValue::Create("Mode", "", 0, 0, 3, 4);
    value->SetParameterId(12);
    value->SetValue(1);
    f.menu->SetValueObject(value, 0);
    f.menu->RemoveItems(0, -1);
    f.menu->AddItems("A|B|C|D");
    f.menu->SetItemString("");
    f.spy.log.clear();

    f.host.choices = {2};
    f.Click(50, 30, appkit::MouseButton::right);
    ASSERT_EQ(f.host.popUps.size(), 1u);
    // The value is the current choice: its line is under the pointer.
    EXPECT_EQ(f.host.popUps[0].itemUnderPointer, 1);
    EXPECT_TRUE(f.host.popUps[0].items[0].checked);  // "A" carries command 1
    EXPECT_EQ(f.menu->GetValue(0), 2);
    const std::string id = std::to_string(kMenuId);
    const std::string two = id + ":0:2:" + FloatBits(2.0f);
    const std::string opening = id + ":1:-1:" + FloatBits(-1.0f);
    EXPECT_EQ(f.spy.log, (Strings{opening, "-12:" + id + ":0:0", two, two, "-13:" + id + ":0:0"}));
}

TEST(ContextMenuAreas, AreasAreKeptOnceAndLimitTheClicks) {
    ContextFixture f;
    const GView::Rect corner{0, 0, 10, 10};
    EXPECT_TRUE(f.menu->RemoveAllHotAreas());
    EXPECT_FALSE(f.menu->RemoveAllHotAreas());
    EXPECT_TRUE(f.menu->AddHotArea(corner));
    EXPECT_FALSE(f.menu->AddHotArea(corner));
    // Owner coordinates, right and bottom edges outside.
    f.Click(20 + 10, 10 + 5, appkit::MouseButton::right);
    EXPECT_EQ(f.host.popUps.size(), 0u);
    f.Click(20 + 9.9, 10 + 9.9, appkit::MouseButton::right);
    EXPECT_EQ(f.host.popUps.size(), 1u);
    EXPECT_TRUE(f.menu->RemoveHotArea(corner));
    EXPECT_FALSE(f.menu->RemoveHotArea(corner));
}

TEST(ContextMenuOpening, TheHostIsAskedToEndThePressAndTheReleaseClosesTheOpening) {
    ContextFixture f;
    f.root.OnHostMouseDown(GMouseDownEvent(Mouse(50, 30, appkit::MouseButton::right)));
    EXPECT_EQ(f.menu->GetOpenState(), 2);
    f.root.RunUpdate();
    ASSERT_EQ(f.host.mouseUps.size(), 1u);
    EXPECT_EQ(f.host.mouseUps[0].first, appkit::HostButton::right);
    EXPECT_EQ(f.host.mouseUps[0].second.x, 50);
    EXPECT_EQ(f.host.mouseUps[0].second.y, 30);
    f.root.OnHostMouseUp(GMouseUpEvent(Mouse(50, 30, appkit::MouseButton::right)));
    EXPECT_EQ(f.menu->GetOpenState(), 0);
}

TEST(ContextMenuLifetime, AMenuThatGoesLeavesItsOwnerAndTheOwnerHandlesClicksAgain) {
    ContextFixture f;
    EXPECT_TRUE(f.owner->Contains(f.menu));
    EXPECT_TRUE(static_cast<GAttachment*>(f.menu)->Query()) << "the owner's search finds it";
    EXPECT_EQ(f.owner->AsPopUpMenu(), nullptr);
    EXPECT_EQ(f.menu->AsPopUpMenu(), static_cast<GMenu*>(f.menu));
    GAttachment* attachment = f.menu;
    delete f.menu;
    EXPECT_FALSE(f.owner->Contains(attachment));
    f.Click(50, 30, appkit::MouseButton::right);
    EXPECT_TRUE(f.OwnerSawPress());
    EXPECT_TRUE(f.host.popUps.empty());
}

}  // namespace

namespace {

TEST(ContextMenuRouting, AContextClickOnAViewInsideTheOwnerOpensTheOwnersMenu) {
    CMenuChooserHost host;
    CRecordingRoot root{200, 100};
    Strings log;
    auto* owner = new CLoggingView(&root, 2, {20, 10, 120, 60}, &log, "owner");
    // At (50, 30) - (80, 50) in the root: placed inside the owner's content.
    new CLoggingView(owner, 3, {30, 20, 60, 40}, &log, "inner");
    auto* menu = new GContextMenu(owner, kMenuId, true, false, false);
    menu->SetItemString("One|Two");
    root.AttachToHost(&host);
    root.Open(true, true, true);
    root.SetWindowActive(true);
    host.choices = {1};
    const auto pressed = [&log](const std::string& view) {
        return std::count(log.begin(), log.end(), view + ":MouseDown");
    };
    root.OnHostMouseDown(GMouseDownEvent(Mouse(60, 40, appkit::MouseButton::right)));
    root.OnHostMouseUp(GMouseUpEvent(Mouse(60, 40, appkit::MouseButton::right)));
    EXPECT_EQ(host.popUps.size(), 1u);
    EXPECT_EQ(menu->GetLastCommand(), 1);
    EXPECT_EQ(pressed("inner"), 0);
    // A plain click still reaches the inner view.
    root.OnHostMouseDown(GMouseDownEvent(Mouse(60, 40, appkit::MouseButton::left)));
    root.OnHostMouseUp(GMouseUpEvent(Mouse(60, 40, appkit::MouseButton::left)));
    EXPECT_EQ(pressed("inner"), 1);
    EXPECT_EQ(host.popUps.size(), 1u);
}

TEST(ContextMenuRouting, TheRootMayCarryAContextMenu) {
    CMenuChooserHost host;
    CRecordingRoot root{200, 100};
    auto* menu = new GContextMenu(&root, kMenuId, true, false, false);
    menu->SetItemString("One|Two");
    root.AttachToHost(&host);
    root.Open(true, true, true);
    root.SetWindowActive(true);
    host.choices = {2};
    root.OnHostMouseDown(GMouseDownEvent(Mouse(150, 80, appkit::MouseButton::right)));
    ASSERT_EQ(host.popUps.size(), 1u);
    EXPECT_EQ(menu->GetLastCommand(), 2);
    root.RunUpdate();
    EXPECT_EQ(host.mouseUps.size(), 1u);
}

// Found through any view above it by its menu id, the owner's own menus
// first; filled through the view; an unknown id finds nothing.
TEST(ContextMenuSearch, AViewFindsAndFillsItsSubtreesMenusById) {
    ContextFixture f;
    auto* inner = new CLoggingView(f.owner, 3, {5, 5, 20, 20}, nullptr, "inner");
    auto* innerMenu = new GContextMenu(inner, 77, true, false, false);
    EXPECT_EQ(GFindContextMenu(f.root, kMenuId), f.menu);
    EXPECT_EQ(GFindContextMenu(*f.owner, 77), innerMenu);
    EXPECT_EQ(GFindContextMenu(*inner, kMenuId), nullptr) << "only the view and what lies below it";
    EXPECT_EQ(GFindContextMenu(f.root, 78), nullptr);

    EXPECT_TRUE(GAddContextMenuItem(f.root, 77, "Sub:Line", nullptr, 5, GMenu::kItemEnabled));
    EXPECT_TRUE(GAddContextMenuEntry(f.root, 77, std::make_unique<GMenuTextEntry>("Last", nullptr, 6)));
    EXPECT_TRUE(GInsertContextMenuItem(f.root, 77, std::make_unique<GMenuTextEntry>("First", nullptr, 4), 0));
    ASSERT_EQ(innerMenu->CountItems(), 2u);
    EXPECT_STREQ(innerMenu->GetItemText(0), "First");
    EXPECT_STREQ(innerMenu->GetItemText(1), "Last");
    EXPECT_TRUE(GSetContextMenuItems(f.root, kMenuId, "One|Two"));
    EXPECT_EQ(f.menu->GetItemString(), "One|Two");
    for (bool answer : {GAddContextMenuItem(f.root, 78, "X", nullptr, 1, 0), GSetContextMenuItems(f.root, 78, "X"),
                        GAddContextMenuEntry(f.root, 78, std::make_unique<GMenuTextEntry>("X", nullptr, 1))})
        EXPECT_FALSE(answer);
}

}  // namespace
