#pragma once
// A window's toolbar: items made on request by its delegate from their
// identifiers, a default and an allowed set, a palette in which the user
// chooses the items, and the chosen set remembered under the toolbar's
// identifier for every toolbar with that identifier.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

struct ToolbarItem {
  std::string identifier;
  std::string label;
  std::string paletteLabel;
  std::string toolTip;
  Image image;
  std::function<void()> action;
  // A view shown in place of a button (not owned; it must outlive the
  // toolbar's use of it), with its fixed size.
  View* view = nullptr;
  Size minSize;
  Size maxSize;
};

class ToolbarDelegate {
 public:
  virtual ~ToolbarDelegate() = default;
  virtual std::vector<std::string> defaultItemIdentifiers() = 0;
  virtual std::vector<std::string> allowedItemIdentifiers() = 0;
  // Nothing for an identifier the delegate does not know.
  virtual std::optional<ToolbarItem> itemForIdentifier(const std::string& identifier, bool willBeInserted) = 0;
};

class Toolbar {
 public:
  static constexpr const char* kSeparatorIdentifier = "SeparatorToolbarItem";
  static constexpr const char* kSpaceIdentifier = "SpaceToolbarItem";
  static constexpr const char* kFlexibleSpaceIdentifier = "FlexibleSpaceToolbarItem";

  enum class DisplayMode { iconAndLabel = 1, iconOnly = 2, labelOnly = 3 };

  // The delegate is not owned and must outlive the toolbar.
  Toolbar(std::string identifier, ToolbarDelegate& delegate);
  ~Toolbar();
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;

  const std::string& identifier() const;
  void setAllowsUserCustomization(bool allows);
  bool allowsUserCustomization() const;
  // Remembers the user's set in the user defaults and starts from it.
  void setAutosavesConfiguration(bool autosaves);
  void setDisplayMode(DisplayMode mode);
  DisplayMode displayMode() const;

  // The identifiers shown, in order; at first the remembered set or the
  // delegate's default one.
  std::vector<std::string> itemIdentifiers() const;
  // Shows these (those the delegate makes no item for are left out).
  void setItemIdentifiers(const std::vector<std::string>& identifiers);
  const ToolbarItem* itemWithIdentifier(const std::string& identifier) const;
  // As a click on the item; false when it is not shown, is disabled or has
  // no action.
  bool performItem(const std::string& identifier);

  // Which items may be used now, asked by identifier. The toolbar asks it
  // for each shown item that has an action (never for a view item or the
  // standard ones) when its window becomes key, after each mouse and key
  // event of that window, every half second while the toolbar is shown,
  // after the items change, and when validateVisibleItems() is called;
  // always on the main thread. Without a validator every item is enabled.
  // A disabled item is drawn greyed and takes no click.
  using Validator = std::function<bool(const std::string& identifier)>;
  void setValidator(Validator validator);
  // Asks the validator now; called from another thread the pass is made
  // on the main thread a moment later.
  void validateVisibleItems();
  // False for an item that is not shown or that the validator disabled.
  bool isItemEnabled(const std::string& identifier) const;

  // The palette of the allowed items; runs until the user closes it.
  void runCustomizationPalette();

  // The key under which the set is remembered.
  std::string autosaveKey() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void rebuild();
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
