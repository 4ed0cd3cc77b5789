#include "platform/appkit/guarded_tab_view.h"

#include <QTabBar>
#include <QTabWidget>

#include <memory>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

// Keeps the user on the current tab when the handler refuses the new one.
class GuardedTabWidget final : public QTabWidget {
 public:
  std::function<bool(int)> shouldSelect;
  int lastIndex = -1;
  bool reverting = false;

  GuardedTabWidget() {
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
      if (reverting) return;
      if (lastIndex >= 0 && index != lastIndex && shouldSelect && !shouldSelect(index)) {
        reverting = true;
        setCurrentIndex(lastIndex);
        reverting = false;
        return;
      }
      lastIndex = index;
    });
  }
};

GuardedTabWidget* tabsOf(const View& view) {
  return static_cast<GuardedTabWidget*>(const_cast<View&>(view).impl().widget.data());
}

}  // namespace

GuardedTabView::GuardedTabView(const Rect& frame) : View(implWith(new GuardedTabWidget(), frame)) {}

ContainerView* GuardedTabView::addTab(const std::string& title) {
  const Size size = pageSize();
  ContainerView* page = addSubview(std::make_unique<ContainerView>(Rect{{0, 0}, size}));
  GuardedTabWidget* tabs = tabsOf(*this);
  tabs->addTab(page->impl().widget.data(), QString::fromStdString(title));
  if (tabs->lastIndex < 0) tabs->lastIndex = tabs->currentIndex();
  return page;
}

int GuardedTabView::tabCount() const { return tabsOf(*this)->count(); }

std::string GuardedTabView::tabTitle(int index) const { return tabsOf(*this)->tabText(index).toStdString(); }

int GuardedTabView::selectedIndex() const { return tabsOf(*this)->currentIndex(); }

void GuardedTabView::selectIndex(int index) {
  GuardedTabWidget* tabs = tabsOf(*this);
  if (index < 0 || index >= tabs->count()) return;
  tabs->reverting = true;
  tabs->setCurrentIndex(index);
  tabs->lastIndex = index;
  tabs->reverting = false;
}

void GuardedTabView::setShouldSelectHandler(std::function<bool(int)> handler) {
  tabsOf(*this)->shouldSelect = std::move(handler);
}

Size GuardedTabView::pageSize() const {
  const GuardedTabWidget* tabs = tabsOf(*this);
  const int barHeight = tabs->tabBar()->sizeHint().height();
  // The frame around the pages takes a few pixels on each side.
  return {static_cast<double>(tabs->width() - 8), static_cast<double>(tabs->height() - barHeight - 8)};
}

}  // namespace platform::appkit
