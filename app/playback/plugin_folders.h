#pragma once
// The folders of plug-in setting and chain files: "Plug-In Settings/<plug-in>"
// and "Plug-In Paths" in a product's support folder, and
// "<maker>/<plug-in>" in the audio presets folder, of the user's or the
// machine-wide domain. Each answers an existing folder, or none when it is
// missing and may not be made, when making it fails, or when a file stands
// in its place. Plug-in and maker names come from the plug-ins: a name is
// always one folder, never a path.

#include <filesystem>
#include <optional>
#include <string>

enum class SvPiProduct { senvola = 0, cantrix = 1 };

// Made when missing only in the user's domain for Senvola.
std::optional<std::filesystem::path> SvPiFolder_SettingsFolder(const std::string& pluginName, bool userDomain,
                                                               SvPiProduct product);
// The user's Senvola settings folder of the plug-in, made when missing.
std::optional<std::filesystem::path> SvPiFolder_UserSettingsFolder(const std::string& pluginName);
// Made when missing (with the maker's folder) only in the user's domain.
std::optional<std::filesystem::path> SvPiFolder_AudioPresetsFolder(const std::string& manufacturer,
                                                                   const std::string& pluginName, bool userDomain);
// The user's Senvola "Plug-In Paths" folder, made when missing.
std::optional<std::filesystem::path> SvPiFolder_UserChainFolder();
// The machine-wide Senvola "Plug-In Paths" folder, only looked for.
std::optional<std::filesystem::path> SvPiFolder_LocalChainFolder();

// A name as one folder: separators become "-", and names that would
// climb out ("", ".", "..") give nothing.
std::optional<std::string> SvPiFolder_FolderName(const std::string& name);
