#pragma once
// Dialog tabs: each tab shows one page view that holds the tab's
// controls. Selecting another tab may be refused, as a dialog does while a
// field holds a value it cannot take.

#include <functional>
#include <string>

#include "platform/appkit/window.h"

namespace platform::appkit {

class GuardedTabView : public View {
 public:
  explicit GuardedTabView(const Rect& frame);

  // A new page at the end; the tab view owns it. Views added to the page
  // are placed in the page's coordinates.
  ContainerView* addTab(const std::string& title);
  int tabCount() const;
  std::string tabTitle(int index) const;
  int selectedIndex() const;
  // Selects the tab without asking the handler; out-of-range is ignored.
  void selectIndex(int index);
  // Asked before the user's choice of another tab takes effect; false
  // keeps the current tab.
  void setShouldSelectHandler(std::function<bool(int index)> handler);
  // The size a page gets inside the tab view.
  Size pageSize() const;
};

}  // namespace platform::appkit
