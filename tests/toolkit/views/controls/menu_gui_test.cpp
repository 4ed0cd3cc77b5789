// Menus of a toolkit editor in a real host view on an off-screen window:
// a right click opens the context menu as a real QMenu, whose lines are
// checked against the toolkit's menu, and choices made on it with real
// mouse and key events come back as the chosen command.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/image_port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/pop_up_menu.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

constexpr const char* kProgram = "toolkit_view_menu_gui_tests";
constexpr GRGB kGrey(255, 90, 90, 90);
constexpr long kMenuId = 40;

constexpr GRGB kTextColour(255, 250, 250, 250);

// Tile (column, row) of a strip has a flat colour of its own.
GRGB TileColour(long column, long row) {
    return GRGB(255, static_cast<uint8_t>(20 + 30 * column), static_cast<uint8_t>(20 + 60 * row), 77);
}

// A multi-image of flat tiles framed by one-pixel lines of the key colour.
GRP<GImage> MakeStrip(long columns, long rows, long tw, long th) {
    GRP<GImage> strip = GImage::CreateBlank(columns * (tw + 1) + 1, rows * (th + 1) + 1, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GMode copy(kModeSrc, 255);
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column)
            for (long y = 0; y < th; ++y)
                for (long x = 0; x < tw; ++x)
                    strip->SetPixel(column * (tw + 1) + 1 + x, row * (th + 1) + 1 + y, TileColour(column, row), copy);
    strip->SetTileGrid(columns, rows, tw, th);
    return strip;
}

QColor ToQColor(const GRGB& colour) { return QColor(colour.r, colour.g, colour.b); }

// Runs `step` from the menu's own loop once a pop-up menu is shown; gives up
// after about five seconds so that a menu that never opens ends the wait.
struct PopupPoll {
    std::function<void(QMenu* menu)> step;
    int triesLeft = 500;
    void operator()() const {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            step(menu);
            return;
        }
        if (triesLeft > 0) QTimer::singleShot(10, PopupPoll{step, triesLeft - 1});
    }
};

void whenMenuShown(std::function<void(QMenu* menu)> step) { QTimer::singleShot(0, PopupPoll{std::move(step)}); }

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Moves the menu's highlight with the Down key until it reaches the line.
bool keyDownTo(QMenu* menu, const QString& text) {
    for (int i = 0; i < 20; ++i) {
        if (menu->activeAction() && menu->activeAction()->text() == text) return true;
        QTest::keyClick(menu, Qt::Key_Down);
    }
    return false;
}

struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

// Fills an unbound context menu when it announces its opening, as an editor
// shell does.
struct Filler : GListener {
    GContextMenu* menu;
    std::function<void(GContextMenu&)> fill;
    Filler(GContextMenu* m, std::function<void(GContextMenu&)> f) : menu(m), fill(std::move(f)) {
        menu->AddListener(this);
    }
    ~Filler() override { menu->RemoveListener(this); }
    void Message(GChangeMessage& m) override {
        if (m.GetValueId() == GContextMenu::kOpeningMessage && m.GetSecondValue() == 0) fill(*menu);
    }
};

class MenuGuiTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        GView::TInfo info;
        info.Set(0, 0, 0, 200, 100, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        owner = new CLoggingView(root.get(), 2, {20, 10, 180, 90}, nullptr, "owner", kGrey);
        menu = new GContextMenu(owner, kMenuId, true, false, false);
        menu->AddListener(&spy);
        root->Open(true, true, true);
        window = std::make_unique<appkit::Window>(appkit::Size{200, 100}, appkit::WindowStyle::titled);
        view = window->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 100}}));
        root->AttachToHost(view);
        window->orderFront();
        widget = appkit::widgetOf(*view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }, 2000));
    }
    void TearDown() override {
        root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
        window.reset();
        root.reset();
    }

    std::unique_ptr<GBaseView> root;
    CLoggingView* owner = nullptr;
    GContextMenu* menu = nullptr;
    MessageSpy spy;
    std::unique_ptr<appkit::Window> window;
    appkit::ToolkitHostView* view = nullptr;
    QWidget* widget = nullptr;
};

