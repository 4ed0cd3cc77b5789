#pragma once
// Plug-in setting files and chain files: loading them into live plug-ins,
// testing whether they fit, and saving them.
//
// Setting files come in four kinds: a property list (extension "aupreset")
// handed to the plug-in as it is; the plug-in's own setting data
// (extension "pst", or creator "BRST" and type "BR9S"); the sequencer
// product's setting files, which look the same; and the previous version's
// chunk files. Chain files are XML property lists holding a chain
// dictionary under "sv_PlugInPathData"; the previous version's chain files
// (creator "ZazU", type "sVPp") load too. Every file is read as untrusted
// bytes, and a file that does not fit changes nothing.

#include <optional>
#include <string>

#include "app/document/plugin_identity.h"
#include "platform/foundation/property_list.h"

class SvPluginChainOwner;
class SvPluginInstance;
struct SKestinPlugin;

inline constexpr const char* kSvPlugInPathData = "sv_PlugInPathData";

// Files larger than this are no setting or chain file.
inline constexpr std::size_t kSvMaxPluginFileSize = 64u << 20;

// Setting files.
bool SvPiSettingFile_Load(const std::string& path, SvPluginInstance* instance);
bool SvPiSettingFile_CanLoad(const std::string& path, const SvPiID* piID, SKestinPlugin* plugin);
bool SvPiSettingFile_IsCantrixFile(const std::string& path);
// Writes the plug-in's setting data, and nothing else, with creator "BRST"
// and type "BR9S". The file is replaced atomically; a failed write leaves
// no file at the path (and keeps an older one as it was).
bool SvPiSettingFile_Save(const std::string& path, SvPluginInstance* instance);
bool SvPiSettingFile_Write(const std::string& path, SvPluginInstance* instance);

// Chain files.
bool SvPiChainFile_Load(const std::string& path, SvPluginChainOwner* owner);
bool SvPiChainFile_IsChainFile(const std::string& path);
// Writes the owner's chain dictionary as an XML property list, atomically.
bool SvPiChainFile_Save(const std::string& path, SvPluginChainOwner* owner);

// The file's whole contents as a property list; nothing when unreadable,
// too large or no property list.
std::optional<platform::foundation::PropertyList> SvPi_PropertyListFromFile(const std::string& path);
