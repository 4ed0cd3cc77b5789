#pragma once
// A pop-up chooser of image items: a row of cells, one per group, each
// showing the group's current item. While the button is held over a cell
// the group opens downwards with all its items; the release over an item
// makes it the group's current item and writes its id into value 1. An
// object shows the box where the mouse goes down and the box hides itself
// on release.

#include <map>

#include "toolkit/shape-graph/core/points.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/shape-graph/core/triple.h"


class ZUZToBox : public ZUZTool {
public:
    static constexpr long kPartItem = 0x10000000;

    struct TGeometry {
        ZUZPxPoint cellSize;
        GGeoRect<float> rect;
        bool operator==(const TGeometry&) const = default;
    };

    class TItem : public GRefCounted {
    public:
        TItem(const GRP<GImage>& image, long value) : image(image), value(value) {}
        bool Set(const GRP<GImage>& image, long value);

        long flags = 1;  // bit 0: enabled
        GRP<GImage> image;
        long value = 0;
    };

    // Keyed (group, 0 for the group's current item else 1, item id).
    using Key = ZUZTriple<long>;

    // control: the graph control whose object part owns the box.
    ZUZToBox(const std::string& name, ZUZObject* control, const GRP<ZUZValue>& value);
    static GRP<ZUZToBox> Create(const std::string& name, ZUZObject* control, const GRP<ZUZValue>& value);

    // Refuses a null image, and once the box has cells, an image of
    // another size.
    bool AddItem(long group, long itemId, const GRP<GImage>& image, long value);
    bool SetItemEnabled(long group, long itemId, bool enabled);
    bool RemoveItem(long group, long itemId);
    bool ClearItems();

    long CountGroups() const;
    // -1 when n is out of range.
    long GetGroupAt(long n) const;
    long CountItems(long group) const;
    // The group's current item is number 0; -1 when n is out of range.
    long GetItemIdAt(long group, long n) const;
    long GetGroupOfItem(long itemId) const;

    bool MakeCurrent(long group, long itemId);
    // Makes the item current and writes its id (also -1) into value 1.
    bool Select(long itemId);
    long GetSelection() const;
    long GetCurrentValue() const override { return GetSelection(); }

    bool SetVisible(bool show, const ZUZPxPoint& at);
    bool PopUp(bool show, const ZUZPxPoint& at) override { return SetVisible(show, at); }
    virtual bool UpdateGeometry();
    virtual bool Arrange();
    bool SetHotItem(long item);
    long GetHotItem() const { return hotItem_; }
    bool SetExpanded(bool expanded);
    bool IsExpanded() const { return expanded_; }
    const TGeometry& GetGeometry() const { return geometry_; }

    GGeoRect<float> GetPxRect() const override { return boxRect_; }
    GGeoRect<float> GetPxInvalidRect() const override;
    GGeoRect<float> OnOwnerVisibilityChanged(bool visible) override;
    Pair HitTest(const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZTouch(const Pair& hit, const ZUZPxPoint& p, long mode) override;
    GGeoRect<float> OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside) override;
    GGeoRect<float> OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& p, bool inside) override;
    bool Draw(GPort& port, const GGeoRect<float>& rect) override;

private:
    std::map<Key, GRP<TItem>>::const_iterator FindItem(long group, long itemId) const;
    // The cell under p: column group and row; row -1 outside the cells.
    std::pair<long, long> CellAt(const ZUZPxPoint& p) const;
    // Follows the mouse over the cells; true when anything changed.
    bool Track(const ZUZPxPoint& p);

    TGeometry geometry_;
    GGeoRect<float> boxRect_;
    std::map<Key, GRP<TItem>> items_;
    long hotItem_ = -1;
    bool expanded_ = false;
};
