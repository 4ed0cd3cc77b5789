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
#include "toolkit/views/controls/context_menu.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

constexpr const char* kProgram = "toolkit_view_menu_gui_tests";
constexpr GRGB kGrey(255, 90, 90, 90);
constexpr long kMenuId = 40;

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

}  // namespace
