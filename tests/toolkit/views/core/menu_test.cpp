// Menus: item strings and paths to lines and sub-menus, removals, the count
// of choices, and the tree a pop-up hands the host, field by field, with
// the choice the host answers leading back to its entry.

#include "toolkit/views/core/menu.h"
#include "toolkit/views/core/menu_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/menu_chooser_host.h"
#include "tests/toolkit/views/core/view_spy.h"

namespace {

using Strings = std::vector<std::string>;
using platform::appkit::HostMenuItem;

// One word a line: "-" a separator (with its command when it has one),
// "text=command" a text line, "text>[...]" a sub-menu line with its lines.
std::string Describe(const GMenu& menu) {
    std::string out;
    for (unsigned long i = 0; i < menu.CountItems(); ++i) {
        const GMenuEntry* entry = menu.GetItem(i);
        if (!out.empty()) out += " ";
        if (const GMenu* sub = GMenu::SubMenuOf(entry)) {
            out += std::string(entry->GetText() ? entry->GetText() : "") + ">[" + Describe(*sub) + "]";
        } else if (dynamic_cast<const GMenuSeparator*>(entry)) {
            out += entry->GetTag() == -1 ? "-" : "-" + std::to_string(entry->GetTag());
        } else {
            out += std::string(entry->GetText() ? entry->GetText() : "(null)") + "=" + std::to_string(entry->GetTag());
        }
    }
    return out;
}

struct ItemStringCase {
    const char* itemString;
    const char* lines;
};

TEST(MenuItemString, PiecesBecomeNumberedLinesAndSeparators) {
    const ItemStringCase cases[] = {
        {"Off|-|Low|High", "Off=1 - Low=2 High=3"},
        {"", ""},
        {"|||", ""},
        {"a||b|", "a=1 b=2"},
        // Paths mean nothing here: the colon stays in the text.
        {"Filter:Low|--", "Filter:Low=1 --=2"},
    };
    for (const ItemStringCase& c : cases) {
        GMenu menu;
        EXPECT_TRUE(menu.AddItems(c.itemString)) << c.itemString;
        EXPECT_EQ(Describe(menu), c.lines) << c.itemString;
        for (unsigned long i = 0; i < menu.CountItems(); ++i) EXPECT_TRUE(menu.GetItem(i)->IsEnabled());
    }
    GMenu menu;
    EXPECT_FALSE(menu.AddItems(nullptr));
    EXPECT_EQ(menu.CountItems(), 0u);
}

struct AddItemCase {
    const char* path;
    const char* keyText;
    long command;
    unsigned long options;
    const char* lines;
    uint32_t flags;  // GMenuEntry flags of the line made
};

TEST(MenuAddItem, NamesKeyTextsAndOptionBits) {
    constexpr uint32_t kArrow = GMenuEntry::kSubMenuArrow;
    const AddItemCase cases[] = {
        {"", nullptr, 7, GMenu::kItemEnabled, "=7", GMenuEntry::kEnabled | kArrow},
        {"-", nullptr, 7, 0, "-7", kArrow},
        {"--", nullptr, 7, GMenu::kItemEnabled, "-=7", GMenuEntry::kEnabled | kArrow},
        {"Low", "L", 2, 0, "Low=2", kArrow},
        {"Low", "L", 2, 0xF, "Low=2",
         GMenuEntry::kFramed | GMenuEntry::kChecked | GMenuEntry::kEnabled | GMenuEntry::kHighlighted | kArrow},
        {"Low", nullptr, 2, GMenu::kItemChecked | GMenu::kItemEmphasised, "Low=2",
         GMenuEntry::kChecked | GMenuEntry::kHighlighted | kArrow},
    };
    for (const AddItemCase& c : cases) {
        GMenu menu;
        ASSERT_TRUE(menu.AddItem(c.path, c.keyText, c.command, c.options)) << c.path;
        // The empty name is shown as one space.
        const std::string expected = std::string(c.path).empty() ? std::string(" ") + c.lines : c.lines;
        EXPECT_EQ(Describe(menu), expected) << c.path;
        EXPECT_EQ(menu.GetItem(0)->GetFlags(), c.flags) << c.path << " " << c.options;
        const char* key = menu.GetItem(0)->GetKeyEquivalent();
        EXPECT_STREQ(key, c.keyText && std::string(c.path) != "-" ? c.keyText : nullptr) << c.path;
    }
}

TEST(MenuPaths, NamesBeforeAColonMakeOrReuseSubMenus) {
    GMenu menu;
    ASSERT_TRUE(menu.AddItem("Filter:Low", nullptr, 3, GMenu::kItemEnabled));
    ASSERT_TRUE(menu.AddItem("Filter:High", nullptr, 4, GMenu::kItemEnabled));
    ASSERT_TRUE(menu.AddItem("Bypass", nullptr, 5, GMenu::kItemEnabled));
    ASSERT_TRUE(menu.AddItem("A:B:C", nullptr, 6, GMenu::kItemEnabled));
    ASSERT_TRUE(menu.AddItem("A:B:D", nullptr, 7, GMenu::kItemEnabled));
    EXPECT_EQ(Describe(menu), "Filter>[Low=3 High=4] Bypass=5 A>[B>[C=6 D=7]]");

    const GMenuEntry* filter = menu.GetItem(0);
    EXPECT_EQ(filter->GetTag(), -1);
    EXPECT_TRUE(filter->IsEnabled());
    EXPECT_EQ(GMenu::SubMenuOf(filter)->GetTitle(), "Filter");

    // Found through the sub-menus, never as a sub-menu line itself.
    EXPECT_STREQ(menu.FindItemByCommand(7)->GetText(), "D");
    EXPECT_STREQ(menu.FindItemByCommand(5)->GetText(), "Bypass");
    EXPECT_EQ(menu.FindItemByCommand(-1), nullptr);
    EXPECT_EQ(menu.FindItemByText("Low"), nullptr);  // not searched in sub-menus
    EXPECT_EQ(menu.FindItemByText(nullptr), nullptr);

    // Paths from plug-ins may be deep: past the limit the colons stay.
    std::string deep;
    for (int i = 0; i < GMenu::kMaxPathDepth + 3; ++i) deep += "s" + std::to_string(i) + ":";
    deep += "leaf";
    GMenu nested;
    ASSERT_TRUE(nested.AddItem(deep.c_str(), nullptr, 9, GMenu::kItemEnabled));
    const GMenu* level = &nested;
    for (int i = 0; i < GMenu::kMaxPathDepth; ++i) {
        ASSERT_EQ(level->CountItems(), 1u);
        level = GMenu::SubMenuOf(level->GetItem(0));
        ASSERT_NE(level, nullptr) << i;
    }
    std::string rest;
    for (int i = GMenu::kMaxPathDepth; i < GMenu::kMaxPathDepth + 3; ++i) rest += "s" + std::to_string(i) + ":";
    rest += "leaf";
    EXPECT_EQ(Describe(*level), rest + "=9");
    EXPECT_EQ(nested.FindItemByCommand(9), level->GetItem(0));

    // A text line of the same name leads nowhere: a new sub-menu is made.
    GMenu plain;
    plain.AddItem("Mode", nullptr, 1, GMenu::kItemEnabled);
    plain.AddItem("Mode:Fast", nullptr, 2, GMenu::kItemEnabled);
    EXPECT_EQ(Describe(plain), "Mode=1 Mode>[Fast=2]");
}

// Counts the sub-menus alive, so that the test sees them go with their lines.
class CountedMenu : public GMenu {
public:
    static inline int alive = 0;
    CountedMenu() { ++alive; }
    ~CountedMenu() override { --alive; }

protected:
    std::unique_ptr<GMenu> CreateSubMenu() override { return std::make_unique<CountedMenu>(); }
};

TEST(MenuPaths, TheMenuOwnsTheSubMenusItMadeButNotOnesItWasGiven) {
    {
        CountedMenu menu;
        menu.AddItem("A:x", nullptr, 1, GMenu::kItemEnabled);
        menu.AddItem("B:C:y", nullptr, 2, GMenu::kItemEnabled);
        EXPECT_EQ(CountedMenu::alive, 4);
        ASSERT_TRUE(menu.RemoveItemAt(0));
        EXPECT_EQ(CountedMenu::alive, 3);
        // Replacing a line drops the sub-menu it led to.
        ASSERT_TRUE(menu.InsertItem(std::make_unique<GMenuTextEntry>("z", nullptr, 9), 0));
        EXPECT_EQ(CountedMenu::alive, 1);
        menu.AddItem("D:w", nullptr, 3, GMenu::kItemEnabled);
        EXPECT_EQ(CountedMenu::alive, 2);
    }
    EXPECT_EQ(CountedMenu::alive, 0);

    CountedMenu given;
    {
        GMenu menu;
        ASSERT_TRUE(menu.AppendSubMenu(&given, false));
        EXPECT_FALSE(menu.GetItem(0)->IsEnabled());
        EXPECT_EQ(GMenu::SubMenuOf(menu.GetItem(0)), &given);
        // No menu may lead back to itself.
        EXPECT_FALSE(menu.AppendSubMenu(&menu, true));
        EXPECT_FALSE(given.AppendSubMenu(&menu, true));
        EXPECT_EQ(given.CountItems(), 0u);
    }
    EXPECT_EQ(CountedMenu::alive, 1);
}

TEST(MenuRemoval, RemovalsAtAnIndexMoveOnAfterEachFailure) {
    GMenu menu;
    menu.AddItems("a|b|c|d|e");
    // Three removals at index 2, then seven failures at indices 2 to 8.
    EXPECT_FALSE(menu.RemoveItems(2, 10));
    EXPECT_EQ(Describe(menu), "a=1 b=2");

    menu.AddItems("x|y");
    EXPECT_TRUE(menu.RemoveItems(1, 2));
    EXPECT_EQ(Describe(menu), "a=1 y=2");
    EXPECT_FALSE(menu.RemoveItems(0, 0));
    EXPECT_TRUE(menu.RemoveItems(0, -1));
    EXPECT_EQ(menu.CountItems(), 0u);
    EXPECT_FALSE(menu.RemoveItemAt(0));

    GMenuTextEntry stranger("s", nullptr, 1);
    menu.AddItems("a");
    EXPECT_FALSE(menu.RemoveItem(&stranger));
    EXPECT_FALSE(menu.RemoveItem(nullptr));
    EXPECT_FALSE(menu.InsertItem(std::make_unique<GMenuTextEntry>("far", nullptr, 2), 5));
    EXPECT_FALSE(menu.InsertItem(nullptr, 0));
    EXPECT_EQ(Describe(menu), "a=1");
}

TEST(MenuChoices, TextLinesAndSubMenuLinesAreCountedInDisplayOrder) {
    GMenu steps;
    steps.AddItems("Off|-|Low|High");
    EXPECT_EQ(steps.CountChoices(0), 2);  // Off 0, Low 1, High 2
    EXPECT_EQ(steps.CountChoices(5), 7);

    // a 0, then the sub-menu's x 1 and y 2 where its line stands, b 3.
    GMenu nested;
    nested.AddItem("a", nullptr, 0, GMenu::kItemEnabled);
    nested.AddItem("S:x", nullptr, 1, GMenu::kItemEnabled);
    nested.AddItem("S:y", nullptr, 2, GMenu::kItemEnabled);
    nested.AddItem("b", nullptr, 3, GMenu::kItemEnabled);
    EXPECT_EQ(nested.CountChoices(0), 3);
    EXPECT_EQ(GMenu().CountChoices(0), -1);
}

// A 200 x 100 root on the chooser host, which places the view at (10, 20)
// in its window and the window's content at (100, 50) on the screen.
struct PopUpFixture {
    CMenuChooserHost host;
    CRecordingRoot root{200, 100};
    GView* view = new GView(&root, 3, {20, 30, 120, 60});
    GMenu menu;
    PopUpFixture() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        menu.AddItem("Off", "off", 0, GMenu::kItemEnabled);
        menu.AddItem("-", nullptr, -1, 0);
        menu.AddItem("Low", nullptr, 1, GMenu::kItemEnabled | GMenu::kItemChecked);
        menu.AddItem("Mid", nullptr, 2, GMenu::kItemEmphasised);
        menu.AddItem("Filter:High", nullptr, 3, GMenu::kItemEnabled);
    }
};

