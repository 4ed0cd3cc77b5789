#include "platform/appkit/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "platform/appkit/menu.h"
#include "platform/appkit/menu_impl.h"
#include "platform/appkit/modal_owner.h"
#include "platform/appkit/input_impl.h"
#include "platform/appkit/painter_impl.h"
#include "platform/appkit/plain_text_impl.h"
#include "platform/appkit/toolbar_impl.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window_snapping.h"

namespace platform::appkit {

namespace {

constexpr const char* kWindowProperty = "senvolaWindow";

class DrawnWidget final : public QWidget {
 public:
  explicit DrawnWidget(DrawnView::DrawHandler draw) : draw_(std::move(draw)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QtPainter ours(painter);
    if (draw_) draw_(ours, {static_cast<double>(width()), static_cast<double>(height())});
  }

 private:
  DrawnView::DrawHandler draw_;
};

}  // namespace

// ---- Image ----

Image::Image() : impl_(std::make_unique<Impl>()) {}
Image::~Image() = default;
Image::Image(const Image& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Image& Image::operator=(const Image& other) {
  *impl_ = *other.impl_;
  return *this;
}
Image Image::fromFile(const std::filesystem::path& file) {
  Image image;
  image.impl_->image.load(QString::fromStdString(file.string()), "PNG");
  return image;
}
Image Image::fromRGBA(int width, int height, const unsigned char* rgba, size_t bytesPerRow) {
  Image image;
  if (width <= 0 || height <= 0 || !rgba || bytesPerRow < static_cast<size_t>(width) * 4) return image;
  // Copied: the caller's buffer may go away before the image does.
  image.impl_->image = QImage(rgba, width, height, static_cast<qsizetype>(bytesPerRow), QImage::Format_RGBA8888)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

bool Image::savePNG(const std::filesystem::path& file) const {
  return !impl_->image.isNull() && impl_->image.save(QString::fromStdString(file.string()), "PNG");
}

Color Image::pixelAt(int x, int y) const {
  if (!impl_->image.valid(x, y)) return {0, 0, 0, 0};
  const QColor color = impl_->image.pixelColor(x, y);
  return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

bool Image::isNull() const { return impl_->image.isNull(); }
Size Image::size() const {
  return {static_cast<double>(impl_->image.width()), static_cast<double>(impl_->image.height())};
}

// ---- Views ----

std::unique_ptr<View::Impl> implWith(QWidget* widget, const Rect& frame) {
  auto impl = std::make_unique<View::Impl>();
  impl->widget = widget;
  widget->setGeometry(toQRect(frame));
  return impl;
}

View::View(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->widget->setAttribute(Qt::WA_DeleteOnClose, false);
}

View::~View() {
  subviews_.clear();
  // A widget inside a window goes with its window; one never placed is ours.
  if (impl_->widget && !impl_->widget->parentWidget()) delete impl_->widget.data();
}

Rect View::frame() const {
  const QRect g = impl_->widget->geometry();
  return {{static_cast<double>(g.x()), static_cast<double>(g.y())},
          {static_cast<double>(g.width()), static_cast<double>(g.height())}};
}

void View::setFrame(const Rect& frame) { impl_->widget->setGeometry(toQRect(frame)); }

void View::adopt(std::unique_ptr<View> view) {
  view->impl_->widget->setParent(impl_->widget);
  view->impl_->widget->show();
  view->impl_->widget->raise();
  subviews_.push_back(std::move(view));
}

void View::displayNow() {
  if (impl_->widget) impl_->widget->repaint();
}

void View::setNeedsDisplay() {
  if (impl_->widget) impl_->widget->update();
}

void View::setNeedsDisplayInRect(const Rect& rect) {
  if (impl_->widget) impl_->widget->update(toQRect(rect).adjusted(-1, -1, 1, 1));
}

void View::setEnabled(bool enabled) { impl_->widget->setEnabled(enabled); }
bool View::isEnabled() const { return impl_->widget->isEnabled(); }
// A subview is shown by its parent; hiding is remembered either way.
void View::setHidden(bool hidden) { impl_->widget->setVisible(!hidden); }
bool View::isHidden() const { return impl_->widget->isHidden(); }
void View::setToolTip(const std::string& text) {
  impl_->widget->setToolTip(literalToolTip(QString::fromStdString(text)));
}
Window* View::window() const {
  QWidget* top = impl_->widget ? impl_->widget->window() : nullptr;
  return top ? static_cast<Window*>(top->property(kWindowProperty).value<void*>()) : nullptr;
}

void View::makeFirstResponder() { impl_->widget->setFocus(Qt::OtherFocusReason); }
bool View::isFirstResponder() const { return impl_->widget->hasFocus(); }

ContainerView::ContainerView(const Rect& frame) : View(implWith(new QWidget(), frame)) {}

ImageView::ImageView(const Rect& frame, const Image& image) : View(implWith(new QLabel(), frame)) {
  auto* label = static_cast<QLabel*>(impl().widget.data());
  label->setScaledContents(true);
  if (!image.isNull()) label->setPixmap(QPixmap::fromImage(image.impl().image));
}

DrawnView::DrawnView(const Rect& frame, DrawHandler draw) : View(implWith(new DrawnWidget(std::move(draw)), frame)) {
  impl().widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

Label::Label(const Rect& frame, const std::string& text, const Font& font, const Color& color)
    : View(implWith(new QLabel(), frame)) {
  auto* label = static_cast<QLabel*>(impl().widget.data());
  // Labels often show outside strings (file and plug-in names, disc texts),
  // which must show as they are.
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(text));
  label->setFont(toQFont(font));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, toQColor(color));
  label->setPalette(palette);
  label->setAutoFillBackground(false);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
}

std::string Label::text() const {
  return static_cast<QLabel*>(const_cast<Label*>(this)->impl().widget.data())->text().toStdString();
}

void Label::setText(const std::string& text) {
  static_cast<QLabel*>(impl().widget.data())->setText(QString::fromStdString(text));
}

TableView::TableView(const Rect& frame, std::vector<std::string> columnTitles)
    : View(implWith(new QTableWidget(), frame)) {
  auto* table = static_cast<QTableWidget*>(impl().widget.data());
  table->setColumnCount(static_cast<int>(columnTitles.size()));
  QStringList titles;
  for (const auto& title : columnTitles) titles << QString::fromStdString(title);
  table->setHorizontalHeaderLabels(titles);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setStretchLastSection(true);
}

void TableView::setRows(const std::vector<std::vector<std::string>>& rows) {
  auto* table = static_cast<QTableWidget*>(impl().widget.data());
  table->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < table->columnCount(); ++c)
      table->setItem(static_cast<int>(r), static_cast<int>(c),
                     new QTableWidgetItem(QString::fromStdString(rows[r][c])));
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
}

size_t TableView::rowCount() const {
  return static_cast<size_t>(static_cast<QTableWidget*>(const_cast<TableView*>(this)->impl().widget.data())->rowCount());
}

std::string TableView::cell(size_t row, size_t column) const {
  auto* table = static_cast<QTableWidget*>(const_cast<TableView*>(this)->impl().widget.data());
  QTableWidgetItem* item = table->item(static_cast<int>(row), static_cast<int>(column));
  return item ? item->text().toStdString() : std::string();
}

// ---- Windows ----

namespace {

class WindowWidget final : public QWidget {
 public:
  std::function<bool()> shouldClose;
  std::function<void()> didClose;
  std::function<void(const QPoint& oldPos, const QPoint& newPos)> moved;
  std::function<void()> becameKey;

 protected:
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    if (moved) moved(event->oldPos(), event->pos());
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && becameKey) becameKey();
  }
  void closeEvent(QCloseEvent* event) override {
    if (shouldClose && !shouldClose()) {
      event->ignore();
      return;
    }
    event->accept();
    if (didClose) didClose();
  }
};

// Tells where an input event's delivery starts from the later stops where
// the application hands the same press on to each parent in turn, so that
// one press is reported once. A later stop is the exact parent of the one
// before, with the same kind, time and key or button; a key travels as the
// same event object, a mouse button as a fresh copy for each parent, so the
// object alone tells nothing for the mouse. Times alone tell nothing either:
// synthesized keys all carry time 0 and the window system's may share one.
// Every delivery the window system or a test starts opens with the window's
// handle or with a shortcut check, and that ends the remembered one: an
// event made later at the address of an earlier one is never taken for it.
class DeliveryStops {
 public:
  // To be called with every event the application delivers.
  void notice(QObject* object, const QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || (isInput(event->type()) && !object->isWidgetType()))
      last_.reset();
  }

