#include "app/playback/plugin_file_panels.h"

#include "platform/foundation/string_tables.h"

namespace ak = platform::appkit;

namespace {

std::string navigationText(const char* key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrNavigation);
}

}  // namespace

ak::OpenPanelOptions SvNav_PluginOpenOptions(const std::filesystem::path& folder, const std::string& title,
                                             const std::string& message, bool chain) {
  ak::OpenPanelOptions options;
  options.title = title;
  options.message = message;
  options.directory = folder;
  options.allowsMultipleSelection = false;
  options.allowedExtensions = chain ? std::vector<std::string>{"jpp"} : std::vector<std::string>{"jpr", "pst", "PST"};
  return options;
}

std::optional<std::filesystem::path> SvNav_OpenPluginFile(const std::filesystem::path& folder, const std::string& title,
                                                          const std::string& message, bool chain) {
  const auto chosen = ak::runOpenPanel(SvNav_PluginOpenOptions(folder, title, message, chain));
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen->front();
}

std::optional<std::filesystem::path> SvNav_SavePluginFile(const std::filesystem::path& folder,
                                                          const std::string& fileName, const std::string& title,
                                                          const std::string& message, const std::string& extension) {
  ak::SavePanelOptions options;
  // The panel has one line for both.
  options.title = message.empty() ? title : title.empty() ? message : title + " - " + message;
  options.directory = folder;
  options.suggestedName = fileName;
  options.requiredExtension = extension;
  return ak::runSavePanel(options);
}

std::optional<std::filesystem::path> SvNav_OpenSettingFile(const std::filesystem::path& folder) {
  return SvNav_OpenPluginFile(folder, navigationText("Open Setting"), navigationText("Please open a Setting File"), false);
}

std::optional<std::filesystem::path> SvNav_OpenChainFile(const std::filesystem::path& folder) {
  return SvNav_OpenPluginFile(folder, navigationText("Open Plug-In Chain"), navigationText("Please open a Plug-In Chain."),
                              true);
}

std::optional<std::filesystem::path> SvNav_SaveSettingFile(const std::filesystem::path& folder,
                                                           const std::string& fileName, bool settingData) {
  return SvNav_SavePluginFile(folder, fileName, navigationText("Save Plug-In Setting"),
                              navigationText("Please enter a name for the plug-in setting."),
                              settingData ? "pst" : "aupreset");
}

std::optional<std::filesystem::path> SvNav_SaveChainFile(const std::filesystem::path& folder,
                                                         const std::string& fileName) {
  return SvNav_SavePluginFile(folder, fileName, navigationText("Save Plug-In Chain Setting"),
                              navigationText("Please enter a name for the plug-in chain setting."), "jpp");
}