TEST_F(MenuGuiTest, TheQMenuShowsEveryKindOfLineAndAClickChoosesOne) {
    // An unbound menu is emptied before each opening; its listener fills it.
    menu->SetItemString("");
    Filler filler(menu, [](GContextMenu& m) {
        m.AddItem("Off", "o", 0, GMenu::kItemEnabled);
        m.AddItem("-", nullptr, -1, 0);
        m.AddItem("Low", nullptr, 1, GMenu::kItemEnabled | GMenu::kItemChecked);
        m.AddItem("Mid", nullptr, 2, GMenu::kItemEmphasised);
        m.AddItem("R&B", nullptr, 3, GMenu::kItemEnabled);
        m.AddItem("Filter:High", nullptr, 4, GMenu::kItemEnabled);
    });
    bool looked = false;
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        const QList<QAction*> actions = shown->actions();
        EXPECT_EQ(actions.size(), 6);
        if (actions.size() == 6) {
            EXPECT_EQ(actions[0]->text(), "Off\to");
            EXPECT_TRUE(actions[1]->isSeparator());
            EXPECT_EQ(actions[2]->text(), "Low");
            EXPECT_FALSE(actions[2]->icon().isNull()) << "the lozenge";
            EXPECT_FALSE(actions[2]->isChecked());
            EXPECT_EQ(actions[3]->text(), "Mid");
            EXPECT_FALSE(actions[3]->isEnabled());
            EXPECT_TRUE(actions[3]->font().italic());
            EXPECT_EQ(actions[4]->text(), "R&&B") << "shown as written, not as a mnemonic";
            EXPECT_EQ(actions[5]->text(), "Filter");
            ASSERT_NE(actions[5]->menu(), nullptr);
            EXPECT_EQ(actions[5]->menu()->actions().value(0)->text(), "High");
        }
        guitest::saveScreenshot(shown, kProgram, "context-menu-open");
        QAction* target = actionNamed(shown, "R&&B");
        if (!target) {
            shown->close();
            return;
        }
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(target).center());
    });
    QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(60, 40));
    ASSERT_TRUE(looked);
    EXPECT_EQ(menu->GetLastCommand(), 3);
    const std::string id = std::to_string(kMenuId);
    EXPECT_EQ(spy.log, (Strings{id + ":1:-1", id + ":1:-1", id + ":2:3"}));
}

TEST_F(MenuGuiTest, KeysChooseInASubMenuAndEscapeChoosesNothing) {
    menu->SetItemString("Off|-|Low|High");
    bool looked = false;
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        if (!keyDownTo(shown, "Low")) {
            ADD_FAILURE() << "no line Low";
            shown->close();
            return;
        }
        QTest::keyClick(shown, Qt::Key_Return);
    });
    QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(60, 40));
    ASSERT_TRUE(looked);
    EXPECT_EQ(menu->GetLastCommand(), 2);
    const std::string id = std::to_string(kMenuId);
    EXPECT_EQ(spy.log.back(), id + ":2:2");

    // The current choice is checked when the menu opens again; Escape
    // closes it without a choice.
    spy.log.clear();
    looked = false;
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        QAction* low = actionNamed(shown, "Low");
        EXPECT_TRUE(low && low->isChecked());
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(60, 40));
    ASSERT_TRUE(looked);
    EXPECT_EQ(menu->GetLastCommand(), 2);
    EXPECT_EQ(spy.log, (Strings{id + ":1:2", id + ":1:2"}));

    // Into a sub-menu with the Right key.
    menu->SetItemString("");
    looked = false;
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        if (!keyDownTo(shown, "Filter")) {
            ADD_FAILURE() << "no line Filter";
            shown->close();
            return;
        }
        QTest::keyClick(shown, Qt::Key_Right);
        const bool subShown = QTest::qWaitFor([&] { return QApplication::activePopupWidget() != shown; }, 2000);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!subShown || !sub || !keyDownTo(sub, "High")) {
            ADD_FAILURE() << "the sub-menu did not open on High";
            shown->close();
            return;
        }
        guitest::saveScreenshot(sub, kProgram, "context-sub-menu-open");
        QTest::keyClick(sub, Qt::Key_Return);
    });
    spy.log.clear();
    Filler filler(menu, [](GContextMenu& m) {
        m.AddItem("Filter:Low", nullptr, 5, GMenu::kItemEnabled);
        m.AddItem("Filter:High", nullptr, 6, GMenu::kItemEnabled);
    });
    QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(60, 40));
    ASSERT_TRUE(looked);
    EXPECT_EQ(menu->GetLastCommand(), 6);
    EXPECT_EQ(spy.log.back(), id + ":2:6");
}