  // True where the event's delivery starts; false at its later stops.
  bool isFirstStop(QWidget* widget, const QEvent* event) {
    const Stop stop = stopOf(widget, event);
    if (last_ && continues(*last_, stop)) {
      last_ = stop;
      return false;
    }
    last_ = stop;
    return true;
  }

 private:
  struct Stop {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    int keyOrButton = 0;
    QPointer<QWidget> widget;
  };

  static bool isInput(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
  }

  static bool isKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

  static Stop stopOf(QWidget* widget, const QEvent* event) {
    const auto* input = static_cast<const QInputEvent*>(event);
    const int keyOrButton = isKey(event->type()) ? static_cast<const QKeyEvent*>(event)->key()
                                                 : static_cast<int>(static_cast<const QMouseEvent*>(event)->button());
    return {event, event->type(), input->timestamp(), keyOrButton, widget};
  }

  static bool continues(const Stop& before, const Stop& now) {
    if (!before.widget || before.widget->isWindow() || now.widget != before.widget->parentWidget()) return false;
    if (now.type != before.type || now.timestamp != before.timestamp || now.keyOrButton != before.keyOrButton)
      return false;
    return !isKey(now.type) || now.event == before.event;
  }

  std::optional<Stop> last_;
};

// Turns the application's mouse and key events into a window's observer calls.
class EventObserverFilter final : public QObject {
 public:
  EventObserverFilter(QWidget* window, std::function<void(EventKind)> observer)
      : window_(window), observer_(std::move(observer)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    stops_.notice(object, event);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->window() != window_) return false;
    std::optional<EventKind> kind;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        kind = button == Qt::LeftButton    ? EventKind::leftMouseDown
               : button == Qt::RightButton ? EventKind::rightMouseDown
                                           : EventKind::otherMouseDown;
        break;
      }
      case QEvent::MouseButtonRelease:
        kind = EventKind::mouseUp;
        break;
      case QEvent::KeyPress:
        kind = EventKind::keyDown;
        break;
      case QEvent::KeyRelease:
        kind = EventKind::keyUp;
        break;
      default:
        break;
    }
    if (kind && stops_.isFirstStop(widget, event)) observer_(*kind);
    return false;
  }

 private:
  QWidget* window_;
  std::function<void(EventKind)> observer_;
  DeliveryStops stops_;
};

