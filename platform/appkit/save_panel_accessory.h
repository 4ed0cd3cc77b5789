#pragma once
// A save panel with an accessory view of pop-ups and check boxes under the
// file list, and a delegate that may refuse a typed name or keep the panel
// open after the user confirmed (for example when an existing file must not
// be replaced). The accessory's controls are reported whenever they change,
// so that the delegate always judges by what the user sees.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::appkit {

struct AccessoryPopUp {
  std::string label;
  std::vector<std::string> items;
  int selected = 0;
};

struct AccessoryCheckBox {
  std::string title;
  bool on = false;
  bool enabled = true;
};

// The pop-ups' selected items and the boxes' states, in the order given.
struct AccessoryState {
  std::vector<int> popUps;
  std::vector<bool> checkBoxes;
};

struct AccessorySavePanelOptions {
  std::string title;
  // Shown above the accessory's controls; none when empty.
  std::string message;
  std::filesystem::path directory;
  std::string suggestedName;
  // Added to a name typed without an extension.
  std::string requiredExtension;
  // A narrower panel is widened to this.
  int minimumWidth = 0;
  std::vector<AccessoryPopUp> popUps;
  std::vector<AccessoryCheckBox> checkBoxes;

  // A control changed; answers the extension the panel requires from now
  // on (empty keeps the present one).
  std::function<std::string(const AccessoryState& state)> controlsChanged;
  // A typed name the panel may take; false refuses it and the panel stays.
  std::function<bool(const std::string& fileName)> isValidFilename;
  // The confirmed path: the name the panel takes, or nothing to stay open.
  std::function<std::optional<std::string>(const std::filesystem::path& path)> userEnteredFilename;
};

struct AccessorySavePanelResult {
  bool confirmed = false;
  std::filesystem::path directory;
  std::string fileName;
  // The controls as the panel was left, also after Cancel.
  AccessoryState state;
};

// Runs the panel application-modal until the user confirms a name the
// delegate takes, or cancels.
AccessorySavePanelResult runSavePanelWithAccessory(const AccessorySavePanelOptions& options);

}  // namespace platform::appkit
