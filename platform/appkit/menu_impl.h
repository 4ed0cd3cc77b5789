#pragma once
// The Qt objects behind menus and items (private to the window layer).

#include <QAction>
#include <QMenu>

#include <memory>
#include <vector>

#include "platform/appkit/menu.h"

namespace platform::appkit {

struct MenuItem::Impl {
  std::unique_ptr<QAction> action;
  bool separator = false;
  std::string title;
  std::string keyEquivalent;
  int tag = 0;
  int state = MenuItem::kStateOff;
  std::string representedObject;
  std::string actionName;
  Handler handler;
  std::unique_ptr<Menu> submenu;
  Menu* owner = nullptr;
};

struct Menu::Impl {
  std::unique_ptr<QMenu> menu;
  std::string title;
  std::vector<std::unique_ptr<MenuItem>> items;
  bool autoenables = true;
  std::function<bool(MenuItem&)> validator;
  std::function<void(Menu&)> updateHandler;
  std::function<void(Menu&)> closeHandler;
};

}  // namespace platform::appkit
