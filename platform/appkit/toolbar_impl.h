#pragma once
// The Qt tool bar behind ours.

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <utility>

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
  // The actions of the items that are buttons, by identifier.
  std::vector<std::pair<std::string, QPointer<QAction>>> actions;
  Validator validator;
  // Watches the bar's window for the moments the items are validated.
  std::unique_ptr<QObject> validationTrigger;
  QTimer validationTimer;
  bool validationPending = false;
};

}  // namespace platform::appkit
