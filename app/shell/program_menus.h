#pragma once
// The menu items that act on the front document: File's Save To, Revert,
// Import and the bounces, and the Edit menu (Undo and Redo named after the
// action, and the text commands). Each is enabled only when it can act now.

#include <functional>

class SvAppMenus;
class SvDocument;

namespace platform::appkit {
class MainMenu;
}

struct SvDocumentMenuHooks {
  // The document the menus act on; null when none is open.
  std::function<SvDocument*()> currentDocument;
  // Reads the document's file again, dropping its changes.
  std::function<void(SvDocument&)> revert;
};

// Adds the items to the bar that `menus` built; before any window is made,
// which takes its bar as it is then.
void SvDocumentMenus_Install(SvAppMenus& menus, platform::appkit::MainMenu& mainMenu, SvDocumentMenuHooks hooks);