// Offers a window's key presses to its handler before the view they are
// sent to, unless the focus is in a text editor (typing is never taken).
class KeyEquivalentFilter final : public QObject {
 public:
  KeyEquivalentFilter(QWidget* window, std::function<bool(const KeyEvent&)> handler)
      : window_(window), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    stops_.notice(object, event);
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->window() != window_) return false;
    // One press is offered once: where it is first delivered.
    if (!stops_.isFirstStop(widget, event)) return false;
    QWidget* focus = QApplication::focusWidget();
    if (isTextEditor(widget) || (focus && isTextEditor(focus))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (isModifierOnly(key->key())) return false;
    return handler_(keyEventFrom(*key));
  }

 private:
  static bool isTextEditor(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
  }
  static bool isModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
  }
  QWidget* window_;
  std::function<bool(const KeyEvent&)> handler_;
  DeliveryStops stops_;
};

// Reports the modifier keys of a window after one of them went down or up.
// A key press that no view takes travels up to the window: it is reported
// once, where it is first seen.
class ModifierKeyFilter final : public QObject {
 public:
  ModifierKeyFilter(QWidget* window, std::function<void(const Modifiers&)> handler)
      : window_(window), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    stops_.notice(object, event);
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    Modifiers modifiers = modifiersFrom(key->modifiers());
    switch (key->key()) {
      // The event's own modifiers may or may not count the key itself yet.
      case Qt::Key_Control: modifiers.command = down; break;
      case Qt::Key_Alt: modifiers.option = down; break;
      case Qt::Key_Meta: modifiers.control = down; break;
      case Qt::Key_Shift: modifiers.shift = down; break;
      default: return false;
    }
    if (stops_.isFirstStop(widget, event)) handler_(modifiers);
    return false;
  }

 private:
  QWidget* window_;
  std::function<void(const Modifiers&)> handler_;
  DeliveryStops stops_;
};

