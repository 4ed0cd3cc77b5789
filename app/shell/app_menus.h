#pragma once
// The application-wide menus: the menu bar the windows show, the View menu
// that works only for the wave view, the level meter item, the burn option
// toggles, the About, Preferences and Audio Unit manager commands, the Help
// menu built from the "HelpMenu" list, and the arrow-key commands turned
// into the standard move actions.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/dialogs/prefs_dialog.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/property_list.h"

// What the menus ask of the rest of the program. Every member has a default
// that fits a program without a level meter and without a wave view.
struct SvMenuHooks {
  // The key window is a document window whose wave view has the keyboard.
  std::function<bool()> waveViewHasKeyboard = [] { return false; };
  // The current document is being burnt.
  std::function<bool()> currentDocumentIsBurning = [] { return false; };
  // The main level meter: whether it exists, whether its editor is open,
  // and opening or closing the editor.
  std::function<bool()> levelMeterExists = [] { return false; };
  std::function<bool()> levelMeterEditorOpen = [] { return false; };
  std::function<void(bool open)> setLevelMeterEditorOpen = [](bool) {};
  // The system's viewer for a URL.
  std::function<void(const std::string& url)> openUrl = [](const std::string&) {};
  // The About box, the preferences dialog, the Audio Unit manager and the
  // Open Recent menu's contents.
  std::function<void()> showAbout = [] {};
  std::function<void()> presentPreferences = [] { SvDlog_RunPreferences(); };
  std::function<void()> startAuManager = [] {};
  std::function<void(platform::appkit::Menu& openRecent)> populateOpenRecent = [](platform::appkit::Menu&) {};
};

class SvAppMenus {
 public:
  // Builds the menu bar into `mainMenu`.
  SvAppMenus(platform::appkit::MainMenu& mainMenu, SvMenuHooks hooks);

  // The actions items carry, each with what performs it; the application
  // adds those of the documents and of the application object.
  void setActionHandler(const std::string& action, std::function<void(platform::appkit::MenuItem&)> handler);
  // Performs the item's current action.
  void perform(platform::appkit::MenuItem& item);

  platform::appkit::MenuItem* openLevelMenuItem() const { return m_openLevelMenuItem; }
  platform::appkit::Menu* viewMenu() const { return m_viewMenu; }
  platform::appkit::Menu* helpMenu() const { return m_helpMenu; }
  platform::appkit::Menu* openRecentMenu() const { return m_openRecentMenu; }

  // "Close Pegmora" while the level meter's editor is open, else "Open Pegmora".
  void updateLevelMeterMenuTitle();
  // The View menu's items are enabled only for the wave view.
  void menuNeedsUpdate(platform::appkit::Menu& menu);
  // The commands the delegate performs are refused while the current
  // document is burnt.
  bool validateMenuItem(platform::appkit::MenuItem& item);

  void openMainLevelMeter();
  // Flip a burn option and show its new state on the sender.
  void toggleSimulationMode(platform::appkit::MenuItem& sender);
  void toggleBurnAsSession(platform::appkit::MenuItem& sender);
  void toggleUnderrunProtection(platform::appkit::MenuItem& sender);
  void ejectDisc();

  // Rebuilds the Help menu from the list (an array: a dictionary with
  // "Title" and "Path" or "URL" per item, anything else a separator).
  void setupHelpMenu();
  void setupHelpMenu(const std::optional<platform::foundation::PropertyList>& list);
  void openHelpMenuItem(platform::appkit::MenuItem& sender);
  // The arrow-key commands of every menu of the bar become the standard
  // move actions, which a text field being edited answers first.
  void fixActionsForArrowKeyCommands();

 private:
  platform::appkit::Menu* addMenu(const std::string& title);
  platform::appkit::MenuItem* addItem(platform::appkit::Menu& menu, const std::string& title,
                                      const std::string& action, const std::string& key = {});

  platform::appkit::MainMenu& m_mainMenu;
  SvMenuHooks m_hooks;
  std::map<std::string, std::function<void(platform::appkit::MenuItem&)>> m_actions;
  platform::appkit::MenuItem* m_openLevelMenuItem = nullptr;
  platform::appkit::Menu* m_viewMenu = nullptr;
  platform::appkit::Menu* m_helpMenu = nullptr;
  platform::appkit::Menu* m_openRecentMenu = nullptr;
};

// The View menu's items while the menu is asked to show none: taken out
// with true, put back in their order with false.
class SvViewMenuStash {
 public:
  void populate(platform::appkit::Menu& menu, bool hideItems);
  size_t size() const { return m_items.size(); }

 private:
  std::vector<std::unique_ptr<platform::appkit::MenuItem>> m_items;
};

// A file URL for an absolute path.
std::string SvFileUrlFromPath(const std::string& path);
