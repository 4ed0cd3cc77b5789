// Showing a menu: its lines become the host's neutral menu tree, the host
// pops it up over the view's window and answers the chosen command, which
// leads back to the entry.

#include "toolkit/views/core/menu.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;

GBaseView* RootOf(GView* view) {
    if (!view) return nullptr;
    if (GBaseView* root = view->GetRoot()) return root;
    return dynamic_cast<GBaseView*>(view);
}

appkit::HostMenuItem TextLine(const GMenuEntry& entry, long current) {
    appkit::HostMenuItem line;
    line.text = entry.GetText() ? entry.GetText() : "";
    line.keyText = entry.GetKeyEquivalent() ? entry.GetKeyEquivalent() : "";
    line.command = entry.GetTag();
    line.enabled = entry.IsEnabled();
    // A checked line shows its lozenge even when it is the current choice.
    line.lozenge = entry.IsMarked();
    line.checked = entry.GetTag() == current && !line.lozenge;
    line.italic = entry.IsHighlighted();
    return line;
}

}  // namespace

std::vector<appkit::HostMenuItem> GMenu::BuildHostMenu(long current) const {
    std::vector<appkit::HostMenuItem> lines;
    lines.reserve(items_.size());
    for (const Slot& slot : items_) {
        const GMenuEntry& entry = *slot.entry;
        if (dynamic_cast<const GMenuSeparator*>(&entry)) {
            appkit::HostMenuItem line;
            line.separator = true;
            line.enabled = false;
            line.command = entry.GetTag();
            lines.push_back(std::move(line));
        } else if (entry.GetSubMenu()) {
            const GMenu* sub = SubMenuOf(&entry);
            if (!sub) continue;  // a sub-menu of another kind cannot be shown
            appkit::HostMenuItem line;
            line.text = entry.GetText() ? entry.GetText() : "";
            line.enabled = entry.IsEnabled();
            line.subMenu = true;
            line.items = sub->BuildHostMenu(current);
            lines.push_back(std::move(line));
        } else {
            lines.push_back(TextLine(entry, current));
        }
    }
    return lines;
}

GMenuEntry* GMenu::TrackPopUp(GView* view, const GGeoPoint<float>& where, long itemUnderPointer, long current) {
    GBaseView* root = RootOf(view);
    if (!root) return nullptr;
    const std::optional<long> chosen =
        root->GetNativeHost().PopUpMenu(BuildHostMenu(current), where, itemUnderPointer);
    return chosen ? FindItemByCommand(*chosen) : nullptr;
}

GMenuEntry* GMenu::PopUpAt(GView* view, const GGeoPoint<float>& where, long current) {
    return TrackPopUp(view, where, current < 0 ? 0 : current, current);
}
