#include "app/window/lists/plugin_menus.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_file_panels.h"
#include "app/playback/plugin_files.h"
#include "app/playback/plugin_folders.h"
#include "app/playback/plugin_instance.h"
#include "engine/engine_interface.h"
#include "platform/foundation/string_tables.h"

namespace fs = std::filesystem;
using platform::appkit::Menu;
using platform::appkit::MenuItem;

namespace {

std::unique_ptr<SvPiMenuElem>& catalogueTree() {
  static std::unique_ptr<SvPiMenuElem> root;
  return root;
}

std::string localized(const char* key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

std::vector<std::string> splitName(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t colon = name.find(':', start);
    parts.push_back(name.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

// The identity an add-menu item carries, kept in its represented object.
std::string encodeID(const SvPiID& id) {
  return std::to_string(id.m_uniqueID) + "/" + std::to_string(id.m_manufacturerID) + "/" +
         std::to_string(id.m_numIns) + "/" + std::to_string(id.m_numOuts);
}

std::optional<SvPiID> decodeID(const std::string& text) {
  SvPiID id;
  unsigned long unique = 0, ins = 0, outs = 0;
  long sub = 0;
  if (std::sscanf(text.c_str(), "%lu/%ld/%lu/%lu", &unique, &sub, &ins, &outs) != 4) return std::nullopt;
  id.m_uniqueID = static_cast<uint32_t>(unique);
  id.m_manufacturerID = static_cast<int32_t>(sub);
  id.m_numIns = static_cast<uint8_t>(ins);
  id.m_numOuts = static_cast<uint8_t>(outs);
  return id;
}

}  // namespace

std::string SvPiMenu_ShownTitle(const std::string& name) {
  // A catalogue name may start with DEL characters: they sort it after its
  // siblings (the older EQs after the others) and are never shown.
  const size_t first = name.find_first_not_of('\x7f');
  return first == std::string::npos ? std::string() : name.substr(first);
}

std::unique_ptr<SvPiMenuElem> SvPiMenuElem::initWithString(const std::string& title) {
  if (title.empty()) return nullptr;
  std::unique_ptr<SvPiMenuElem> node(new SvPiMenuElem);
  node->m_thisString = title;
  return node;
}

std::unique_ptr<SvPiMenuElem> SvPiMenu_NewRoot() { return std::unique_ptr<SvPiMenuElem>(new SvPiMenuElem); }

void SvPiMenuElem::setPiIdFromDesc(SKestinDescriptor* descriptor) {
  m_piID.m_uniqueID = static_cast<uint32_t>(KestinGetDescriptorUniqueID(descriptor));
  m_piID.m_manufacturerID = KestinGetDescriptorSubID(descriptor);
  m_piID.m_numIns = static_cast<uint8_t>(KestinGetDescriptorNumIns(descriptor));
  m_piID.m_numOuts = static_cast<uint8_t>(KestinGetDescriptorNumOuts(descriptor));
}

SvPiMenuElem* SvPiMenuElem::menuElemWithString(const std::string& title) const {
  for (const auto& child : m_subMenuElems)
    if (child->m_thisString == title) return child.get();
  return nullptr;
}

SvPiMenuElem* SvPiMenuElem::addObject(std::unique_ptr<SvPiMenuElem> node) {
  if (!node) return nullptr;
  m_subMenuElems.push_back(std::move(node));
  return m_subMenuElems.back().get();
}

void SvPiMenuElem::sortMenuElems() {
  std::stable_sort(m_subMenuElems.begin(), m_subMenuElems.end(), [](const auto& a, const auto& b) {
    return strcasecmp(a->m_thisString.c_str(), b->m_thisString.c_str()) < 0;
  });
  for (auto& child : m_subMenuElems) child->sortMenuElems();
}

void SvPiMenuElem::setupMenu(Menu& menu, const std::string& action, const MenuItem::Handler& target) const {
  for (const auto& child : m_subMenuElems) child->addMenuItemToMenu(menu, action, target);
}

void SvPiMenuElem::addMenuItemToMenu(Menu& menu, const std::string& action, const MenuItem::Handler& target) const {
  if (!m_subMenuElems.empty()) {
    auto submenu = std::make_unique<Menu>("");
    setupMenu(*submenu, action, target);
    // A branch is named by the catalogue; the labels table says how the user
    // reads it on this system (third-party units are LV2 plug-ins here).
    MenuItem* item = menu.addItem(std::make_unique<MenuItem>(SvPiMenu_ShownTitle(localized(m_thisString.c_str()))));
    item->setSubmenu(std::move(submenu));
    return;
  }
  MenuItem* item = menu.addItem(std::make_unique<MenuItem>(SvPiMenu_ShownTitle(m_thisString), action));
  item->setRepresentedObject(encodeID(m_piID));
  if (target) item->setHandler(target);
}

void SvPiMenu_AddCatalogueEntry(int32_t, SKestinDescriptor* descriptor, void* user) {
  auto* root = static_cast<SvPiMenuElem*>(user);
  if (!root || !descriptor) return;
  if (KestinGetDescriptorUniqueID(descriptor) == KestinGetHiddenPluginID()) return;
  SvPiMenuElem* node = root;
  for (const std::string& part : splitName(KestinGetDescriptorName(descriptor))) {
    if (part.empty()) continue;
    SvPiMenuElem* next = node->menuElemWithString(part);
    if (!next) next = node->addObject(SvPiMenuElem::initWithString(part));
    node = next;
  }
  if (node != root) node->setPiIdFromDesc(descriptor);
}

bool SvPiMenu_SetupAddPluginMenu(const std::string& action, const MenuItem::Handler& target, Menu* menu,
                                 bool rebuild) {
  auto& root = catalogueTree();
  if (rebuild) root.reset();
  if (!root) {
    root = SvPiMenu_NewRoot();
    SvEngine_EnumCatalogue(&SvPiMenu_AddCatalogueEntry, root.get());
    root->sortMenuElems();
  }
  if (!menu) return false;
  SvMenu_RemoveItemsAfterFirst(*menu);
  root->setupMenu(*menu, action, target);
  return true;
}

bool SvPiMenu_GetPiIDOfItem(const MenuItem* item, SvPiID* id) {
  if (!item || !id) return false;
  const auto decoded = decodeID(item->representedObject());
  if (!decoded) return false;
  *id = *decoded;
  return true;
}

bool SvPiMenu_GetPiIDOfItemForChain(const MenuItem* item, const SvPluginChainOwner& owner, SvPiID* id) {
  if (!SvPiMenu_GetPiIDOfItem(item, id)) return false;
  *id = SvEngine_LayoutForChannels(*id, owner.chainChannels());
  return true;
}

void SvMenu_RemoveItemsAfterFirst(Menu& menu) {
  while (menu.itemCount() > 1) menu.removeItemAt(menu.itemCount() - 1);
}

// --- folder menus ---

int SvPiFolderMenu_AddItems(const std::optional<fs::path>& folder, Menu& menu, const MenuItem::Handler& target,
                            const std::string& action, const SvPiFileFilter& filter) {
  if (!folder) return 0;
  std::error_code error;
  fs::directory_iterator entries(*folder, error);
  if (error) return 0;
  int added = 0;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (!entry.exists(error)) continue;
    if (entry.is_directory(error)) {
      if (!entry.path().extension().empty()) continue;  // a package
      auto submenu = std::make_unique<Menu>("");
      if (SvPiFolderMenu_AddItems(entry.path(), *submenu, target, action, filter) == 0) continue;
      submenu->setAutoenablesItems(false);
      menu.addItem(std::make_unique<MenuItem>(name))->setSubmenu(std::move(submenu));
      ++added;
      continue;
    }
    if (!filter || !filter(entry.path())) continue;
    MenuItem* item = menu.addItem(std::make_unique<MenuItem>(entry.path().stem().string(), action));
    item->setRepresentedObject(entry.path().string());
    if (target) item->setHandler(target);
    ++added;
  }
  return added;
}

int SvPiFolderMenu_AddUserAndFactory(const std::optional<fs::path>& user, const std::optional<fs::path>& local,
                                     Menu& menu, const MenuItem::Handler& target, const std::string& action,
                                     const SvPiFileFilter& filter) {
  if (user && !local) return SvPiFolderMenu_AddItems(user, menu, target, action, filter);
  if (local && !user) return SvPiFolderMenu_AddItems(local, menu, target, action, filter);
  if (!user) return 0;
  int added = SvPiFolderMenu_AddItems(user, menu, target, action, filter);
  auto factory = std::make_unique<Menu>("");
  if (SvPiFolderMenu_AddItems(local, *factory, target, action, filter) > 0) {
    menu.addItem(std::make_unique<MenuItem>("Factory"))->setSubmenu(std::move(factory));
    ++added;
  }
  return added;
}

std::optional<fs::path> SvPiFolder_IfNotEmpty(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error) || fs::is_empty(folder, error) || error) return std::nullopt;
  return folder;
}

