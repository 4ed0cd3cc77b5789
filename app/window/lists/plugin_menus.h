#pragma once
// The menus through which plug-ins, settings and chains are chosen: the
// add-plug-in menu (the engine catalogue as a tree of submenus, one level
// per ":"-separated component of the catalogue names), the setting menu of
// one plug-in, the chain menu and the folder listings inside them; and the
// text of a parameter value cell.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/plugin_identity.h"
#include "platform/appkit/menu.h"

struct SKestinDescriptor;
struct SKestinParameter;
class SvPluginChainOwner;
class SvPluginInstance;

// One node of the add-plug-in tree.
class SvPiMenuElem {
 public:
  // Nothing for an empty title.
  static std::unique_ptr<SvPiMenuElem> initWithString(const std::string& title);
  const std::string& thisString() const { return m_thisString; }
  const std::vector<std::unique_ptr<SvPiMenuElem>>& subMenuElems() const { return m_subMenuElems; }
  const SvPiID& piID() const { return m_piID; }
  void setPiIdFromDesc(SKestinDescriptor* descriptor);

  SvPiMenuElem* menuElemWithString(const std::string& title) const;
  SvPiMenuElem* addObject(std::unique_ptr<SvPiMenuElem> node);
  // Sorts the children by title without regard to case, down the tree.
  void sortMenuElems();
  void setupMenu(platform::appkit::Menu& menu, const std::string& action,
                 const platform::appkit::MenuItem::Handler& target) const;

 private:
  friend std::unique_ptr<SvPiMenuElem> SvPiMenu_NewRoot();
  SvPiMenuElem() = default;
  void addMenuItemToMenu(platform::appkit::Menu& menu, const std::string& action,
                         const platform::appkit::MenuItem::Handler& target) const;

  std::string m_thisString;
  std::vector<std::unique_ptr<SvPiMenuElem>> m_subMenuElems;
  SvPiID m_piID;
};

std::unique_ptr<SvPiMenuElem> SvPiMenu_NewRoot();
// A catalogue name as a menu shows it: without the characters that only
// order it among its siblings.
std::string SvPiMenu_ShownTitle(const std::string& name);
// Files one catalogue entry into the tree given as `user`; the hidden
// plug-in is left out.
void SvPiMenu_AddCatalogueEntry(int32_t number, SKestinDescriptor* descriptor, void* user);
// Fills `menu` (after its first item, the pop-up's title) with the catalogue
// tree; with `rebuild` the tree is read again from the catalogue.
bool SvPiMenu_SetupAddPluginMenu(const std::string& action, const platform::appkit::MenuItem::Handler& target,
                                 platform::appkit::Menu* menu, bool rebuild);
// The identity of the plug-in an add-menu item adds.
bool SvPiMenu_GetPiIDOfItem(const platform::appkit::MenuItem* item, SvPiID* id);
// The same in the layout that the chain's channels take (a mono region's
// chain gets a plug-in's mono layout where there is one).
bool SvPiMenu_GetPiIDOfItemForChain(const platform::appkit::MenuItem* item, const SvPluginChainOwner& owner,
                                    SvPiID* id);

// Removes every item but the first.
void SvMenu_RemoveItemsAfterFirst(platform::appkit::Menu& menu);

// The files a folder menu lists: setting files a plug-in can load, or
// chain files; answers whether the file is listed.
using SvPiFileFilter = std::function<bool(const std::filesystem::path&)>;

// A folder's listing into `menu`: subfolders as submenus when they hold
// something listed, files passing the filter as items titled with the name
// without extension, their path as represented object. Answers the number
// of items added to `menu` itself.
int SvPiFolderMenu_AddItems(const std::optional<std::filesystem::path>& folder, platform::appkit::Menu& menu,
                            const platform::appkit::MenuItem::Handler& target, const std::string& action,
                            const SvPiFileFilter& filter);
// The user folder's items into `menu`, the local folder's under "Factory"
// when both are given; with one, its items alone.
int SvPiFolderMenu_AddUserAndFactory(const std::optional<std::filesystem::path>& user,
                                     const std::optional<std::filesystem::path>& local, platform::appkit::Menu& menu,
                                     const platform::appkit::MenuItem::Handler& target, const std::string& action,
                                     const SvPiFileFilter& filter);
// A folder that lists nothing counts as absent.
std::optional<std::filesystem::path> SvPiFolder_IfNotEmpty(const std::filesystem::path& folder);

// The setting folders of one plug-in, as the setting menu shows them.
struct SvPiSettingFolders {
  std::optional<std::filesystem::path> senvolaUser, senvolaLocal;
  std::optional<std::filesystem::path> cantrixUser, cantrixLocal;
  std::optional<std::filesystem::path> vellora;
  std::optional<std::filesystem::path> presetsUser, presetsLocal;  // Audio Units only
};

// The folders the setting menu of an instance lists, as they are now (the
// user's own settings and Audio Presets folders are made when missing; a
// folder without entries counts as absent), and the files it lists: those
// the plug-in can load.
SvPiSettingFolders SvPiSettingMenu_Folders(const SvPluginInstance& instance);
SvPiFileFilter SvPiSettingMenu_Filter(const SvPluginInstance& instance);

// The setting menu of an instance, built into `menu` after its first item.
void SvPiSettingMenu_Build(SvPluginInstance* instance, platform::appkit::Menu* menu,
                           const platform::appkit::MenuItem::Handler& target, const std::string& action,
                           const SvPiSettingFolders& folders, const SvPiFileFilter& filter);
// The chain menu, with the user and local chain folders.
void SvPiChainMenu_Build(platform::appkit::Menu* menu, const platform::appkit::MenuItem::Handler& target,
                         const std::string& action, const std::optional<std::filesystem::path>& userFolder,
                         const std::optional<std::filesystem::path>& localFolder, const SvPiFileFilter& filter);

// The chain menu with the user's chain folder (made when missing), the
// machine-wide one and the chain-file filter.
void SvPiChainMenu_BuildWithFolders(platform::appkit::Menu* menu, const platform::appkit::MenuItem::Handler& target,
                                    const std::string& action);

// A chosen setting-menu item: tag -2 loads a setting chosen in the open
// panel, tag -1 saves the setting through the save panel (the setting then
// takes the file's name and the document is marked changed), any other item
// loads the setting file that it carries. A failed save is reported.
void SvPiSettingMenu_DoCommand(SvPluginInstance* instance, const platform::appkit::MenuItem& item);
// A chosen chain-menu item: tag -2 loads a chain chosen in the open panel,
// tag -1 saves the owner's chain through the save panel, any other item
// loads the chain file that it carries. Answers whether the owner's chain
// was replaced; a save answers false. A file that could not be loaded or
// saved is reported, and the chain stays as it was.
bool SvPiChainMenu_DoCommand(SvPluginChainOwner* owner, const platform::appkit::MenuItem& item);

// A parameter value as its cell shows it: the value text, a space, the unit.
std::string SvCellSettingFormatter_String(SKestinParameter* fader, double value);
