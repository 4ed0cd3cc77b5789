#include "platform/appkit/tab_view.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <map>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

constexpr const char* kTabMime = "application/x-senvola-tab-item";

// Tabs travel in a drag by number; only items alive in this process answer
// to one, so a drop from elsewhere names nothing.
struct TabRegistry {
  uint64_t next = 1;
  std::map<uint64_t, TabViewItem*> byNumber;
  std::map<const TabViewItem*, uint64_t> numbers;
};

TabRegistry& registry() {
  static TabRegistry tabs;
  return tabs;
}

TabViewItem* itemFrom(const QMimeData* data) {
  if (!data || !data->hasFormat(kTabMime)) return nullptr;
  bool ok = false;
  const uint64_t number = QString::fromLatin1(data->data(kTabMime)).toULongLong(&ok);
  if (!ok) return nullptr;
  const auto found = registry().byNumber.find(number);
  return found == registry().byNumber.end() ? nullptr : found->second;
}

}  // namespace

struct TabView::Handlers {
  std::function<void(TabViewItem&)> didSelect;
  std::function<bool(TabViewItem&)> canInsert;
  std::function<void(TabViewItem&, bool)> dragEnded;
  std::function<void()> stripMouseDown;
};

namespace {

class DraggingTabBar final : public QTabBar {
 public:
  explicit DraggingTabBar(TabView* owner) : owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressAt_ = event->position().toPoint();
    pressedTab_ = tabAt(pressAt_);
    QTabBar::mousePressEvent(event);
    // A press the bar ignores goes on to the tab widget, which tells it.
    if (event->button() == Qt::LeftButton && event->isAccepted()) owner_->stripMouseDown();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (pressedTab_ < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
      return QTabBar::mouseMoveEvent(event);
    TabViewItem* item = owner_->itemAt(static_cast<size_t>(pressedTab_));
    pressedTab_ = -1;
    if (!item) return;
    auto* data = new QMimeData();
    data->setData(kTabMime, QByteArray::number(static_cast<qulonglong>(registry().numbers[item])));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    owner_->dragEnded(*item, action != Qt::IgnoreAction);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    pressedTab_ = -1;
    QTabBar::mouseReleaseEvent(event);
  }

 private:
  TabView* owner_;
  QPoint pressAt_;
  int pressedTab_ = -1;
};

class TabWidget final : public QTabWidget {
 public:
  explicit TabWidget(TabView* owner) : owner_(owner) {
    setTabBar(new DraggingTabBar(owner));
    setAcceptDrops(true);
    setDocumentMode(true);
  }
  void forgetOwner() { owner_ = nullptr; }

 protected:
  // A press on the strip beside the tabs reaches the tab widget itself.
  void mousePressEvent(QMouseEvent* event) override {
    QTabWidget::mousePressEvent(event);
    if (owner_ && event->button() == Qt::LeftButton && event->position().y() < tabBar()->geometry().bottom())
      owner_->stripMouseDown();
  }
  void dragEnterEvent(QDragEnterEvent* event) override { answer(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { answer(event); }
  void dropEvent(QDropEvent* event) override {
    TabViewItem* item = itemFrom(event->mimeData());
    if (!owner_ || !item || !owner_->canInsert(*item)) return event->ignore();
    const int at = tabBar()->tabAt(tabBar()->mapFrom(this, event->position().toPoint()));
    owner_->dropItem(*item, at < 0 ? owner_->itemCount() : static_cast<size_t>(at));
    event->setDropAction(Qt::MoveAction);
    event->accept();
  }

 private:
  void answer(QDropEvent* event) {
    TabViewItem* item = itemFrom(event->mimeData());
    if (owner_ && item && owner_->canInsert(*item)) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }
  TabView* owner_;
};

TabWidget* tabsOf(const View& view) { return static_cast<TabWidget*>(const_cast<View&>(view).impl().widget.data()); }

}  // namespace

// ---- Items ----

TabViewItem::TabViewItem(std::string identifier, std::string label, std::unique_ptr<View> view)
    : identifier_(std::move(identifier)), label_(std::move(label)), view_(std::move(view)) {
  TabRegistry& tabs = registry();
  const uint64_t number = tabs.next++;
  tabs.byNumber[number] = this;
  tabs.numbers[this] = number;
}

TabViewItem::~TabViewItem() {
  if (tabView_) tabView_->removeItem(*this);
  TabRegistry& tabs = registry();
  tabs.byNumber.erase(tabs.numbers[this]);
  tabs.numbers.erase(this);
}

void TabViewItem::setLabel(const std::string& label) {
  label_ = label;
  if (!tabView_) return;
  const int index = tabView_->indexOfItem(*this);
  if (index >= 0) tabsOf(*tabView_)->setTabText(index, QString::fromStdString(label));
}

// ---- Tab views ----

TabView::TabView(const Rect& frame)
    : View(implWith(new TabWidget(this), frame)), handlers_(std::make_unique<Handlers>()) {
  QObject::connect(tabsOf(*this), &QTabWidget::tabBarClicked, tabsOf(*this), [this](int index) {
    if (index >= 0 && static_cast<size_t>(index) < items_.size() && handlers_->didSelect)
      handlers_->didSelect(*items_[static_cast<size_t>(index)]);
  });
}

TabView::~TabView() {
  // The items' views go back to their items, not down with this widget.
  removeAllItems();
  if (TabWidget* tabs = tabsOf(*this)) tabs->forgetOwner();
}

void TabView::insertItem(TabViewItem& item, size_t index) {
  if (item.tabView_) item.tabView_->removeItem(item);
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), &item);
  item.tabView_ = this;
  tabsOf(*this)->insertTab(static_cast<int>(index), widgetOf(item.view()), QString::fromStdString(item.label()));
}