// Keeps a panel above the windows shown after it, also where no window
// manager honours the stay-on-top hint.
class StayAboveFilter final : public QObject {
 public:
  explicit StayAboveFilter(QWidget* panel) : panel_(panel) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::Show && widget && widget->isWindow() && widget != panel_ &&
        !widget->isModal())
      QTimer::singleShot(0, panel_, [panel = panel_]() {
        if (panel->isVisible()) panel->raise();
      });
    return false;
  }

 private:
  QWidget* panel_;
};

// Reports the size of a window's content widget after each change.
class ContentResizeFilter final : public QObject {
 public:
  explicit ContentResizeFilter(std::function<void(const Size&)> handler) : handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      handler_({static_cast<double>(size.width()), static_cast<double>(size.height())});
    }
    return QObject::eventFilter(object, event);
  }

 private:
  std::function<void(const Size&)> handler_;
};

// Runs a handler once, at the first expose of the window it watches: under
// a window manager, the window is exposed only after the manager has
// framed and placed it, so its frame is known from then on.
class FirstExposeFilter final : public QObject {
 public:
  explicit FirstExposeFilter(std::function<void()> handler) : handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Expose && handler_ && static_cast<QWindow*>(object)->isExposed()) {
      object->removeEventFilter(this);
      // The handler may set another one, which replaces this filter.
      auto handler = std::move(handler_);
      handler_ = nullptr;
      handler();
    }
    return QObject::eventFilter(object, event);
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

struct Window::Impl {
  std::unique_ptr<WindowWidget> widget;
  std::unique_ptr<ContainerView> content;
  std::unique_ptr<EventObserverFilter> observer;
  std::unique_ptr<KeyEquivalentFilter> keyEquivalents;
  std::unique_ptr<StayAboveFilter> stayAbove;
  std::unique_ptr<ModifierKeyFilter> modifierKeys;
  std::unique_ptr<ContentResizeFilter> contentResize;
  std::unique_ptr<FirstExposeFilter> onScreen;
  bool snaps = false;
  double snapGravity = 0.0;
  bool waitingForNextCall = false;
  bool movingBack = false;  // while the window itself corrects a move
  bool keepsFirstResponder = false;
  QEventLoop* modalLoop = nullptr;
  WindowStyle style = WindowStyle::titled;
  Toolbar* toolbar = nullptr;
  Window* sheetParent = nullptr;
  Window* attachedSheet = nullptr;
  std::function<void(int)> sheetDidEnd;
  // The window that was in front when a modal run began: it gets the mouse
  // and keys back when the run ends.
  QPointer<QWidget> modalOwner;
  // What the window is on its own: a sheet goes back to it when it ends.
  Qt::WindowType typeBeforeSheet = Qt::Window;
};

// Undoes or snaps a move of the window (see setWaitingForNextCall and
// setSnapsToEdges).
void windowMoved(Window::Impl& impl, const QPoint& oldPos, const QPoint& newPos);


