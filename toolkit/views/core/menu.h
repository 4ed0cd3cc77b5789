#pragma once
// A menu of the toolkit: an ordered list of entries (text lines,
// separators, and lines that lead to a sub-menu) that it owns. Editors fill
// menus line by line, from a "|"-separated item string, or by ':'-separated
// paths that create sub-menus on the way; the menu owns the sub-menus it
// creates so. A menu is shown over a view through the view's host, which
// answers the chosen command; the menu finds the entry again by it.
// Plug-in editor shells fill menus from parameter controllers with one line
// per step, the step index being the command. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/menu_entry.h"

class GView;

class GMenu : public GMenuItem {
public:
    // Bits of the options word of AddItem; a clear bit clears the flag, so
    // options 0 make a disabled line.
    enum GItemOption : unsigned long {
        kItemMarked = 0x1,
        kItemChecked = 0x2,  // shown with a lozenge
        kItemEnabled = 0x4,
        kItemEmphasised = 0x8,  // shown in italics
    };

    // The option is the owner's word, kept for it.
    explicit GMenu(long option = 1);
    ~GMenu() override;
    GMenu(const GMenu&) = delete;
    GMenu& operator=(const GMenu&) = delete;

    long GetCreationOption() const { return option_; }
    void SetRefCon(long refCon) { refCon_ = refCon; }
    long GetRefCon() const { return refCon_; }

    // ---- Reading ----
    unsigned long CountItems() const { return static_cast<unsigned long>(items_.size()); }
    // Null past the end.
    GMenuEntry* GetItem(unsigned long index) const;
    // Null past the end and for an entry without text.
    const char* GetItemText(unsigned long index) const;
    // The sub-menu an entry leads to, null for other entries.
    static GMenu* SubMenuOf(const GMenuEntry* entry);
    // The first entry of this menu (sub-menus are not searched) whose text
    // is exactly `text`; null for a null text.
    GMenuEntry* FindItemByText(const char* text) const;
    // Depth first in display order; a sub-menu line never matches itself,
    // its sub-menu is searched in its place.
    GMenuEntry* FindItemByCommand(long command) const;
    // The highest command of a menu whose text lines are numbered from
    // `start` in display order, counting the lines of each sub-menu where
    // its line stands.
    long CountChoices(long start) const;

    // ---- Filling ----
    // Replaces the entry at `index` (below the count) or appends (at the
    // count); false for a null entry or an index past the count.
    bool InsertItem(std::unique_ptr<GMenuEntry> item, unsigned long index);
    bool AppendItem(std::unique_ptr<GMenuEntry> item) { return InsertItem(std::move(item), CountItems()); }
    bool AppendSeparator();
    // A line leading to a menu that the caller keeps; its text is the
    // menu's title now. False for a menu that leads back to this one.
    bool AppendSubMenu(GMenu* menu, bool enabled) { return InsertSubMenu(menu, CountItems(), enabled); }
    bool InsertSubMenu(GMenu* menu, unsigned long index, bool enabled);
    // Sub-menus a path may open: the texts of paths come from plug-ins, and
    // deeper paths keep their further colons in the line's text.
    static constexpr int kMaxPathDepth = 16;

    // One line by path: "Name" a text line (empty: " "; "-" a separator
    // carrying the command; "--" the text "-"), "Sub:Name" the line in the
    // sub-menu titled Sub, made when there is none. Options: GItemOption.
    bool AddItem(const char* path, const char* keyText, long command, unsigned long options);
    // Lines from a "|"-separated string: "-" a separator, any other
    // non-empty piece a text line, commands 1, 2, 3 ... in order; false
    // only for a null string.
    bool AddItems(const char* itemString);
    bool RemoveItem(GMenuEntry* item);
    bool RemoveItemAt(unsigned long index);
    // Tries `count` removals at `first` (negative: as many as there are
    // lines), moving on by one after each failure; answers the last try.
    bool RemoveItems(unsigned long first, long count);

    // ---- Showing ----
    // The lines as the host shows them: the line whose command is `current`
    // carries the check mark, checked lines a lozenge.
    std::vector<platform::appkit::HostMenuItem> BuildHostMenu(long current) const;
    // Shows the menu over the view at `where` (root coordinates) with the
    // top-level line `itemUnderPointer` (from 0) under the pointer; the
    // chosen entry, or null.
    GMenuEntry* TrackPopUp(GView* view, const GGeoPoint<float>& where, long itemUnderPointer, long current);
    // The line at the position `current` under the pointer and marked as
    // the current choice; with none (negative), the first line.
    GMenuEntry* PopUpAt(GView* view, const GGeoPoint<float>& where, long current);
    // A plain menu is only filled and read; the holder of a menu of its own
    // (GMenuHolder) shows it here. Null: nothing shown or chosen.
    virtual GMenuEntry* PopUp(GView*, const GGeoPoint<float>&, long) { return nullptr; }

protected:
    // The empty menu that a path's sub-menu name creates.
    virtual std::unique_ptr<GMenu> CreateSubMenu();
    virtual void OnItemInserted(GMenuEntry*) {}
    virtual void OnItemRemoving(GMenuEntry*) {}

private:
    // An entry and the sub-menu it leads to when this menu made it.
    struct Slot {
        std::unique_ptr<GMenuEntry> entry;
        std::unique_ptr<GMenu> ownedSubMenu;
    };

    bool InsertSlot(Slot slot, unsigned long index);
    // Whether the menu is `target` or leads to it through its sub-menus.
    bool Reaches(const GMenu* target) const;
    // The sub-menu named by the first part of a path, made when missing.
    GMenu* SubMenuNamed(const std::string& name);

    std::vector<Slot> items_;
    long option_ = 1;
    long refCon_ = 0;
};
