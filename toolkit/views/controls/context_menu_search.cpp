#include "toolkit/views/controls/context_menu_search.h"

#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/core/view.h"

GContextMenu* GFindContextMenu(GView& view, long menuId) {
    for (GAttachment* attachment : view.GetAttachments()) {
        if (!attachment || !attachment->Query()) continue;
        auto* menu = dynamic_cast<GContextMenu*>(attachment);
        if (menu && menu->GetMenuId() == menuId) return menu;
    }
    for (GView* child : view.GetChildren())
        if (GContextMenu* menu = child ? GFindContextMenu(*child, menuId) : nullptr) return menu;
    return nullptr;
}

bool GAddContextMenuItem(GView& view, long menuId, const char* path, const char* keyText, long command,
                         unsigned long options) {
    GContextMenu* menu = GFindContextMenu(view, menuId);
    return menu && menu->AddItem(path, keyText, command, options);
}

bool GInsertContextMenuItem(GView& view, long menuId, std::unique_ptr<GMenuEntry> item, unsigned long index) {
    GContextMenu* menu = GFindContextMenu(view, menuId);
    return menu && menu->InsertItem(std::move(item), index);
}

bool GAddContextMenuEntry(GView& view, long menuId, std::unique_ptr<GMenuEntry> item) {
    GContextMenu* menu = GFindContextMenu(view, menuId);
    return menu && menu->AppendItem(std::move(item));
}

bool GSetContextMenuItems(GView& view, long menuId, const std::string& items) {
    GContextMenu* menu = GFindContextMenu(view, menuId);
    if (!menu) return false;
    menu->SetItemString(items);
    return true;
}
