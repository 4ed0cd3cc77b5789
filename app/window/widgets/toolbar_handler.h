#pragma once
// The document window's toolbar: its items, their texts, pictures and
// actions, the default and allowed sets, and the counter it holds.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/widgets/toolbar_counter.h"
#include "platform/appkit/toolbar.h"

inline constexpr const char* kSvDocToolbarIdentifier = "ToolbarIdentifier_docWind";

// What the toolbar's items ask of the window's controller.
class SvToolbarActions {
 public:
  virtual ~SvToolbarActions() = default;
  // Called with the item's action name ("toolbarItem_burn:"); the customize
  // item's "runToolbarCustomizationPalette:" goes to the window instead.
  virtual void toolbarAction(const std::string& actionName) = 0;
};

// One row of the toolbar's vocabulary.
struct SvToolbarItemSpec {
  const char* identifier;
  const char* label;
  const char* toolTip;
  const char* image;   // none for the counter
  const char* action;  // none for the counter
};

// Every item the handler makes, in its order of testing.
const std::vector<SvToolbarItemSpec>& SvToolbar_ItemSpecs();

class SvToolbarHandler final : public platform::appkit::ToolbarDelegate {
 public:
  using PictureSource = std::function<platform::appkit::Image(const std::string& name)>;

  // Null when the counter cannot be made. The controller is not owned.
  static std::unique_ptr<SvToolbarHandler> initWithController(SvToolbarActions& controller,
                                                              PictureSource pictures = {});

  // A toolbar with this handler as delegate; the window installs it.
  std::unique_ptr<platform::appkit::Toolbar> setupToolbar();

  std::vector<std::string> defaultItemIdentifiers() override;
  std::vector<std::string> allowedItemIdentifiers() override;
  std::optional<platform::appkit::ToolbarItem> itemForIdentifier(const std::string& identifier,
                                                                  bool willBeInserted) override;
  bool validateToolbarItem(const platform::appkit::ToolbarItem&) const { return true; }

  SvToolbarCounter& toolbarCounter() { return *m_toolbarCounter; }
  void updateCounterTime(int64_t frames, int trackNumber, int indexNumber);

  // The toolbar the window shows, for the customize item.
  void setToolbar(platform::appkit::Toolbar* toolbar) { m_toolbar = toolbar; }

 private:
  SvToolbarHandler(SvToolbarActions& controller, std::unique_ptr<SvToolbarCounter> counter, PictureSource pictures);

  SvToolbarActions& m_docwController;
  std::unique_ptr<SvToolbarCounter> m_toolbarCounter;
  PictureSource m_pictures;
  platform::appkit::Toolbar* m_toolbar = nullptr;
};
