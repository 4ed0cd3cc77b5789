#include "platform/appkit/alert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "platform/appkit/modal_owner.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

AlertRunner& installedRunner() {
  static AlertRunner runner;
  return runner;
}

QMessageBox::Icon iconFor(AlertStyle style) {
  switch (style) {
    case AlertStyle::informational:
      return QMessageBox::Information;
    case AlertStyle::critical:
      return QMessageBox::Critical;
    case AlertStyle::warning:
      break;
  }
  return QMessageBox::Warning;
}

}  // namespace

void setAlertRunner(AlertRunner runner) { installedRunner() = std::move(runner); }

namespace {

int runAlertAbove(const AlertContent& alert, QWidget* ownerWindow) {
  QMessageBox box;
  box.setIcon(iconFor(alert.style));
  box.setWindowTitle(QString());
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(alert.message));
  box.setInformativeText(QString::fromStdString(alert.informative));
  // The informative text has a label of its own, which does not always
  // follow the box's format.
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  const QPointer<QWidget> owner = ownerWindow ? ownerWindow : dialogOwner(&box);
  keepAbove(&box, owner);
  std::vector<std::string> titles = alert.buttons;
  if (titles.empty()) titles.push_back("OK");
  std::vector<QAbstractButton*> buttons;
  for (size_t i = 0; i < titles.size(); ++i) {
    // One role for all keeps the buttons in the order they were added.
    QPushButton* button = box.addButton(QString::fromStdString(titles[i]), QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("alertButton%1").arg(i + 1));
    buttons.push_back(button);
  }
  box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  box.setEscapeButton(buttons.size() > 1 ? buttons.back() : buttons.front());
  if (alert.timeoutSeconds > 0) {
    const double milliseconds = std::min(alert.timeoutSeconds * 1000, double{std::numeric_limits<int>::max()});
    QTimer::singleShot(static_cast<int>(milliseconds), &box, [first = buttons.front()] { first->click(); });
  }
  box.exec();
  endModalRun(&box, owner);
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return kAlertFirstButton + static_cast<int>(i);
  return kAlertFirstButton;
}

}  // namespace

int runAlert(const AlertContent& alert) {
  if (installedRunner()) return installedRunner()(alert);
  return runAlertAbove(alert, nullptr);
}

int runAlertFor(View& owner, const AlertContent& alert) {
  if (installedRunner()) return installedRunner()(alert);
  QWidget* widget = widgetOf(owner);
  return runAlertAbove(alert, widget ? widget->window() : nullptr);
}

}  // namespace platform::appkit
