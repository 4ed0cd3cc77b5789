// The Edit menu's text commands on the focused line or text field: what
// each can do now, and what it does, on real widgets.

#include "platform/appkit/text_editing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::appkit::TextEditCommand;
using platform::appkit::canPerformTextEdit;
using platform::appkit::performTextEdit;

class TextEditingTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    auto* layout = new QVBoxLayout(&window);
    line = new QLineEdit(&window);
    secret = new QLineEdit(&window);
    secret->setEchoMode(QLineEdit::Password);
    text = new QPlainTextEdit(&window);
    button = new QPushButton("OK", &window);
    for (QWidget* widget : {static_cast<QWidget*>(line), static_cast<QWidget*>(secret), static_cast<QWidget*>(text),
                            static_cast<QWidget*>(button)})
      layout->addWidget(widget);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::clipboard()->clear();
  }
  void focus(QWidget* widget) {
    widget->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == widget; }, 1000));
  }
  // The application comes before the window, also when this test runs alone.
  platform::appkit::Application& application = guitest::application();
  QWidget window;
  QLineEdit* line = nullptr;
  QLineEdit* secret = nullptr;
  QPlainTextEdit* text = nullptr;
  QPushButton* button = nullptr;
};

TEST_F(TextEditingTest, CommandsActOnTheFocusedLineOnlyWhenTheyCan) {
  focus(line);
  QTest::keyClicks(line, "Track One");
  EXPECT_TRUE(platform::appkit::textHasKeyboardFocus());
  // Nothing selected: nothing to cut, copy or delete; the clipboard is empty.
  for (auto command : {TextEditCommand::cut, TextEditCommand::copy, TextEditCommand::clear, TextEditCommand::paste})
    EXPECT_FALSE(canPerformTextEdit(command)) << static_cast<int>(command);
  EXPECT_TRUE(canPerformTextEdit(TextEditCommand::selectAll));

  line->setSelection(6, 3);  // "One"
  ASSERT_TRUE(canPerformTextEdit(TextEditCommand::cut));
  EXPECT_TRUE(performTextEdit(TextEditCommand::cut));
  EXPECT_EQ(line->text(), "Track ");
  EXPECT_EQ(QApplication::clipboard()->text(), "One");
  ASSERT_TRUE(canPerformTextEdit(TextEditCommand::paste));
  performTextEdit(TextEditCommand::paste);
  performTextEdit(TextEditCommand::paste);
  EXPECT_EQ(line->text(), "Track OneOne");
  performTextEdit(TextEditCommand::selectAll);
  EXPECT_EQ(line->selectedText(), "Track OneOne");
  performTextEdit(TextEditCommand::clear);
  EXPECT_EQ(line->text(), "");
}

TEST_F(TextEditingTest, APasswordIsNeverCopiedAndAButtonTakesNoCommand) {
  focus(secret);
  QTest::keyClicks(secret, "hunter2");
  secret->selectAll();
  EXPECT_FALSE(canPerformTextEdit(TextEditCommand::copy));
  EXPECT_FALSE(canPerformTextEdit(TextEditCommand::cut));
  EXPECT_TRUE(canPerformTextEdit(TextEditCommand::clear));

  focus(button);
  EXPECT_FALSE(platform::appkit::textHasKeyboardFocus());
  EXPECT_FALSE(canPerformTextEdit(TextEditCommand::selectAll));
  EXPECT_FALSE(performTextEdit(TextEditCommand::selectAll));
}

TEST_F(TextEditingTest, MultiLineTextCopiesAndPastesItsSelection) {
  focus(text);
  QTest::keyClicks(text, "Mastering notes");
  text->selectAll();
  ASSERT_TRUE(canPerformTextEdit(TextEditCommand::copy));
  performTextEdit(TextEditCommand::copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "Mastering notes");
  text->moveCursor(QTextCursor::End);
  EXPECT_FALSE(canPerformTextEdit(TextEditCommand::copy));
  performTextEdit(TextEditCommand::paste);
  EXPECT_EQ(text->toPlainText(), "Mastering notesMastering notes");
}

}  // namespace
