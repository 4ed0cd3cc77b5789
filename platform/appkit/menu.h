#pragma once
// Menus and their items. An item carries a title, a key equivalent, a tag,
// an on/off state, a represented object and an action: a name that says
// what it asks for ("openHelpMenuItem:") and the handler that performs it.
// A menu either enables its items itself, asking its validator for each
// item before it opens, or leaves their enabling to its owner.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::appkit {

class Menu;

class MenuItem {
 public:
  using Handler = std::function<void(MenuItem& sender)>;

  static constexpr int kStateOff = 0;
  static constexpr int kStateOn = 1;
  static constexpr int kStateMixed = -1;

  // A key equivalent is one character ("n", "O" with shift) or a key name
  // ("Right", "Left", "Up", "Down"), pressed with the command key.
  explicit MenuItem(std::string title, std::string action = {}, std::string keyEquivalent = {}, int tag = 0);
  static std::unique_ptr<MenuItem> separator();
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  bool isSeparator() const;
  const std::string& title() const;
  void setTitle(const std::string& title);
  const std::string& keyEquivalent() const;
  void setKeyEquivalent(const std::string& key);
  int tag() const;
  void setTag(int tag);
  bool isEnabled() const;
  void setEnabled(bool enabled);
  int state() const;
  void setState(int state);
  // A URL or any text the item stands for; empty for none.
  const std::string& representedObject() const;
  void setRepresentedObject(const std::string& object);

  const std::string& action() const;
  void setAction(const std::string& action);
  // Performs the action when the item is chosen.
  void setHandler(Handler handler);
  // Chooses the item as a click would: nothing when it is disabled.
  void perform();

  Menu* submenu() const;
  void setSubmenu(std::unique_ptr<Menu> submenu);
  Menu* menu() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  MenuItem();
  friend class Menu;
  std::unique_ptr<Impl> impl_;
};

class Menu {
 public:
  explicit Menu(std::string title);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& title() const;
  size_t itemCount() const;
  MenuItem* itemAt(size_t index) const;
  MenuItem* itemWithTag(int tag) const;
  MenuItem* itemWithAction(const std::string& action) const;
  MenuItem* addItem(std::unique_ptr<MenuItem> item);
  MenuItem* insertItem(std::unique_ptr<MenuItem> item, size_t index);
  // Takes the item out; the caller owns it.
  std::unique_ptr<MenuItem> removeItemAt(size_t index);
  void removeAllItems();

  // On by default: the validator decides each item's enabling before the
  // menu opens. Off: items keep the enabling their owner gives them.
  void setAutoenablesItems(bool autoenables);
  bool autoenablesItems() const;
  void setValidator(std::function<bool(MenuItem&)> validator);
  // Runs before the menu opens, before validation.
  void setUpdateHandler(std::function<void(Menu&)> handler);
  // Runs after the menu closed (its chosen item may not have acted yet).
  void setCloseHandler(std::function<void(Menu&)> handler);
  // What happens before the menu opens: the update handler, then the
  // validation of every item that has an action.
  void update();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The application's menu bar, shown in every window that asks for it.
class MainMenu {
 public:
  static MainMenu& shared();
  Menu* addMenu(std::unique_ptr<Menu> menu);
  // Puts the menu at the index (at the end past the last one); windows made
  // afterwards show it there.
  Menu* insertMenu(std::unique_ptr<Menu> menu, size_t index);
  size_t menuCount() const;
  Menu* menuAt(size_t index) const;
  Menu* menuWithTitle(const std::string& title) const;
  void removeAllMenus();

 private:
  std::vector<std::unique_ptr<Menu>> menus_;
};

}  // namespace platform::appkit
