#pragma once
// Tab views whose tabs the user can drag from one tab view to another (of
// the same owner's choosing). A tab item outlives the tab views it passes
// through: its owner keeps it, a tab view only shows it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

class TabView;

class TabViewItem {
 public:
  TabViewItem(std::string identifier, std::string label, std::unique_ptr<View> view);
  ~TabViewItem();
  TabViewItem(const TabViewItem&) = delete;
  TabViewItem& operator=(const TabViewItem&) = delete;

  const std::string& identifier() const { return identifier_; }
  const std::string& label() const { return label_; }
  void setLabel(const std::string& label);
  View& view() { return *view_; }
  // The tab view showing the item; null when none does.
  TabView* tabView() const { return tabView_; }

 private:
  friend class TabView;
  std::string identifier_;
  std::string label_;
  std::unique_ptr<View> view_;
  TabView* tabView_ = nullptr;
};

class TabView : public View {
 public:
  explicit TabView(const Rect& frame);
  ~TabView() override;

  // Shows the item at `index` (clamped), taking it from the tab view that
  // showed it before.
  void insertItem(TabViewItem& item, size_t index);
  void addItem(TabViewItem& item) { insertItem(item, itemCount()); }
  void removeItem(TabViewItem& item);
  void removeAllItems();
  size_t itemCount() const;
  TabViewItem* itemAt(size_t index) const;
  // -1 when the item is not here.
  int indexOfItem(const TabViewItem& item) const;

  TabViewItem* selectedItem() const;
  void selectItem(TabViewItem& item);

  // The user chose a tab.
  void setDidSelectHandler(std::function<void(TabViewItem& item)> handler);
  // Asked before a tab dragged here from another tab view is dropped.
  void setCanInsertHandler(std::function<bool(TabViewItem& item)> handler);
  // After a tab dragged out of this tab view was let go: `dropped` is false
  // when it landed on no tab view that took it.
  void setDragEndedHandler(std::function<void(TabViewItem& item, bool dropped)> handler);
  // After a mouse press on the tab strip (the tabs or the strip beside
  // them) has been handled: the tab clicked is then selected.
  void setStripMouseDownHandler(std::function<void()> handler);
  void stripMouseDown();
  // Asked whether a drop of the item here would be taken.
  bool canInsert(TabViewItem& item) const;
  // What a drop does: the item moves here at `index` and is selected.
  bool dropItem(TabViewItem& item, size_t index);
  // Tells the drag-ended handler (the tab bar calls it after a drag).
  void dragEnded(TabViewItem& item, bool dropped);

  // The colour of the strip behind the tabs.
  void setStripColor(const Color& color);

  struct Handlers;

 private:
  std::vector<TabViewItem*> items_;
  std::unique_ptr<Handlers> handlers_;
};

}  // namespace platform::appkit