void ExpectLine(const HostMenuItem& line, const std::string& text, const std::string& key, long command,
                bool enabled, bool checked, bool lozenge, bool italic) {
    EXPECT_EQ(line.text, text);
    EXPECT_EQ(line.keyText, key) << text;
    EXPECT_EQ(line.command, command) << text;
    EXPECT_EQ(line.enabled, enabled) << text;
    EXPECT_EQ(line.checked, checked) << text;
    EXPECT_EQ(line.lozenge, lozenge) << text;
    EXPECT_EQ(line.italic, italic) << text;
    EXPECT_FALSE(line.separator) << text;
    EXPECT_FALSE(line.subMenu) << text;
}

TEST(MenuPopUp, TheHostGetsTheTreeThePointAndTheLineUnderThePointer) {
    PopUpFixture f;
    f.host.choices.push_back(3);
    const GMenuEntry* chosen = f.menu.PopUpAt(f.view, {30, 40}, 3);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->GetText(), "High");

    ASSERT_EQ(f.host.popUps.size(), 1u);
    const CMenuChooserHost::PopUp& popUp = f.host.popUps[0];
    EXPECT_EQ(popUp.screenPoint.x, 30 + 10 + 100);
    EXPECT_EQ(popUp.screenPoint.y, 40 + 20 + 50);
    EXPECT_EQ(popUp.itemUnderPointer, 3);
    const std::vector<HostMenuItem>& lines = popUp.items;
    ASSERT_EQ(lines.size(), 5u);
    ExpectLine(lines[0], "Off", "off", 0, true, false, false, false);
    EXPECT_TRUE(lines[1].separator);
    EXPECT_FALSE(lines[1].enabled);
    ExpectLine(lines[2], "Low", "", 1, true, false, true, false);
    ExpectLine(lines[3], "Mid", "", 2, false, false, false, true);
    EXPECT_TRUE(lines[4].subMenu);
    EXPECT_EQ(lines[4].text, "Filter");
    EXPECT_TRUE(lines[4].enabled);
    ASSERT_EQ(lines[4].items.size(), 1u);
    // The current command's line carries the check mark, also in a sub-menu.
    ExpectLine(lines[4].items[0], "High", "", 3, true, true, false, false);
}

