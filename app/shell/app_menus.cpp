#include "app/shell/app_menus.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

#include "app/burn/burn_controller.h"
#include "app/document/plist_forms.h"
#include "app/shell/resources.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

namespace {

// The actions the delegate performs itself.
const char* const kDelegateActions[] = {
    "openMainLevelMeter:", "toggleSimulationMode:", "toggleBurnAsSession:", "toggleUnderrunProtection:",
    "ejectDisc:",          "aboutSenvola:",         "presentPreferences:", "startAuManager:",
    "openPlugInWindow:",   "searchRecorder:",       "recorderInfo:"};

bool isDelegateAction(const std::string& action) {
  for (const char* ours : kDelegateActions)
    if (action == ours) return true;
  return false;
}

std::string localizedTitle(const char* key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

// A URL from text: it needs a scheme and may not hold blanks.
std::optional<std::string> urlFromString(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  for (size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' && text[i] != '.')
      return std::nullopt;
  for (char c : text)
    if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;
  return text;
}

}  // namespace

std::string SvFileUrlFromPath(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

SvAppMenus::SvAppMenus(platform::appkit::MainMenu& mainMenu, SvMenuHooks hooks)
    : m_mainMenu(mainMenu), m_hooks(std::move(hooks)) {
  setActionHandler("openMainLevelMeter:", [this](MenuItem&) { openMainLevelMeter(); });
  setActionHandler("toggleSimulationMode:", [this](MenuItem& sender) { toggleSimulationMode(sender); });
  setActionHandler("toggleBurnAsSession:", [this](MenuItem& sender) { toggleBurnAsSession(sender); });
  setActionHandler("toggleUnderrunProtection:", [this](MenuItem& sender) { toggleUnderrunProtection(sender); });
  setActionHandler("ejectDisc:", [this](MenuItem&) { ejectDisc(); });
  setActionHandler("aboutSenvola:", [this](MenuItem&) { m_hooks.showAbout(); });
  setActionHandler("presentPreferences:", [this](MenuItem&) { m_hooks.presentPreferences(); });
  setActionHandler("startAuManager:", [this](MenuItem&) { m_hooks.startAuManager(); });
  setActionHandler("openHelpMenuItem:", [this](MenuItem& sender) { openHelpMenuItem(sender); });

  Menu* app = addMenu("Senvola");
  addItem(*app, "About Senvola", "aboutSenvola:");
  app->addItem(MenuItem::separator());
  addItem(*app, "Preferences...", "presentPreferences:", ",");
  addItem(*app, "Plug-in Manager...", "startAuManager:");
  app->addItem(MenuItem::separator());
  addItem(*app, "Quit Senvola", "terminate:", "q");

  Menu* file = addMenu("File");
  addItem(*file, "New", "newDocument:", "n");
  addItem(*file, "Open...", "openDocument:", "o");
  MenuItem* recent = file->addItem(std::make_unique<MenuItem>("Open Recent"));
  recent->setSubmenu(std::make_unique<Menu>("Open Recent"));
  m_openRecentMenu = recent->submenu();
  m_openRecentMenu->setAutoenablesItems(false);
  m_openRecentMenu->setUpdateHandler([this](Menu& menu) { m_hooks.populateOpenRecent(menu); });
  file->addItem(MenuItem::separator());
  addItem(*file, "Close", "performClose:", "w");
  addItem(*file, "Save", "saveDocument:", "s");
  addItem(*file, "Save As...", "saveDocumentAs:", "S");

  m_viewMenu = addMenu("View");
  m_viewMenu->setAutoenablesItems(false);
  addItem(*m_viewMenu, "Zoom In", "zoomIn:", "Down");
  addItem(*m_viewMenu, "Zoom Out", "zoomOut:", "Up");
  addItem(*m_viewMenu, "Next Track Start", "nextTrackStart:", "Right");
  addItem(*m_viewMenu, "Previous Track Start", "prevTrackStart:", "Left");
  m_viewMenu->setUpdateHandler([this](Menu& menu) { menuNeedsUpdate(menu); });
  for (size_t i = 0; i < m_viewMenu->itemCount(); ++i) m_viewMenu->itemAt(i)->setEnabled(false);

  Menu* burn = addMenu("Burn");
  auto stateOf = [](bool on) { return on ? MenuItem::kStateOn : MenuItem::kStateOff; };
  addItem(*burn, "Simulation Mode", "toggleSimulationMode:")->setState(stateOf(SvBurnOption_IsSimulation()));
  addItem(*burn, "Burn as Session", "toggleBurnAsSession:")->setState(stateOf(SvBurnOption_IsBurnAsSession()));
  addItem(*burn, "Underrun Protection", "toggleUnderrunProtection:")->setState(stateOf(SvBurnOption_IsUnderrunProtection()));
  burn->addItem(MenuItem::separator());
  addItem(*burn, "Eject Disc", "ejectDisc:", "e");

  Menu* window = addMenu("Window");
  m_openLevelMenuItem = addItem(*window, "", "openMainLevelMeter:");
  window->setUpdateHandler([this](Menu& menu) { menuNeedsUpdate(menu); });
  updateLevelMeterMenuTitle();

  m_helpMenu = addMenu("Help");
  m_helpMenu->setAutoenablesItems(false);
}

Menu* SvAppMenus::addMenu(const std::string& title) {
  Menu* menu = m_mainMenu.addMenu(std::make_unique<Menu>(title));
  menu->setValidator([this](MenuItem& item) { return validateMenuItem(item); });
  return menu;
}

MenuItem* SvAppMenus::addItem(Menu& menu, const std::string& title, const std::string& action,
                              const std::string& key) {
  MenuItem* item = menu.addItem(std::make_unique<MenuItem>(title, action, key));
  item->setHandler([this](MenuItem& sender) { perform(sender); });
  return item;
}

void SvAppMenus::setActionHandler(const std::string& action, std::function<void(MenuItem&)> handler) {
  m_actions[action] = std::move(handler);
}

void SvAppMenus::perform(MenuItem& item) {
  auto found = m_actions.find(item.action());
  if (found != m_actions.end() && found->second) found->second(item);
}

void SvAppMenus::updateLevelMeterMenuTitle() {
  if (!m_openLevelMenuItem) return;
  m_openLevelMenuItem->setTitle(localizedTitle(m_hooks.levelMeterEditorOpen() ? "Close Pegmora" : "Open Pegmora"));
}

void SvAppMenus::menuNeedsUpdate(Menu& menu) {
  if (&menu == m_viewMenu) {
    const bool enabled = m_hooks.waveViewHasKeyboard();
    for (size_t i = 0; i < menu.itemCount(); ++i) menu.itemAt(i)->setEnabled(enabled);
    return;
  }
  updateLevelMeterMenuTitle();
}

bool SvAppMenus::validateMenuItem(MenuItem& item) {
  // Without a level meter plug-in there is no meter to open.
  if (item.action() == "openMainLevelMeter:" && !m_hooks.levelMeterExists()) return false;
  if (isDelegateAction(item.action())) return !m_hooks.currentDocumentIsBurning();
  // The others' items answer for themselves: enabled when something performs them.
  auto found = m_actions.find(item.action());
  return found != m_actions.end() && static_cast<bool>(found->second);
}

void SvAppMenus::openMainLevelMeter() {
  if (!m_hooks.levelMeterExists()) return;
  m_hooks.setLevelMeterEditorOpen(!m_hooks.levelMeterEditorOpen());
}

void SvAppMenus::toggleSimulationMode(MenuItem& sender) {
  sender.setState(SvBurnOption_ToggleSimulation() ? MenuItem::kStateOn : MenuItem::kStateOff);
}
void SvAppMenus::toggleBurnAsSession(MenuItem& sender) {
  sender.setState(SvBurnOption_ToggleBurnAsSession() ? MenuItem::kStateOn : MenuItem::kStateOff);
}
void SvAppMenus::toggleUnderrunProtection(MenuItem& sender) {
  sender.setState(SvBurnOption_ToggleUnderrunProtection() ? MenuItem::kStateOn : MenuItem::kStateOff);
}

void SvAppMenus::ejectDisc() { SvBurn_EjectAllMedia(); }

void SvAppMenus::setupHelpMenu() {
  std::optional<PropertyList> list;
  if (auto file = SvResources_Find("HelpMenu", "plist")) {
    std::ifstream in(*file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    list = platform::foundation::parsePropertyList(bytes.str());
  }
  setupHelpMenu(list);
}

void SvAppMenus::setupHelpMenu(const std::optional<PropertyList>& list) {
  if (!m_helpMenu) return;
  while (m_helpMenu->itemCount() > 0) m_helpMenu->removeItemAt(m_helpMenu->itemCount() - 1);
  m_helpMenu->setAutoenablesItems(false);
  if (!list || !list->isArray()) return;
  for (const PropertyList& element : *list->asArray()) {
    if (!element.isDictionary()) {
      m_helpMenu->addItem(MenuItem::separator());
      continue;
    }
    const std::string* title = sv::getString(element, "Title");
    MenuItem* item = addItem(*m_helpMenu, title ? *title : "", "openHelpMenuItem:");
    std::optional<std::string> url;
    if (const std::string* path = sv::getString(element, "Path")) {
      if (!path->empty() && path->front() == '/') {
        url = SvFileUrlFromPath(*path);
      } else if (!path->empty()) {
        const fs::path relative(*path);
        const std::string extension = relative.has_extension() ? relative.extension().string().substr(1) : "";
        if (auto found = SvResources_Find(relative.stem().string(), extension, relative.parent_path().string()))
          url = SvFileUrlFromPath(found->string());
      }
    }
    if (const std::string* text = sv::getString(element, "URL"))
      if (auto made = urlFromString(*text)) url = made;
    if (url) item->setRepresentedObject(*url);
    item->setEnabled(url.has_value());
  }
}

void SvAppMenus::openHelpMenuItem(MenuItem& sender) {
  if (!sender.representedObject().empty()) m_hooks.openUrl(sender.representedObject());
}

void SvAppMenus::fixActionsForArrowKeyCommands() {
  static const std::pair<const char*, const char*> kRetarget[] = {
      {"nextTrackStart:", "moveRight:"}, {"prevTrackStart:", "moveLeft:"}, {"zoomOut:", "moveUp:"},
      {"zoomIn:", "moveDown:"}};
  for (size_t m = 0; m < m_mainMenu.menuCount(); ++m) {
    Menu* menu = m_mainMenu.menuAt(m);
    for (size_t i = 0; i < menu->itemCount(); ++i) {
      MenuItem* item = menu->itemAt(i);
      for (const auto& [from, to] : kRetarget)
        if (item->action() == from) item->setAction(to);
    }
  }
}

void SvViewMenuStash::populate(Menu& menu, bool hideItems) {
  if (hideItems) {
    while (menu.itemCount() > 0) m_items.push_back(menu.removeItemAt(0));
    return;
  }
  for (auto& item : m_items) menu.addItem(std::move(item));
  m_items.clear();
}
