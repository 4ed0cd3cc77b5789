#pragma once
// The open and save panels.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::appkit {

// One entry of a panel's file type menu: "name (*.a *.b)"; no extensions
// shows every file.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct OpenPanelOptions {
  std::string title;
  std::string message;
  std::filesystem::path directory;
  // Extensions without the dot; empty allows every file.
  std::vector<std::string> allowedExtensions;
  // The file type menu, the first entry chosen; empty offers the allowed
  // extensions alone.
  std::vector<FileFilter> filters;
  bool allowsMultipleSelection = false;
  // Folders with one of the allowed extensions are chosen as files
  // (documents that are folders on disk).
  bool treatsPackagesAsFiles = false;
  // Folders are chosen instead of files.
  bool choosesFolders = false;
};

// The chosen files; nothing when the user cancelled.
std::optional<std::vector<std::filesystem::path>> runOpenPanel(const OpenPanelOptions& options);

struct SavePanelOptions {
  std::string title;
  std::filesystem::path directory;
  std::string suggestedName;
  std::string requiredExtension;
  // The file type menu, the first entry chosen; empty offers every file.
  std::vector<FileFilter> filters;
};

std::optional<std::filesystem::path> runSavePanel(const SavePanelOptions& options);

}  // namespace platform::appkit