TEST_F(MenuGuiTest, TheHostShowsNoEmptyMenuAndTakesAnyLineIndex) {
    EXPECT_FALSE(view->popUpMenu({}, {300, 300}, 0).has_value());
    appkit::HostMenuItem only;
    only.text = "Only";
    only.command = 17;
    // No line 5: the menu's corner goes to the point.
    bool looked = false;
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        QAction* line = actionNamed(shown, "Only");
        if (!line) {
            ADD_FAILURE() << "no line";
            shown->close();
            return;
        }
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(line).center());
    });
    const std::optional<long> chosen = view->popUpMenu({only}, {300, 300}, 5);
    ASSERT_TRUE(looked);
    EXPECT_EQ(chosen, std::optional<long>(17));
}

// A pop-up with text at (10, 10) - (120, 34) and one drawn by images
// alone at (130, 10) - (170, 34), filled as an editor shell fills them.
class PopUpGuiTest : public guitest::GuiTest {
protected:
    static GView::TInfo Info(long id, long left, long top, long width, long height) {
        GView::TInfo info;
        info.Set(id, left, top, width, height, true, true, false, false, false, false);
        return info;
    }
    void SetUp() override {
        guitest::GuiTest::SetUp();
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts));
        GView::TInfo info;
        info.Set(0, 0, 0, 200, 60, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CLoggingView(root.get(), 1, {0, 0, 200, 60}, nullptr, "bg", kGrey);
        text = new GPopUpMenu(root.get(), Info(6, 10, 10, 110, 24), 8, {0, 0, 110, 24}, {0, 0}, true, false, false);
        for (long step = 0; step < 3; ++step) {
            const std::string name = std::string("Filter:") + (step == 0 ? "Off" : step == 1 ? "Low" : "High");
            text->AddItem(name.c_str(), name.c_str(), step, GMenu::kItemEnabled);
        }
        text->UpdateRangeFromMenu();
        text->SetValueTextAndUnit("Filter:Off", "", 0);
        text->SetImage(0, MakeStrip(7, 1, 110, 24), 0);
        text->SetTextColor(kTextColour, 0, 0);
        text->SetTextStyle(kAlignCentre, 0, 0);
        text->AddListener(&spy);
        image = new GImagePopUpMenu(root.get(), Info(7, 130, 10, 40, 24), 9, {}, {0, 0}, true, false, false);
        image->AddItem("Off", nullptr, 0, GMenu::kItemEnabled);
        image->AddItem("Low", nullptr, 1, GMenu::kItemEnabled);
        image->AddItem("High", nullptr, 2, GMenu::kItemEnabled);
        image->UpdateRangeFromMenu();
        image->SetImage(0, MakeStrip(1, 3, 40, 24), 0);
        image->AddListener(&spy);
        root->Open(true, true, true);
        window = std::make_unique<appkit::Window>(appkit::Size{200, 60}, appkit::WindowStyle::titled);
        // Away from the screen's edges, so that a menu is never pushed back
        // onto the screen from where it was asked to open.
        window->setFrameOrigin({200, 200});
        view = window->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 60}}));
        root->AttachToHost(view);
        window->orderFront();
        widget = appkit::widgetOf(*view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(150, 20) == ToQColor(TileColour(0, 0)); }, 2000));
    }
    void TearDown() override {
        root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
        window.reset();
        root.reset();
        GFont::ShutdownFonts();
    }
    QColor PixelAt(int x, int y) const { return widget->grab().toImage().pixelColor(x, y); }
    // The pixels of the text pop-up's tile with the word written by a port
    // of the control's text style, against those on the screen.
    long TextMismatches(const std::string& word) const {
        GRP<GImage> expected = GImage::CreateBlank(110, 24, kPixelFormatARGB);
        expected->Fill(TileColour(0, 0));
        GImagePort port(expected);
        port.GIText::Assign(text->GetTextInfo(0, 0));
        port.GIFill::SetColor(kTextColour);
        port.DrawText({0, 0, 110, 24}, {0, 0}, word);
        const QImage shown = widget->grab().toImage();
        long mismatches = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 110; ++x) {
                GRGB want;
                expected->GetPixel(x, y, want);
                mismatches += shown.pixelColor(10 + x, 10 + y) != ToQColor(want);
            }
        }
        return mismatches;
    }

    GStartupFonts fonts;
    std::unique_ptr<GBaseView> root;
    GPopUpMenu* text = nullptr;
    GImagePopUpMenu* image = nullptr;
    MessageSpy spy;
    std::unique_ptr<appkit::Window> window;
    appkit::ToolkitHostView* view = nullptr;
    QWidget* widget = nullptr;
};

