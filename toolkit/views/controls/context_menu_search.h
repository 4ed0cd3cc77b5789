#pragma once
// A view's context menus found by their menu id, and filled through the
// view: the view's own attachments are searched first, then the subtrees
// of its children in list order, and the first menu with the id answers.

#include <memory>
#include <string>

class GContextMenu;
class GMenuEntry;
class GView;

// Null when no menu of the view or its subtree has the id.
GContextMenu* GFindContextMenu(GView& view, long menuId);

// Each answers false when no menu has the id, else what the menu answers.
// A line by its path ("Sub:Line"), key text, command and options.
bool GAddContextMenuItem(GView& view, long menuId, const char* path, const char* keyText, long command,
                         unsigned long options);
// An item at an index of the menu, or at its end.
bool GInsertContextMenuItem(GView& view, long menuId, std::unique_ptr<GMenuEntry> item, unsigned long index);
bool GAddContextMenuEntry(GView& view, long menuId, std::unique_ptr<GMenuEntry> item);
// The lines an unbound menu gets before each opening ("|"-separated).
bool GSetContextMenuItems(GView& view, long menuId, const std::string& items);