namespace {

int addSubmenu(const std::string& title, const std::optional<fs::path>& user, const std::optional<fs::path>& local,
               Menu& menu, const MenuItem::Handler& target, const std::string& action, const SvPiFileFilter& filter) {
  auto submenu = std::make_unique<Menu>("");
  if (SvPiFolderMenu_AddUserAndFactory(user, local, *submenu, target, action, filter) == 0) return 0;
  menu.addItem(std::make_unique<MenuItem>(title))->setSubmenu(std::move(submenu));
  return 1;
}

}  // namespace

void SvPiSettingMenu_Build(SvPluginInstance* instance, Menu* menu, const MenuItem::Handler& target,
                           const std::string& action, const SvPiSettingFolders& folders, const SvPiFileFilter& filter) {
  if (!menu || !instance) return;
  SvMenu_RemoveItemsAfterFirst(*menu);
  menu->setAutoenablesItems(false);
  MenuItem* load = menu->addItem(std::make_unique<MenuItem>(localized("Load Setting..."), action, "", -2));
  MenuItem* save = menu->addItem(std::make_unique<MenuItem>(localized("Save Setting..."), action, "", -1));
  if (target) {
    load->setHandler(target);
    save->setHandler(target);
  }

  if (!instance->name().empty()) {
    menu->addItem(MenuItem::separator());
    if (folders.senvolaUser || folders.senvolaLocal)
      SvPiFolderMenu_AddUserAndFactory(folders.senvolaUser, folders.senvolaLocal, *menu, target, action, filter);
    if (folders.cantrixUser || folders.cantrixLocal)
      addSubmenu("Cantrix", folders.cantrixUser, folders.cantrixLocal, *menu, target, action, filter);
    if (folders.vellora) addSubmenu("Vellora Pro", folders.vellora, std::nullopt, *menu, target, action, filter);
    if ((folders.presetsUser || folders.presetsLocal) && instance->isAudioUnit()) {
      menu->addItem(MenuItem::separator());
      addSubmenu("User Domain", folders.presetsUser, std::nullopt, *menu, target, action, filter);
      addSubmenu("Local Domain", folders.presetsLocal, std::nullopt, *menu, target, action, filter);
    }
  }

  const auto factory = instance->calculateFactoryPresetsArray();
  if (factory && !factory->empty()) {
    menu->addItem(MenuItem::separator());
    auto submenu = std::make_unique<Menu>("");
    submenu->setAutoenablesItems(false);
    for (size_t i = 0; i < factory->size(); ++i) {
      MenuItem* item = submenu->addItem(
          std::make_unique<MenuItem>((*factory)[i], "openFactoryPresetAction:", "", static_cast<int>(i)));
      item->setHandler([instance](MenuItem& sender) { instance->openFactoryPresetAction(sender.tag()); });
    }
    menu->addItem(std::make_unique<MenuItem>(localized("Internal Settings")))->setSubmenu(std::move(submenu));
  }
}

