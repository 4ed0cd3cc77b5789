// Every kind of dialog (a modal window, a modal session, an alert, a sheet,
// an open panel) and a floating panel stays above the window that was in
// front, carries no menu bar of its own, and once closed by its button
// leaves that window taking clicks again.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/floating_panel.h"
#include "platform/appkit/modal_session.h"
#include "platform/appkit/panels.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/platform/appkit/window_click.h"

namespace {

using namespace platform::appkit;
using guitest::clickThroughWindow;

// The window the user works in: a button that counts its clicks.
class ModalOwnerTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    main = std::make_unique<Window>(Size{360, 200}, WindowStyle::titled);
    main->setTitle("Document");
    play = main->contentView().addSubview(std::make_unique<Button>(Rect{{20, 20}, {80, 28}}, "Play", [this] { ++clicks; }));
    main->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(*main)));
  }
  void TearDown() override {
    main->close();
    main.reset();
  }

  // What the user sees while the dialog is up: it is tied to the main
  // window, has no menu bar, and the main window takes no click.
  void lookAtDialog(QWidget* dialog, const std::string& name) {
    EXPECT_EQ(dialog->findChild<QMenuBar*>(), nullptr) << name;
    ASSERT_NE(dialog->windowHandle(), nullptr) << name;
    EXPECT_EQ(dialog->windowHandle()->transientParent(), widgetOf(*main)->windowHandle()) << name;
    clickThroughWindow(widgetOf(*play));
    EXPECT_EQ(clicks, 0) << name << ": the main window took a click past its dialog";
    guitest::saveScreenshot(dialog, "platform_appkit_tests", "modal-" + name);
  }

  // After the dialog: the main window is in front and takes the click.
  void expectMainWindowWorks(const std::string& name) {
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isKeyWindow(); }, 1000)) << name;
    clickThroughWindow(widgetOf(*play));
    EXPECT_EQ(clicks, 1) << name << ": the main window took no click after its dialog closed";
    guitest::saveScreenshot(widgetOf(*main), "platform_appkit_tests", "after-" + name);
  }

  std::unique_ptr<Window> main;
  Button* play = nullptr;
  int clicks = 0;
};

TEST_F(ModalOwnerTest, AModalWindowGivesTheWindowBack) {
  for (const WindowLevel level : {WindowLevel::modalPanel, WindowLevel::normal}) {
    clicks = 0;
    const std::string name = level == WindowLevel::modalPanel ? "panel" : "window";
    Window dialog({240, 100}, level == WindowLevel::modalPanel ? WindowStyle::titled : WindowStyle::borderless, level);
    auto* ok = dialog.contentView().addSubview(
        std::make_unique<Button>(Rect{{140, 60}, {80, 28}}, "OK", [&] { dialog.stopModal(1); }));
    guitest::whenModalShown([&](QWidget* modal) {
      lookAtDialog(modal, name);
      clickThroughWindow(widgetOf(*ok));
    });
    EXPECT_EQ(dialog.runModal(), 1);
    EXPECT_FALSE(dialog.isVisible());
    expectMainWindowWorks(name);
  }
}

TEST_F(ModalOwnerTest, AModalSessionGivesTheWindowBack) {
  Window progress({240, 100}, WindowStyle::titled, WindowLevel::modalPanel);
  bool stopped = false;
  auto* stop = progress.contentView().addSubview(
      std::make_unique<Button>(Rect{{140, 60}, {80, 28}}, "Stop", [&] { stopped = true; }));
  {
    ModalSession session(progress);
    lookAtDialog(widgetOf(progress), "session");
    clickThroughWindow(widgetOf(*stop));
    while (!stopped) session.runOnce();
  }
  expectMainWindowWorks("session");
}

TEST_F(ModalOwnerTest, AnAlertGivesTheWindowBack) {
  AlertContent alert;
  alert.message = "The file is currently open.";
  alert.buttons = {"OK", "Cancel"};
  guitest::whenModalShown([&](QWidget* modal) {
    lookAtDialog(modal, "alert");
    clickThroughWindow(modal->findChild<QPushButton*>("alertButton2"));
  });
  EXPECT_EQ(runAlert(alert), kAlertFirstButton + 1);
  expectMainWindowWorks("alert");
}

TEST_F(ModalOwnerTest, ASheetGivesItsWindowBack) {
  Window sheet({240, 100}, WindowStyle::titled, WindowLevel::modalPanel);
  auto* ok = sheet.contentView().addSubview(
      std::make_unique<Button>(Rect{{140, 60}, {80, 28}}, "OK", [&] { sheet.endSheet(1); }));
  guitest::whenModalShown([&](QWidget* modal) {
    lookAtDialog(modal, "sheet");
    clickThroughWindow(widgetOf(*ok));
  });
  EXPECT_EQ(sheet.runSheet(*main), 1);
  expectMainWindowWorks("sheet");
}

TEST_F(ModalOwnerTest, AnOpenPanelGivesTheWindowBack) {
  guitest::whenModalShown([&](QWidget* modal) {
    lookAtDialog(modal, "open-panel");
    auto* buttons = modal->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    clickThroughWindow(buttons->button(QDialogButtonBox::Cancel));
  });
  OpenPanelOptions options;
  options.directory = std::filesystem::temp_directory_path();
  EXPECT_FALSE(runOpenPanel(options).has_value());
  expectMainWindowWorks("open-panel");
}

TEST_F(ModalOwnerTest, AFloatingPanelStaysAboveItsWindowWithoutAMenu) {
  {
    FloatingPanel panel({200, 120});
    panel.setTitle("Plug-in");
    panel.orderFront();
    QTest::qWait(20);
    QWidget* widget = widgetOf(panel);
    EXPECT_EQ(widget->findChild<QMenuBar*>(), nullptr);
    ASSERT_NE(widget->windowHandle(), nullptr);
    EXPECT_EQ(widget->windowHandle()->transientParent(), widgetOf(*main)->windowHandle());
    guitest::saveScreenshot(widget, "platform_appkit_tests", "modal-floating-panel");
    panel.close();
  }
  EXPECT_NE(widgetOf(*main)->findChild<QMenuBar*>(), nullptr);  // the window the user works in keeps its menu
  main->orderFront();
  expectMainWindowWorks("floating-panel");
}

}  // namespace
