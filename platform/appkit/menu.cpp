#include "platform/appkit/menu.h"

#include <QKeySequence>
#include <QTimer>

#include "platform/appkit/menu_impl.h"

namespace platform::appkit {

namespace {

QKeySequence shortcutFor(const std::string& key) {
  if (key.empty()) return {};
  if (key.size() == 1) {
    const char c = key[0];
    const bool shifted = c >= 'A' && c <= 'Z';
    const QString letter = QString(QChar(c)).toUpper();
    return QKeySequence(QStringLiteral("Ctrl+") + (shifted ? QStringLiteral("Shift+") : QString()) + letter);
  }
  // Named keys (the arrows) are taken as they are.
  return QKeySequence(QString::fromStdString(key));
}

}  // namespace

MenuItem::MenuItem() : impl_(std::make_unique<Impl>()) {
  impl_->action = std::make_unique<QAction>();
  QObject::connect(impl_->action.get(), &QAction::triggered, [this]() {
    // A key equivalent may reach an item that was validated long ago.
    Menu* owner = impl_->owner;
    if (owner && owner->autoenablesItems() && owner->impl().validator && !impl_->actionName.empty() &&
        !owner->impl().validator(*this))
      return;
    if (impl_->handler) impl_->handler(*this);
  });
}

MenuItem::MenuItem(std::string title, std::string action, std::string keyEquivalent, int tag) : MenuItem() {
  setTitle(title);
  setAction(action);
  setKeyEquivalent(keyEquivalent);
  setTag(tag);
}

std::unique_ptr<MenuItem> MenuItem::separator() {
  std::unique_ptr<MenuItem> item(new MenuItem());
  item->impl_->separator = true;
  item->impl_->action->setSeparator(true);
  item->impl_->action->setEnabled(false);
  return item;
}

MenuItem::~MenuItem() = default;

bool MenuItem::isSeparator() const { return impl_->separator; }
const std::string& MenuItem::title() const { return impl_->title; }
void MenuItem::setTitle(const std::string& title) {
  impl_->title = title;
  impl_->action->setText(QString::fromStdString(title));
}
const std::string& MenuItem::keyEquivalent() const { return impl_->keyEquivalent; }
void MenuItem::setKeyEquivalent(const std::string& key) {
  impl_->keyEquivalent = key;
  impl_->action->setShortcut(shortcutFor(key));
}
int MenuItem::tag() const { return impl_->tag; }
void MenuItem::setTag(int tag) { impl_->tag = tag; }
bool MenuItem::isEnabled() const { return impl_->action->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { impl_->action->setEnabled(enabled); }
int MenuItem::state() const { return impl_->state; }
void MenuItem::setState(int state) {
  impl_->state = state;
  // An item that has a state shows it, off included.
  impl_->action->setCheckable(true);
  impl_->action->setChecked(state == kStateOn);
}
const std::string& MenuItem::representedObject() const { return impl_->representedObject; }
void MenuItem::setRepresentedObject(const std::string& object) { impl_->representedObject = object; }
const std::string& MenuItem::action() const { return impl_->actionName; }
void MenuItem::setAction(const std::string& action) { impl_->actionName = action; }
void MenuItem::setHandler(Handler handler) { impl_->handler = std::move(handler); }
void MenuItem::perform() {
  if (impl_->action->isEnabled() && !impl_->separator) impl_->action->trigger();
}
Menu* MenuItem::submenu() const { return impl_->submenu.get(); }
void MenuItem::setSubmenu(std::unique_ptr<Menu> submenu) {
  impl_->submenu = std::move(submenu);
  impl_->action->setMenu(impl_->submenu ? impl_->submenu->impl().menu.get() : nullptr);
}
Menu* MenuItem::menu() const { return impl_->owner; }

Menu::Menu(std::string title) : impl_(std::make_unique<Impl>()) {
  impl_->title = std::move(title);
  impl_->menu = std::make_unique<QMenu>(QString::fromStdString(impl_->title));
  QObject::connect(impl_->menu.get(), &QMenu::aboutToShow, [this]() { update(); });
  // Validation is for what the open menu shows: once it closes, the key
  // equivalents of its items reach them again and are validated when pressed
  // (an item disabled a minute ago may act now).
  QObject::connect(impl_->menu.get(), &QMenu::aboutToHide, [this]() {
    if (impl_->autoenables)
      for (const auto& item : impl_->items)
        if (!item->isSeparator() && !item->action().empty()) item->setEnabled(true);
    // After the chosen item's action (which follows the hide) has run.
    if (impl_->closeHandler)
      QTimer::singleShot(0, impl_->menu.get(), [this] {
        if (impl_->closeHandler) impl_->closeHandler(*this);
      });
  });
}

Menu::~Menu() {
  // The items' actions go first, while the menu they are listed in exists.
  for (auto& item : impl_->items) impl_->menu->removeAction(item->impl().action.get());
  impl_->items.clear();
}

const std::string& Menu::title() const { return impl_->title; }
size_t Menu::itemCount() const { return impl_->items.size(); }
MenuItem* Menu::itemAt(size_t index) const { return index < impl_->items.size() ? impl_->items[index].get() : nullptr; }

MenuItem* Menu::itemWithTag(int tag) const {
  for (const auto& item : impl_->items)
    if (item->tag() == tag) return item.get();
  return nullptr;
}

MenuItem* Menu::itemWithAction(const std::string& action) const {
  for (const auto& item : impl_->items)
    if (item->action() == action) return item.get();
  return nullptr;
}

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item) { return insertItem(std::move(item), impl_->items.size()); }

MenuItem* Menu::insertItem(std::unique_ptr<MenuItem> item, size_t index) {
  if (!item) return nullptr;
  if (index > impl_->items.size()) index = impl_->items.size();
  QAction* before = index < impl_->items.size() ? impl_->items[index]->impl().action.get() : nullptr;
  impl_->menu->insertAction(before, item->impl().action.get());
  item->impl().owner = this;
  MenuItem* raw = item.get();
  impl_->items.insert(impl_->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  return raw;
}

std::unique_ptr<MenuItem> Menu::removeItemAt(size_t index) {
  if (index >= impl_->items.size()) return nullptr;
  std::unique_ptr<MenuItem> item = std::move(impl_->items[index]);
  impl_->items.erase(impl_->items.begin() + static_cast<std::ptrdiff_t>(index));
  impl_->menu->removeAction(item->impl().action.get());
  item->impl().owner = nullptr;
  return item;
}

void Menu::removeAllItems() {
  while (!impl_->items.empty()) removeItemAt(impl_->items.size() - 1);
}

void Menu::setAutoenablesItems(bool autoenables) { impl_->autoenables = autoenables; }
bool Menu::autoenablesItems() const { return impl_->autoenables; }
void Menu::setValidator(std::function<bool(MenuItem&)> validator) { impl_->validator = std::move(validator); }
void Menu::setUpdateHandler(std::function<void(Menu&)> handler) { impl_->updateHandler = std::move(handler); }
void Menu::setCloseHandler(std::function<void(Menu&)> handler) { impl_->closeHandler = std::move(handler); }

void Menu::update() {
  if (impl_->updateHandler) impl_->updateHandler(*this);
  if (!impl_->autoenables) return;
  for (const auto& item : impl_->items) {
    if (item->isSeparator()) continue;
    // Items without an action only open their submenu.
    if (item->action().empty()) continue;
    item->setEnabled(impl_->validator ? impl_->validator(*item) : static_cast<bool>(item->impl().handler));
  }
}

MainMenu& MainMenu::shared() {
  static MainMenu menu;
  return menu;
}

Menu* MainMenu::addMenu(std::unique_ptr<Menu> menu) {
  menus_.push_back(std::move(menu));
  return menus_.back().get();
}
Menu* MainMenu::insertMenu(std::unique_ptr<Menu> menu, size_t index) {
  if (index > menus_.size()) index = menus_.size();
  return menus_.insert(menus_.begin() + static_cast<std::ptrdiff_t>(index), std::move(menu))->get();
}
size_t MainMenu::menuCount() const { return menus_.size(); }
Menu* MainMenu::menuAt(size_t index) const { return index < menus_.size() ? menus_[index].get() : nullptr; }
Menu* MainMenu::menuWithTitle(const std::string& title) const {
  for (const auto& menu : menus_)
    if (menu->title() == title) return menu.get();
  return nullptr;
}
void MainMenu::removeAllMenus() { menus_.clear(); }

}  // namespace platform::appkit
