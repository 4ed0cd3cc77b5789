#include "platform/appkit/tooltip_window.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <cmath>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

namespace platform::appkit {

namespace {

// Line breaks of either kind end a line.
QString displayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

// The label frames what it draws with a light line.
class FramedLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor::fromRgbF(0.925f, 0.925f, 0.925f, 1.0f));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

QFont tooltipFont() {
  QFont font = QToolTip::font();
  font.setPointSizeF(11);
  return font;
}

}  // namespace

struct TooltipWindow::Impl {
  std::unique_ptr<QWidget> window;
  FramedLabel* label = nullptr;
};

TooltipWindow::TooltipWindow() : impl_(std::make_unique<Impl>()) {
  impl_->window = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  QWidget* window = impl_->window.get();
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  window->setWindowOpacity(0.8);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, QColor::fromRgbF(1.0f, 0.96f, 0.76f, 1.0f));
  palette.setColor(QPalette::WindowText, Qt::black);
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  window->setGeometry(-100, -100, 100, 20);
  impl_->label = new FramedLabel(window);
  impl_->label->setAlignment(Qt::AlignCenter);
  impl_->label->setTextFormat(Qt::PlainText);
  impl_->label->setFont(tooltipFont());
  impl_->label->setGeometry(0, 0, 100, 20);
  impl_->label->setText(" ");
  window->show();
}

TooltipWindow::~TooltipWindow() {
  // Held by a process-wide reference, the window may outlive the
  // application object: its widget then is gone with the rest.
  if (QCoreApplication::instance() == nullptr) (void)impl_->window.release();
}

Size TooltipWindow::measureText(const std::string& text) const {
  const QFontMetrics metrics(impl_->label->font());
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, displayText(text));
  return {static_cast<double>(bounds.width()), static_cast<double>(bounds.height())};
}

void TooltipWindow::show(const std::string& text, const Point& topLeft, const Size& contentSize) {
  QWidget* window = impl_->window.get();
  window->setUpdatesEnabled(false);
  impl_->label->setText(displayText(text));
  const int width = static_cast<int>(std::ceil(contentSize.width));
  const int height = static_cast<int>(std::ceil(contentSize.height));
  window->setGeometry(static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)), width, height);
  impl_->label->setGeometry(0, 0, width, height);
  window->setUpdatesEnabled(true);
  if (!window->isVisible()) window->show();
}

std::string TooltipWindow::text() const { return impl_->label->text().toStdString(); }

Rect TooltipWindow::frame() const {
  const QRect g = impl_->window->geometry();
  return {{static_cast<double>(g.x()), static_cast<double>(g.y())},
          {static_cast<double>(g.width()), static_cast<double>(g.height())}};
}

bool TooltipWindow::isVisible() const { return impl_->window->isVisible(); }
double TooltipWindow::opacity() const { return impl_->window->windowOpacity(); }

}  // namespace platform::appkit
