#pragma once
// Typing into the dialogs' fields and pressing their buttons with real key
// and mouse events, inside their modal runs, and keeping a picture of each.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

#include "app/shell/dialogs/dialog_window.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/shell/dialogs/dialog_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace dialoggui {

using platform::appkit::widgetOf;

inline QLineEdit* lineEdit(platform::appkit::TextField* field) {
  return static_cast<QLineEdit*>(widgetOf(*field));
}

// Replaces the field's text as the user would: focus, select all, type.
inline void type(platform::appkit::TextField* field, const std::string& text) {
  QLineEdit* edit = lineEdit(field);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// Ends the editing of a field by moving the focus away, as a click
// elsewhere does.
inline void leave(platform::appkit::TextField* field, platform::appkit::TextField* next) {
  EXPECT_TRUE(lineEdit(field)->hasFocus());
  lineEdit(next)->setFocus();
  QApplication::processEvents();
}

// A click near the left edge, where a check box has its box.
inline void click(platform::appkit::View* view) {
  QWidget* widget = widgetOf(*view);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

inline bool hasFocus(platform::appkit::TextField* field) { return lineEdit(field)->hasFocus(); }

// Makes the window the active one, so that its fields take the focus.
inline void activate(QWidget* window) {
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
}

// Runs the dialog modally with `steps` done inside the run; the run's code.
inline int runWith(SvDialogWindow& dialog, std::function<void()> steps) {
  guitest::whenModalShown([steps = std::move(steps)](QWidget* modal) {
    activate(modal);
    steps();
  });
  return dialog.runModal();
}

inline void snapshot(SvDialogWindow& dialog, const std::string& name) {
  const auto file = guitest::outputFolder("app_shell_dialogs_gui_tests") / (name + ".png");
  EXPECT_TRUE(dialog.saveSnapshot(file.string()));
}

// The user defaults of this test program live in a folder of their own, so
// that the dialogs' saved frames never reach the user's real settings.
inline void isolateUserDefaults() {
  static const bool done = [] {
    std::string pattern = ::testing::TempDir() + "svdialogs-config-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    return true;
  }();
  (void)done;
}

// A dialog test with the document fixture and the application object.
class DialogGuiTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    isolateUserDefaults();
    guitest::application();
    DialogTest::SetUp();
  }
};

}  // namespace dialoggui