Window::Window(const Size& contentSize, WindowStyle style, WindowLevel level) : impl_(std::make_unique<Impl>()) {
  impl_->style = style;
  trackWindowActivations();
  impl_->widget = std::make_unique<WindowWidget>();
  QWidget* widget = impl_->widget.get();
  widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(this)));
  // A modal panel is a dialog to the window system: it stays above the
  // window it belongs to.
  Qt::WindowFlags flags = level == WindowLevel::modalPanel ? Qt::Dialog : Qt::Window;
  if (style == WindowStyle::borderless) flags |= Qt::FramelessWindowHint;
  if (level == WindowLevel::modalPanel) flags |= Qt::WindowStaysOnTopHint;
  widget->setWindowFlags(flags);
  if (level == WindowLevel::modalPanel) {
    impl_->stayAbove = std::make_unique<StayAboveFilter>(widget);
    qApp->installEventFilter(impl_->stayAbove.get());
  }

  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Only the windows the user works in carry the application's menu;
  // dialogs and panels use the menu of the window they belong to.
  if (style == WindowStyle::titled && level == WindowLevel::normal) {
    auto* bar = new QMenuBar(widget);
    MainMenu& mainMenu = MainMenu::shared();
    for (size_t i = 0; i < mainMenu.menuCount(); ++i) bar->addMenu(mainMenu.menuAt(i)->impl().menu.get());
    layout->setMenuBar(bar);
  }
  impl_->widget->moved = [impl = impl_.get()](const QPoint& oldPos, const QPoint& newPos) {
    windowMoved(*impl, oldPos, newPos);
  };
  impl_->content = std::make_unique<ContainerView>(Rect{{0, 0}, contentSize});
  QWidget* content = impl_->content->impl().widget.data();
  content->setMinimumSize(static_cast<int>(contentSize.width), static_cast<int>(contentSize.height));
  layout->addWidget(content);
  if (style == WindowStyle::borderless) widget->setFixedSize(widget->sizeHint());
  widget->resize(widget->sizeHint());
}

Window::~Window() {
  // A sheet's widget is a child of its parent's: take it back before either goes.
  setToolbar(nullptr);  // the toolbar's bar is its own, not the window's
  // Nobody is told: the window the answer was for is going away.
  if (Window* sheet = impl_->attachedSheet) {
    sheet->impl_->sheetDidEnd = nullptr;
    sheet->endSheet(0);
  }
  if (impl_->sheetParent) {
    impl_->sheetDidEnd = nullptr;
    endSheet(0);
  }
  if (impl_->modalLoop) impl_->modalLoop->exit(0);
  impl_->widget->moved = nullptr;
  impl_->widget->becameKey = nullptr;
  impl_->observer.reset();
  impl_->keyEquivalents.reset();
  impl_->modifierKeys.reset();
  if (impl_->contentResize) setContentResizeHandler(nullptr);
  impl_->onScreen.reset();
  impl_->stayAbove.reset();
  impl_->content.reset();
  impl_->widget.reset();
}

void Window::setTitle(const std::string& title) { impl_->widget->setWindowTitle(QString::fromStdString(title)); }
std::string Window::title() const { return impl_->widget->windowTitle().toStdString(); }

void Window::setToolbar(Toolbar* toolbar) {
  auto* layout = static_cast<QVBoxLayout*>(impl_->widget->layout());
  if (impl_->toolbar) {
    QToolBar* old = impl_->toolbar->impl().bar.get();
    layout->removeWidget(old);
    old->setParent(nullptr);
  }
  impl_->toolbar = toolbar;
  if (!toolbar) return;
  toolbar->itemIdentifiers();  // built before it is shown
  layout->insertWidget(0, toolbar->impl().bar.get());
}

