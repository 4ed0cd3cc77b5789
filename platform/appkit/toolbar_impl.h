#pragma once
// The Qt tool bar behind ours.

#include <QPointer>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolbar.h"

namespace platform::appkit {

struct Toolbar::Impl {
  std::string identifier;
  ToolbarDelegate* delegate = nullptr;
  bool allowsCustomization = false;
  bool autosaves = false;
  DisplayMode mode = DisplayMode::iconAndLabel;
  bool loaded = false;
  std::vector<std::string> shown;
  std::vector<ToolbarItem> items;
  std::unique_ptr<QToolBar> bar;
  // Views lent by the delegate, taken back out before the bar is rebuilt.
  std::vector<QPointer<QWidget>> lentViews;
};

}  // namespace platform::appkit