void TabView::removeItem(TabViewItem& item) {
  const int index = indexOfItem(item);
  if (index < 0) return;
  TabWidget* tabs = tabsOf(*this);
  if (tabs) {
    tabs->removeTab(index);
    if (QWidget* page = widgetOf(item.view())) page->setParent(nullptr);
  }
  items_.erase(items_.begin() + index);
  item.tabView_ = nullptr;
}

void TabView::removeAllItems() {
  while (!items_.empty()) removeItem(*items_.back());
}

size_t TabView::itemCount() const { return items_.size(); }
TabViewItem* TabView::itemAt(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
int TabView::indexOfItem(const TabViewItem& item) const {
  const auto found = std::find(items_.begin(), items_.end(), &item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

TabViewItem* TabView::selectedItem() const {
  const int index = tabsOf(*this)->currentIndex();
  return index < 0 ? nullptr : itemAt(static_cast<size_t>(index));
}

void TabView::selectItem(TabViewItem& item) {
  const int index = indexOfItem(item);
  if (index >= 0) tabsOf(*this)->setCurrentIndex(index);
}

void TabView::setDidSelectHandler(std::function<void(TabViewItem&)> handler) { handlers_->didSelect = std::move(handler); }
void TabView::setCanInsertHandler(std::function<bool(TabViewItem&)> handler) { handlers_->canInsert = std::move(handler); }
void TabView::setDragEndedHandler(std::function<void(TabViewItem&, bool)> handler) {
  handlers_->dragEnded = std::move(handler);
}

void TabView::setStripMouseDownHandler(std::function<void()> handler) {
  handlers_->stripMouseDown = std::move(handler);
}

void TabView::stripMouseDown() {
  if (handlers_->stripMouseDown) handlers_->stripMouseDown();
}

bool TabView::canInsert(TabViewItem& item) const {
  if (item.tabView_ == this) return true;  // reordering within one tab view
  return handlers_->canInsert ? handlers_->canInsert(item) : false;
}

bool TabView::dropItem(TabViewItem& item, size_t index) {
  if (!canInsert(item)) return false;
  insertItem(item, index);
  selectItem(item);
  if (handlers_->didSelect) handlers_->didSelect(item);
  return true;
}

void TabView::dragEnded(TabViewItem& item, bool dropped) {
  if (handlers_->dragEnded) handlers_->dragEnded(item, dropped);
}

void TabView::setStripColor(const Color& color) {
  QTabBar* bar = tabsOf(*this)->tabBar();
  bar->setAutoFillBackground(true);
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, toQColor(color));
  bar->setPalette(palette);
}

}  // namespace platform::appkit