void SvPiChainMenu_Build(Menu* menu, const MenuItem::Handler& target, const std::string& action,
                         const std::optional<fs::path>& userFolder, const std::optional<fs::path>& localFolder,
                         const SvPiFileFilter& filter) {
  if (!menu) return;
  menu->removeAllItems();
  menu->setAutoenablesItems(false);
  menu->addItem(std::make_unique<MenuItem>(localized("Plug-In Chain"), action));
  MenuItem* load = menu->addItem(std::make_unique<MenuItem>(localized("Load Plug-In Chain..."), action, "", -2));
  MenuItem* save = menu->addItem(std::make_unique<MenuItem>(localized("Save Plug-In Chain..."), action, "", -1));
  if (target) {
    load->setHandler(target);
    save->setHandler(target);
  }
  const auto user = userFolder ? SvPiFolder_IfNotEmpty(*userFolder) : std::nullopt;
  const auto local = localFolder ? SvPiFolder_IfNotEmpty(*localFolder) : std::nullopt;
  if (user || local) {
    menu->addItem(MenuItem::separator());
    SvPiFolderMenu_AddUserAndFactory(user, local, *menu, target, action, filter);
  }
}

SvPiSettingFolders SvPiSettingMenu_Folders(const SvPluginInstance& instance) {
  SvPiSettingFolders folders;
  const std::string& name = instance.name();
  if (name.empty()) return folders;
  auto ifNotEmpty = [](const std::optional<fs::path>& folder) {
    return folder ? SvPiFolder_IfNotEmpty(*folder) : std::nullopt;
  };
  if (const auto maker = instance.manufacturerName()) {
    const auto user = ifNotEmpty(SvPiFolder_AudioPresetsFolder(*maker, name, true));
    const auto local = ifNotEmpty(SvPiFolder_AudioPresetsFolder(*maker, name, false));
    if (instance.isAudioUnit()) {
      folders.presetsUser = user;
      folders.presetsLocal = local;
    } else {
      folders.vellora = user;
    }
  }
  folders.cantrixUser = ifNotEmpty(SvPiFolder_SettingsFolder(name, true, SvPiProduct::cantrix));
  folders.cantrixLocal = ifNotEmpty(SvPiFolder_SettingsFolder(name, false, SvPiProduct::cantrix));
  folders.senvolaUser = ifNotEmpty(SvPiFolder_UserSettingsFolder(name));
  folders.senvolaLocal = ifNotEmpty(SvPiFolder_SettingsFolder(name, false, SvPiProduct::senvola));
  return folders;
}