Toolbar* Window::toolbar() const { return impl_->toolbar; }
View& Window::contentView() { return *impl_->content; }
Size Window::contentSize() const {
  const QSize size = impl_->content->impl().widget->size();
  return {static_cast<double>(size.width()), static_cast<double>(size.height())};
}
Rect Window::frame() const {
  QRect g = impl_->widget->frameGeometry();
  // The widget learns its frame only when the window system next reports
  // it; the window itself knows it as soon as it is shown.
  if (const QWindow* handle = impl_->widget->windowHandle(); handle && impl_->widget->isVisible())
    g = impl_->widget->geometry().marginsAdded(handle->frameMargins());
  return {{static_cast<double>(g.x()), static_cast<double>(g.y())},
          {static_cast<double>(g.width()), static_cast<double>(g.height())}};
}
void Window::setFrameOrigin(const Point& origin) {
  if (impl_->waitingForNextCall) {
    impl_->waitingForNextCall = false;
    return;
  }
  impl_->widget->move(static_cast<int>(origin.x), static_cast<int>(origin.y));
}

void Window::setContentMinSize(const Size& size) {
  QWidget* content = impl_->content->impl().widget.data();
  content->setMinimumSize(std::max(0, static_cast<int>(size.width)), std::max(0, static_cast<int>(size.height)));
  // The window's own limit follows at once, not at the next turn of the loop.
  if (QLayout* layout = impl_->widget->layout()) layout->activate();
}

Size Window::contentMinSize() const {
  const QSize size = impl_->content->impl().widget->minimumSize();
  return {static_cast<double>(size.width()), static_cast<double>(size.height())};
}

Rect Window::screenVisibleFrame() const {
  QScreen* screen = impl_->widget->isVisible() ? impl_->widget->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->availableGeometry();
  return {{static_cast<double>(area.x()), static_cast<double>(area.y())},
          {static_cast<double>(area.width()), static_cast<double>(area.height())}};
}

namespace {

// Moves a window by `delta` without treating that as a move of its own.
void correctMove(Window::Impl& impl, const QPoint& delta) {
  if (delta.isNull()) return;
  impl.movingBack = true;
  impl.widget->move(impl.widget->pos() + delta);
  impl.movingBack = false;
}

}  // namespace

void windowMoved(Window::Impl& impl, const QPoint& oldPos, const QPoint& newPos) {
  if (impl.movingBack) return;
  if (impl.waitingForNextCall) {
    impl.waitingForNextCall = false;
    correctMove(impl, oldPos - newPos);
    return;
  }
  if (!impl.snaps) return;
  QWidget* widget = impl.widget.get();
  const QRect frame = widget->frameGeometry();
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = widget->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const Point snapped = snappedWindowOrigin(
      {{static_cast<double>(frame.x()), static_cast<double>(frame.y())},
       {static_cast<double>(frame.width()), static_cast<double>(frame.height())}},
      {{static_cast<double>(area.x()), static_cast<double>(area.y())},
       {static_cast<double>(area.width()), static_cast<double>(area.height())}},
      impl.snapGravity);
  correctMove(impl, QPoint(static_cast<int>(snapped.x), static_cast<int>(snapped.y)) - frame.topLeft());
}

void Window::setSnapsToEdges(bool snaps) { impl_->snaps = snaps; }
bool Window::snapsToEdges() const { return impl_->snaps; }
void Window::setSnapGravity(double points) { impl_->snapGravity = points; }
double Window::snapGravity() const { return impl_->snapGravity; }
void Window::setWaitingForNextCall() {
  impl_->waitingForNextCall = true;
  // Only a change the platform makes in the same turn of the event loop is
  // skipped: a later move by the user is never undone.
  QTimer::singleShot(0, impl_->widget.get(), [impl = impl_.get()] { impl->waitingForNextCall = false; });
}
bool Window::isWaitingForNextCall() const { return impl_->waitingForNextCall; }

void Window::setFlagsChangedHandler(std::function<void(const Modifiers&)> handler) {
  if (impl_->modifierKeys) qApp->removeEventFilter(impl_->modifierKeys.get());
  impl_->modifierKeys.reset();
  if (!handler) return;
  impl_->modifierKeys = std::make_unique<ModifierKeyFilter>(impl_->widget.get(), std::move(handler));
  qApp->installEventFilter(impl_->modifierKeys.get());
}

