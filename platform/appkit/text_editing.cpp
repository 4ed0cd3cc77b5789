#include "platform/appkit/text_editing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform::appkit {

namespace {

QLineEdit* focusedLineEdit() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

// Both kinds of multi-line text share what the commands need.
template <typename Edit>
bool canEdit(Edit* edit, TextEditCommand command) {
  const bool hasSelection = edit->textCursor().hasSelection();
  switch (command) {
    case TextEditCommand::copy: return hasSelection;
    case TextEditCommand::cut:
    case TextEditCommand::clear: return hasSelection && !edit->isReadOnly();
    case TextEditCommand::paste: return !edit->isReadOnly() && edit->canPaste();
    case TextEditCommand::selectAll: return !edit->document()->isEmpty();
  }
  return false;
}

template <typename Edit>
void edit(Edit* edit, TextEditCommand command) {
  switch (command) {
    case TextEditCommand::cut: edit->cut(); break;
    case TextEditCommand::copy: edit->copy(); break;
    case TextEditCommand::paste: edit->paste(); break;
    case TextEditCommand::clear: edit->textCursor().removeSelectedText(); break;
    case TextEditCommand::selectAll: edit->selectAll(); break;
  }
}

bool canEditLine(QLineEdit* line, TextEditCommand command) {
  const bool hasSelection = line->hasSelectedText();
  const bool secret = line->echoMode() != QLineEdit::Normal;
  switch (command) {
    case TextEditCommand::copy: return hasSelection && !secret;
    case TextEditCommand::cut: return hasSelection && !secret && !line->isReadOnly();
    case TextEditCommand::clear: return hasSelection && !line->isReadOnly();
    case TextEditCommand::paste: return !line->isReadOnly() && !QApplication::clipboard()->text().isEmpty();
    case TextEditCommand::selectAll: return !line->text().isEmpty();
  }
  return false;
}

void editLine(QLineEdit* line, TextEditCommand command) {
  switch (command) {
    case TextEditCommand::cut: line->cut(); break;
    case TextEditCommand::copy: line->copy(); break;
    case TextEditCommand::paste: line->paste(); break;
    case TextEditCommand::clear: line->del(); break;
    case TextEditCommand::selectAll: line->selectAll(); break;
  }
}

}  // namespace

bool textHasKeyboardFocus() {
  QWidget* focus = QApplication::focusWidget();
  return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

bool canPerformTextEdit(TextEditCommand command) {
  QWidget* focus = QApplication::focusWidget();
  if (QLineEdit* line = focusedLineEdit()) return line->isEnabled() && canEditLine(line, command);
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return canEdit(text, command);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return canEdit(plain, command);
  return false;
}

bool performTextEdit(TextEditCommand command) {
  QWidget* focus = QApplication::focusWidget();
  if (QLineEdit* line = focusedLineEdit()) {
    editLine(line, command);
    return true;
  }
  if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    edit(text, command);
    return true;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
    edit(plain, command);
    return true;
  }
  return false;
}

}  // namespace platform::appkit