TEST_F(PopUpGuiTest, KeysOnTheRealMenuChooseInASubMenuAndThePopUpShowsTheLastName) {
    ASSERT_EQ(TextMismatches("Off"), 0) << "the value text Filter:Off is drawn as Off";
    bool looked = false;
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        // The current value's line is checked in the sub-menu, and the key
        // texts, which repeat the paths, are not shown again.
        QAction* filter = actionNamed(shown, "Filter");
        if (!filter || !filter->menu() || !keyDownTo(shown, "Filter")) {
            ADD_FAILURE() << "no sub-menu Filter";
            shown->close();
            return;
        }
        EXPECT_TRUE(actionNamed(filter->menu(), "Off") && actionNamed(filter->menu(), "Off")->isChecked());
        QTest::keyClick(shown, Qt::Key_Right);
        const bool opened = QTest::qWaitFor([&] { return QApplication::activePopupWidget() != shown; }, 2000);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!opened || !sub || !keyDownTo(sub, "Low")) {
            ADD_FAILURE() << "the sub-menu did not open on Low";
            shown->close();
            return;
        }
        guitest::saveScreenshot(sub, kProgram, "pop-up-sub-menu-on-low");
        QTest::keyClick(sub, Qt::Key_Return);
    });
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(looked);
    EXPECT_EQ(text->GetValue(0), 1);
    EXPECT_EQ(text->GetValueText(0), "Filter:Low");
    EXPECT_EQ(spy.log, (Strings{"-14:6:0", "8:0:1", "8:0:1", "-15:6:0"}));
    root->RunUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return TextMismatches("Low") == 0; }, 2000)) << TextMismatches("Low");
    guitest::saveScreenshot(appkit::widgetOf(*window), kProgram, "pop-up-after-choosing-low");
}

TEST_F(PopUpGuiTest, AClickOnTheRealMenuSetsTheValueAndTheImageRowFollows) {
    image->SetValue(1, true, false, false, 0, GControl::kDiscreteEdit);
    image->Invalidate();
    root->RunUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(150, 20) == ToQColor(TileColour(0, 1)); }, 2000));
    bool looked = false;
    const QPoint corner = widget->mapToGlobal(QPoint(130, 10));
    whenMenuShown([&](QMenu* shown) {
        looked = true;
        QAction* low = actionNamed(shown, "Low");
        QAction* high = actionNamed(shown, "High");
        if (!low || !high) {
            ADD_FAILURE() << "lines missing";
            shown->close();
            return;
        }
        EXPECT_TRUE(low->isChecked());
        // The current value's line opens under the control's corner.
        EXPECT_TRUE(shown->actionGeometry(low).contains(shown->mapFromGlobal(corner)))
            << "Low at " << shown->actionGeometry(low).y() << ", corner at " << shown->mapFromGlobal(corner).y();
        guitest::saveScreenshot(shown, kProgram, "image-pop-up-menu-open");
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(high).center());
    });
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(150, 20));
    ASSERT_TRUE(looked);
    EXPECT_EQ(image->GetValue(0), 2);
    EXPECT_EQ(spy.log, (Strings{"-14:7:0", "9:0:2", "9:0:2", "-15:7:0"}));
    root->RunUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return PixelAt(150, 20) == ToQColor(TileColour(0, 2)); }, 2000));
    EXPECT_EQ(PixelAt(125, 20), ToQColor(kGrey)) << "between the controls";
}

}  // namespace