void Window::setBecameKeyHandler(std::function<void()> handler) { impl_->widget->becameKey = std::move(handler); }

void Window::setContentResizeHandler(std::function<void(const Size& size)> handler) {
  QWidget* content = impl_->content->impl().widget.data();
  if (impl_->contentResize) content->removeEventFilter(impl_->contentResize.get());
  impl_->contentResize.reset();
  if (!handler) return;
  impl_->contentResize = std::make_unique<ContentResizeFilter>(std::move(handler));
  content->installEventFilter(impl_->contentResize.get());
}

void Window::whenOnScreen(std::function<void()> handler) {
  // The window-system window is made now, so that its first expose is seen.
  impl_->widget->winId();
  QWindow* handle = impl_->widget->windowHandle();
  if (impl_->onScreen && handle) handle->removeEventFilter(impl_->onScreen.get());
  impl_->onScreen.reset();
  if (!handler || !handle) return;
  // Already on screen: no first expose is to come, and a later one (the
  // window uncovered) must not set off the handler long after.
  if (impl_->widget->isVisible() && handle->isExposed()) {
    handler();
    return;
  }
  impl_->onScreen = std::make_unique<FirstExposeFilter>(std::move(handler));
  handle->installEventFilter(impl_->onScreen.get());
}

bool Window::makeFirstResponder(View* view) {
  if (view) {
    view->makeFirstResponder();
    return true;
  }
  if (impl_->keepsFirstResponder) return false;
  if (QWidget* focus = impl_->widget->focusWidget()) focus->clearFocus();
  return true;
}

void Window::setKeepsFirstResponder(bool keeps) { impl_->keepsFirstResponder = keeps; }

void Window::center() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect frame = impl_->widget->frameGeometry();
  frame.moveCenter(area.center());
  impl_->widget->move(frame.topLeft());
}

void Window::orderFront() {
  impl_->widget->show();
  impl_->widget->raise();
  impl_->widget->activateWindow();
}

void Window::close() { impl_->widget->close(); }
bool Window::isVisible() const { return impl_->widget->isVisible(); }
bool Window::isKeyWindow() const { return impl_->widget->isActiveWindow(); }

void Window::setEventObserver(std::function<void(EventKind)> observer) {
  if (impl_->observer) qApp->removeEventFilter(impl_->observer.get());
  impl_->observer.reset();
  if (!observer) return;
  impl_->observer = std::make_unique<EventObserverFilter>(impl_->widget.get(), std::move(observer));
  qApp->installEventFilter(impl_->observer.get());
}

void Window::setKeyEquivalentHandler(std::function<bool(const KeyEvent&)> handler) {
  if (impl_->keyEquivalents) qApp->removeEventFilter(impl_->keyEquivalents.get());
  impl_->keyEquivalents.reset();
  if (!handler) return;
  impl_->keyEquivalents = std::make_unique<KeyEquivalentFilter>(impl_->widget.get(), std::move(handler));
  qApp->installEventFilter(impl_->keyEquivalents.get());
}

void Window::setShouldCloseHandler(std::function<bool()> handler) { impl_->widget->shouldClose = std::move(handler); }
void Window::setDidCloseHandler(std::function<void()> handler) { impl_->widget->didClose = std::move(handler); }

int Window::runModal() {
  QWidget* widget = impl_->widget.get();
  impl_->modalOwner = dialogOwner(widget);
  // Modality changes only take effect on a hidden window.
  if (widget->isVisible()) widget->hide();
  widget->setWindowModality(Qt::ApplicationModal);
  keepAbove(widget, impl_->modalOwner);
  orderFront();
  QEventLoop loop;
  impl_->modalLoop = &loop;
  const int code = loop.exec(QEventLoop::DialogExec);
  impl_->modalLoop = nullptr;
  endModalRun(widget, impl_->modalOwner);
  impl_->modalOwner = nullptr;
  return code;
}