SvPiFileFilter SvPiSettingMenu_Filter(const SvPluginInstance& instance) {
  SKestinPlugin* plugin = instance.kestinPlugin();
  const SvPiID id = *instance.piID();
  return [plugin, id](const fs::path& path) { return SvPiSettingFile_CanLoad(path.string(), &id, plugin); };
}

void SvPiChainMenu_BuildWithFolders(Menu* menu, const MenuItem::Handler& target, const std::string& action) {
  SvPiChainMenu_Build(menu, target, action, SvPiFolder_UserChainFolder(), SvPiFolder_LocalChainFolder(),
                      [](const fs::path& path) { return SvPiChainFile_IsChainFile(path.string()); });
}

// --- menu commands ---

namespace {

constexpr int kLoadTag = -2;
constexpr int kSaveTag = -1;

void reportFailure(const char* message, const fs::path& path) {
  SvCurrentAlerts().showMessage(localized(message),
                                SvMessageForFile(localized("The file \"%@\" could not be used."), path.string()));
}

// A setting name as a file name the save panel proposes: one name, never a path.
std::string fileNameFor(const std::string& settingName) {
  return SvPiFolder_FolderName(settingName).value_or("");
}

}  // namespace

void SvPiSettingMenu_DoCommand(SvPluginInstance* instance, const MenuItem& item) {
  if (!instance) return;
  const fs::path folder = SvPiFolder_UserSettingsFolder(instance->name()).value_or(fs::path());
  if (item.tag() == kLoadTag) {
    // A setting the plug-in refuses leaves it as it was; the readers report their own faults.
    if (const auto chosen = SvNav_OpenSettingFile(folder)) SvPiSettingFile_Load(chosen->string(), instance);
    return;
  }
  if (item.tag() == kSaveTag) {
    const bool settingData = !instance->presetDataIsXML();
    const auto chosen = SvNav_SaveSettingFile(folder, fileNameFor(instance->settingName()), settingData);
    if (!chosen) return;
    if (!SvPiSettingFile_Save(chosen->string(), instance)) {
      reportFailure("The plug-in setting could not be saved.", *chosen);
      return;
    }
    instance->setSettingName(chosen->stem().string());
    instance->updateOutlineView();
    if (SvDocData* doc = instance->docData()) doc->setDocumentDirty(true);
    return;
  }
  if (!item.representedObject().empty()) SvPiSettingFile_Load(item.representedObject(), instance);
}

bool SvPiChainMenu_DoCommand(SvPluginChainOwner* owner, const MenuItem& item) {
  if (!owner) return false;
  std::optional<fs::path> toLoad;
  if (item.tag() == kLoadTag) {
    toLoad = SvNav_OpenChainFile(SvPiFolder_UserChainFolder().value_or(fs::path()));
  } else if (item.tag() == kSaveTag) {
    const auto chosen = SvNav_SaveChainFile(SvPiFolder_UserChainFolder().value_or(fs::path()), "");
    if (chosen && !SvPiChainFile_Save(chosen->string(), owner))
      reportFailure("The plug-in chain could not be saved.", *chosen);
    return false;
  } else if (!item.representedObject().empty()) {
    toLoad = fs::path(item.representedObject());
  }
  if (!toLoad) return false;
  if (SvPiChainFile_Load(toLoad->string(), owner)) return true;
  reportFailure("The plug-in chain could not be loaded.", *toLoad);
  return false;
}

std::string SvCellSettingFormatter_String(SKestinParameter* fader, double value) {
  if (!fader) return {};
  if (!std::isfinite(value)) value = 0;
  const double clamped = std::clamp(std::trunc(value), 0.0, 4294967295.0);
  const char* text = KestinGetParameterText(fader, static_cast<uint32_t>(clamped));
  const char* unit = KestinGetParameterUnit(fader);
  return std::string(text ? text : "") + " " + (unit ? unit : "");
}
