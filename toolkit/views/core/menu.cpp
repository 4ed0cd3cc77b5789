// The lines of a menu: reading, filling by path and item string, removal.

#include "toolkit/views/core/menu.h"

#include <cstring>

namespace {

// The options word applied to a new line; GMenuEntry keeps the flags in
// the same bits (marked is its frame, checked its mark, emphasised its
// highlight).
void ApplyOptions(GMenuEntry& entry, unsigned long options) {
    entry.SetFramed((options & GMenu::kItemMarked) != 0);
    entry.SetMarked((options & GMenu::kItemChecked) != 0);
    entry.SetEnabled((options & GMenu::kItemEnabled) != 0);
    entry.SetHighlighted((options & GMenu::kItemEmphasised) != 0);
}

std::unique_ptr<GMenuEntry> LineForName(const std::string& name, const char* keyText, long command) {
    if (name == "-") return std::make_unique<GMenuSeparator>(command);
    // A lone "-" is taken by separators; "--" asks for the text itself.
    const std::string text = name.empty() ? " " : name == "--" ? "-" : name;
    return std::make_unique<GMenuTextEntry>(text.c_str(), keyText, command);
}

}  // namespace

GMenu::GMenu(long option) : option_(option) {}

GMenu::~GMenu() {
    // Entries go before the sub-menus they lead to.
    for (Slot& slot : items_) slot.entry.reset();
}

GMenuEntry* GMenu::GetItem(unsigned long index) const {
    return index < items_.size() ? items_[index].entry.get() : nullptr;
}

const char* GMenu::GetItemText(unsigned long index) const {
    const GMenuEntry* entry = GetItem(index);
    return entry ? entry->GetText() : nullptr;
}

GMenu* GMenu::SubMenuOf(const GMenuEntry* entry) {
    return entry ? dynamic_cast<GMenu*>(entry->GetSubMenu()) : nullptr;
}

GMenuEntry* GMenu::FindItemByText(const char* text) const {
    if (!text) return nullptr;
    for (const Slot& slot : items_) {
        const char* itemText = slot.entry->GetText();
        if (itemText && std::strcmp(itemText, text) == 0) return slot.entry.get();
    }
    return nullptr;
}

GMenuEntry* GMenu::FindItemByCommand(long command) const {
    for (const Slot& slot : items_) {
        if (slot.entry->GetSubMenu()) {
            const GMenu* sub = SubMenuOf(slot.entry.get());
            if (GMenuEntry* found = sub ? sub->FindItemByCommand(command) : nullptr) return found;
        } else if (slot.entry->GetTag() == command) {
            return slot.entry.get();
        }
    }
    return nullptr;
}

long GMenu::CountChoices(long start) const {
    long count = start;
    for (const Slot& slot : items_) {
        if (const GMenu* sub = SubMenuOf(slot.entry.get())) {
            count = sub->CountChoices(count) + 1;
        } else if (slot.entry->GetText()) {
            ++count;
        }
    }
    return count - 1;
}

bool GMenu::InsertItem(std::unique_ptr<GMenuEntry> item, unsigned long index) {
    return item && InsertSlot(Slot{std::move(item), nullptr}, index);
}

bool GMenu::InsertSlot(Slot slot, unsigned long index) {
    if (index > items_.size()) return false;
    GMenuEntry* entry = slot.entry.get();
    if (index == items_.size()) {
        items_.push_back(std::move(slot));
    } else {
        OnItemRemoving(items_[index].entry.get());
        items_[index].entry.reset();
        items_[index] = std::move(slot);
    }
    OnItemInserted(entry);
    return true;
}

bool GMenu::AppendSeparator() { return AppendItem(std::make_unique<GMenuSeparator>(-1)); }

bool GMenu::Reaches(const GMenu* target) const {
    if (this == target) return true;
    for (const Slot& slot : items_) {
        const GMenu* sub = SubMenuOf(slot.entry.get());
        if (sub && sub->Reaches(target)) return true;
    }
    return false;
}

bool GMenu::InsertSubMenu(GMenu* menu, unsigned long index, bool enabled) {
    // A menu that leads back here would make every walk of the tree endless.
    if (!menu || menu->Reaches(this)) return false;
    auto entry = std::make_unique<GMenuTextEntry>(menu, true);
    entry->SetEnabled(enabled);
    return InsertItem(std::move(entry), index);
}

std::unique_ptr<GMenu> GMenu::CreateSubMenu() { return std::make_unique<GMenu>(1); }

GMenu* GMenu::SubMenuNamed(const std::string& name) {
    if (GMenu* existing = SubMenuOf(FindItemByText(name.c_str()))) return existing;
    std::unique_ptr<GMenu> sub = CreateSubMenu();
    if (!sub) return nullptr;
    sub->SetTitle(name);
    GMenu* made = sub.get();
    auto entry = std::make_unique<GMenuTextEntry>(made, true);
    if (!InsertSlot(Slot{std::move(entry), std::move(sub)}, CountItems())) return nullptr;
    return made;
}

bool GMenu::AddItem(const char* path, const char* keyText, long command, unsigned long options) {
    std::string rest = path ? path : "";
    GMenu* menu = this;
    for (int depth = 0; depth < kMaxPathDepth; ++depth) {
        const size_t colon = rest.find(':');
        if (colon == std::string::npos) break;
        menu = menu->SubMenuNamed(rest.substr(0, colon));
        if (!menu) return false;
        rest.erase(0, colon + 1);
    }
    std::unique_ptr<GMenuEntry> line = LineForName(rest, keyText, command);
    ApplyOptions(*line, options);
    return menu->AppendItem(std::move(line));
}

bool GMenu::AddItems(const char* itemString) {
    if (!itemString) return false;
    const std::string all = itemString;
    long command = 1;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('|', start);
        if (end == std::string::npos) end = all.size();
        const std::string piece = all.substr(start, end - start);
        if (piece == "-") {
            AppendSeparator();
        } else if (!piece.empty()) {
            AppendItem(std::make_unique<GMenuTextEntry>(piece.c_str(), nullptr, command++));
        }
        start = end + 1;
    }
    return true;
}

bool GMenu::RemoveItem(GMenuEntry* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->entry.get() != item) continue;
        OnItemRemoving(item);
        it->entry.reset();
        items_.erase(it);
        return true;
    }
    return false;
}

bool GMenu::RemoveItemAt(unsigned long index) {
    GMenuEntry* entry = GetItem(index);
    return entry && RemoveItem(entry);
}

bool GMenu::RemoveItems(unsigned long first, long count) {
    if (count < 0) count = static_cast<long>(items_.size());
    bool removed = false;
    for (long attempt = 0; attempt < count; ++attempt) {
        removed = RemoveItemAt(first);
        if (!removed) ++first;
    }
    return removed;
}