void Window::stopModal(int code) {
  if (impl_->modalLoop) impl_->modalLoop->exit(code);
}

bool Window::isRunningModal() const { return impl_->modalLoop != nullptr; }

QWidget* widgetOf(Window& window) { return window.impl().widget.get(); }

void Window::beginSheet(Window& parent, std::function<void(int)> didEnd) {
  QWidget* widget = impl_->widget.get();
  if (widget->isVisible()) widget->hide();
  impl_->sheetParent = &parent;
  impl_->sheetDidEnd = std::move(didEnd);
  parent.impl_->attachedSheet = this;
  impl_->typeBeforeSheet = widget->windowType();
  // A sheet belongs to its parent's window: modal for it alone, and placed
  // over its top edge, centred.
  widget->setParent(parent.impl_->widget.get(), (widget->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  widget->setWindowModality(Qt::WindowModal);
  widget->adjustSize();
  const QRect parentFrame = parent.impl_->widget->frameGeometry();
  widget->move(parentFrame.x() + (parentFrame.width() - widget->width()) / 2,
               parent.impl_->widget->geometry().y());
  orderFront();
}

int Window::runSheet(Window& parent) {
  beginSheet(parent);
  QEventLoop loop;
  impl_->modalLoop = &loop;
  const int code = loop.exec(QEventLoop::DialogExec);
  impl_->modalLoop = nullptr;
  if (impl_->sheetParent) endSheet(code);
  return code;
}

void Window::endSheet(int code) {
  Window* parent = impl_->sheetParent;
  if (!parent) return;
  QWidget* widget = impl_->widget.get();
  QWidget* parentWidget = parent->impl_->widget.get();
  endModalRun(widget, parentWidget);
  widget->setParent(nullptr, (widget->windowFlags() & ~Qt::WindowType_Mask) | impl_->typeBeforeSheet);
  // Taking the sheet back from its parent can hand the activation on: the
  // parent keeps it.
  if (parentWidget->isVisible()) parentWidget->activateWindow();
  impl_->sheetParent = nullptr;
  parent->impl_->attachedSheet = nullptr;
  if (impl_->modalLoop) impl_->modalLoop->exit(code);
  auto didEnd = std::move(impl_->sheetDidEnd);
  impl_->sheetDidEnd = nullptr;
  if (didEnd) didEnd(code);
}

bool Window::isSheet() const { return impl_->sheetParent != nullptr; }
Window* Window::sheetParent() const { return impl_->sheetParent; }
Window* Window::attachedSheet() const { return impl_->attachedSheet; }

Window* Window::keyWindow() {
  QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  return static_cast<Window*>(active->property(kWindowProperty).value<void*>());
}

std::vector<Window*> Window::orderedWindows() {
  std::vector<Window*> windows;
  Window* key = keyWindow();
  if (key) windows.push_back(key);
  // The windows activated last come first; those never activated follow
  // in the order they were made.
  std::vector<QWidget*> widgets = windowsByActivation();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (std::find(widgets.begin(), widgets.end(), widget) == widgets.end()) widgets.push_back(widget);
  for (QWidget* widget : widgets) {
    if (!widget->isVisible()) continue;
    auto* window = static_cast<Window*>(widget->property(kWindowProperty).value<void*>());
    if (window && window != key && std::find(windows.begin(), windows.end(), window) == windows.end())
      windows.push_back(window);
  }
  return windows;
}

Window* Window::windowAt(const Point& screenPoint) {
  QWidget* widget = QApplication::topLevelAt(QPointF(screenPoint.x, screenPoint.y).toPoint());
  if (!widget || !widget->isVisible()) return nullptr;
  return static_cast<Window*>(widget->property(kWindowProperty).value<void*>());
}

Window* Window::windowUnderMouse() { return windowAt(fromQPoint(QCursor::pos())); }

bool Window::saveSnapshot(const std::filesystem::path& file) const {
  return impl_->widget->grab().save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace platform::appkit
