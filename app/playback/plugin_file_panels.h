#pragma once
// The open and save panels of plug-in setting and chain files.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/appkit/panels.h"

// What the open panel offers: chain files ("jpp"), or setting files
// ("jpr", "pst"); property-list settings reach the user through the
// folder menus only.
platform::appkit::OpenPanelOptions SvNav_PluginOpenOptions(const std::filesystem::path& folder, const std::string& title,
                                                           const std::string& message, bool chain);

std::optional<std::filesystem::path> SvNav_OpenPluginFile(const std::filesystem::path& folder, const std::string& title,
                                                          const std::string& message, bool chain);
std::optional<std::filesystem::path> SvNav_SavePluginFile(const std::filesystem::path& folder,
                                                          const std::string& fileName, const std::string& title,
                                                          const std::string& message, const std::string& extension);

std::optional<std::filesystem::path> SvNav_OpenSettingFile(const std::filesystem::path& folder);
std::optional<std::filesystem::path> SvNav_OpenChainFile(const std::filesystem::path& folder);
// "pst" for the plug-in's own setting data, else "aupreset".
std::optional<std::filesystem::path> SvNav_SaveSettingFile(const std::filesystem::path& folder,
                                                           const std::string& fileName, bool settingData);
std::optional<std::filesystem::path> SvNav_SaveChainFile(const std::filesystem::path& folder,
                                                         const std::string& fileName);