// A plain menu shows nothing through PopUp; a holder shows itself, the
// current line under the pointer, and answers the chosen line.
TEST(MenuPopUp, AHolderShowsItselfAPlainMenuDoesNot) {
    PopUpFixture f;
    f.host.choices = {2, 2};
    GMenu& plain = f.menu;
    EXPECT_EQ(plain.PopUp(f.view, {30, 40}, 1), nullptr);
    EXPECT_TRUE(f.host.popUps.empty());

    GMenuHolder holder;
    holder.AddItem("Off", nullptr, 0, GMenu::kItemEnabled);
    holder.AddItem("Low", nullptr, 1, GMenu::kItemEnabled);
    holder.AddItem("Mid", nullptr, 2, GMenu::kItemEnabled);
    GMenu& shown = holder;
    const GMenuEntry* chosen = shown.PopUp(f.view, {30, 40}, 1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->GetText(), "Mid");
    ASSERT_EQ(f.host.popUps.size(), 1u);
    EXPECT_EQ(f.host.popUps[0].itemUnderPointer, 1);
    EXPECT_TRUE(f.host.popUps[0].items[1].checked);
}

TEST(MenuPopUp, CurrentChoiceNoChoiceAndUnknownCommands) {
    PopUpFixture f;
    f.host.choices = {0, std::nullopt, 42};
    EXPECT_STREQ(f.menu.PopUpAt(f.view, {0, 0}, 0)->GetText(), "Off");
    EXPECT_TRUE(f.host.popUps[0].items[0].checked);
    // A checked line keeps its lozenge when it is the current choice.
    EXPECT_EQ(f.menu.PopUpAt(f.view, {0, 0}, 1), nullptr);
    EXPECT_TRUE(f.host.popUps[1].items[2].lozenge);
    EXPECT_FALSE(f.host.popUps[1].items[2].checked);
    // Without a current choice: nothing checked, the first line under the pointer.
    EXPECT_EQ(f.menu.PopUpAt(f.view, {0, 0}, -1), nullptr);
    EXPECT_EQ(f.host.popUps[2].itemUnderPointer, 0);
    for (const HostMenuItem& line : f.host.popUps[2].items) EXPECT_FALSE(line.checked) << line.text;

    // The root itself may pop up a menu; a view outside any tree cannot.
    f.host.choices = {2};
    EXPECT_STREQ(f.menu.PopUpAt(&f.root, {0, 0}, 2)->GetText(), "Mid");
    auto* loose = new GView(nullptr, 9, {0, 0, 10, 10});
    EXPECT_EQ(f.menu.PopUpAt(loose, {0, 0}, 0), nullptr);
    loose->Release();
    EXPECT_EQ(f.menu.PopUpAt(nullptr, {0, 0}, 0), nullptr);
    EXPECT_EQ(f.host.popUps.size(), 4u);
}

TEST(MenuPopUp, ARootWithoutHostOffersNoChoice) {
    CRecordingRoot root;
    GMenu menu;
    menu.AddItems("a|b");
    EXPECT_EQ(menu.PopUpAt(&root, {5, 5}, 1), nullptr);
}

}  // namespace
