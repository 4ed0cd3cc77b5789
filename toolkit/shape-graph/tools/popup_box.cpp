#include "toolkit/shape-graph/tools/popup_box.h"

#include <cmath>
#include <set>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/tools/value_write.h"

namespace {

constexpr long kValueKey = 1;
constexpr long kCurrent = 0;
constexpr long kOther = 1;
constexpr long kTouchLeave = 2;

// The size of one frame of a multi-frame image, else the whole image.
ZUZPxPoint ImageSize(const GImage& image) {
    if (image.GetTileColumns() > 1 || image.GetTileRows() > 1)
        return {static_cast<float>(image.GetTileWidth()), static_cast<float>(image.GetTileHeight())};
    return {static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight())};
}

}  // namespace

bool ZUZToBox::TItem::Set(const GRP<GImage>& nextImage, long nextValue) {
    const bool changed = image.Get() != nextImage.Get() || value != nextValue;
    image = nextImage;
    value = nextValue;
    return changed;
}

ZUZToBox::ZUZToBox(const std::string& name, ZUZObject* control, const GRP<ZUZValue>& value)
    : ZUZTool(name, control) {
    SetValue(kValueKey, value);
}

GRP<ZUZToBox> ZUZToBox::Create(const std::string& name, ZUZObject* control, const GRP<ZUZValue>& value) {
    return GRP<ZUZToBox>(new ZUZToBox(name, control, value));
}

std::map<ZUZToBox::Key, GRP<ZUZToBox::TItem>>::const_iterator ZUZToBox::FindItem(long group, long itemId) const {
    auto found = items_.find(Key{group, kOther, itemId});
    return found != items_.end() ? found : items_.find(Key{group, kCurrent, itemId});
}

bool ZUZToBox::AddItem(long group, long itemId, const GRP<GImage>& image, long value) {
    if (!image) return false;
    if (!geometry_.rect.IsEmpty() && !(ImageSize(*image) == geometry_.cellSize)) return false;
    return items_.emplace(Key{group, kOther, itemId}, GRP<TItem>(new TItem(image, value))).second;
}

bool ZUZToBox::SetItemEnabled(long group, long itemId, bool enabled) {
    const auto found = FindItem(group, itemId);
    if (found == items_.end()) return false;
    const long flags = enabled ? (found->second->flags | 1) : (found->second->flags & ~1L);
    return ZUZ::SetAttribute(found->second->flags, flags);
}

bool ZUZToBox::RemoveItem(long group, long itemId) {
    const auto found = FindItem(group, itemId);
    if (found == items_.end()) return false;
    items_.erase(found);
    return true;
}

bool ZUZToBox::ClearItems() {
    if (items_.empty()) return false;
    items_.clear();
    return true;
}

long ZUZToBox::CountGroups() const {
    std::set<long> groups;
    for (const auto& [key, item] : items_) groups.insert(key.first);
    return static_cast<long>(groups.size());
}

long ZUZToBox::GetGroupAt(long n) const {
    if (n < 0) return -1;
    long seen = 0;
    bool any = false;
    long last = 0;
    for (const auto& [key, item] : items_) {
        if (any && key.first == last) continue;
        if (seen++ == n) return key.first;
        any = true;
        last = key.first;
    }
    return -1;
}

long ZUZToBox::CountItems(long group) const {
    if (group < 0) return 0;
    long count = 0;
    for (const auto& [key, item] : items_) count += key.first == group ? 1 : 0;
    return count;
}

long ZUZToBox::GetItemIdAt(long group, long n) const {
    if (n < 0) return -1;
    long seen = 0;
    for (const auto& [key, item] : items_) {
        if (key.first == group && seen++ == n) return key.third;
    }
    return -1;
}

long ZUZToBox::GetGroupOfItem(long itemId) const {
    for (const auto& [key, item] : items_) {
        if (key.third == itemId) return key.first;
    }
    return -1;
}

bool ZUZToBox::MakeCurrent(long group, long itemId) {
    const auto chosen = items_.find(Key{group, kOther, itemId});
    if (chosen == items_.end()) return false;
    const GRP<TItem> item = chosen->second;
    items_.erase(chosen);
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->first.first == group && it->first.second == kCurrent) {
            const Key old = it->first;
            const GRP<TItem> previous = it->second;
            items_.erase(it);
            items_[Key{old.first, kOther, old.third}] = previous;
            break;
        }
    }
    items_[Key{group, kCurrent, itemId}] = item;
    return true;
}

bool ZUZToBox::Select(long itemId) {
    const long group = GetGroupOfItem(itemId);
    bool changed = false;
    if (group != -1 && itemId != -1) changed = MakeCurrent(group, itemId);
    const GRP<ZUZValue> value = GetValue(kValueKey);
    if (value) changed |= ZUZ::WriteValue(*value, static_cast<double>(itemId), true, true, true);
    return changed;
}

// The id went through the value's control steps and back, so it may come
// back a hair below itself: rounded, not truncated, or item 11 reads as 10.
long ZUZToBox::GetSelection() const {
    const GRP<ZUZValue> value = GetValue(kValueKey);
    return value ? std::lround(value->GetValue()) : -1;
}

bool ZUZToBox::SetVisible(bool show, const ZUZPxPoint& at) {
    bool changed = show && SetPxOffset(at);
    changed |= ZUZAppeareance::SetVisible(show);
    changed |= Arrange();
    return changed;
}

bool ZUZToBox::UpdateGeometry() {
    TGeometry next;
    if (!items_.empty() && items_.begin()->second->image) next.cellSize = ImageSize(*items_.begin()->second->image);
    next.rect = GGeoRect<float>(0, 0, static_cast<float>(CountGroups()) * next.cellSize.x, next.cellSize.y);
    return ZUZ::SetAttribute(geometry_, next);
}

bool ZUZToBox::Arrange() {
    UpdateGeometry();
    GGeoRect<float> r = geometry_.rect;
    const long open = CountItems(GetGroupOfItem(hotItem_));
    if (hotItem_ != -1 && open > 1) r.bottom = r.top + static_cast<float>(open) * geometry_.cellSize.y;
    const ZUZPxPoint at = GetPxOffset();
    const GGeoRect<float> placed(r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y);
    return ZUZ::SetAttribute(boxRect_, placed);
}

GGeoRect<float> ZUZToBox::GetPxInvalidRect() const {
    // Arranging only brings the cached rectangle up to date.
    const_cast<ZUZToBox*>(this)->Arrange();
    return boxRect_;
}

GGeoRect<float> ZUZToBox::OnOwnerVisibilityChanged(bool) {
    Arrange();
    return ZUZ::PxRectEmpty;
}

bool ZUZToBox::SetHotItem(long item) { return ZUZ::SetAttribute(hotItem_, item); }
bool ZUZToBox::SetExpanded(bool expanded) { return ZUZ::SetAttribute(expanded_, expanded); }

std::pair<long, long> ZUZToBox::CellAt(const ZUZPxPoint& p) const {
    const ZUZPxPoint at = GetPxOffset();
    if (geometry_.cellSize.x <= 0 || geometry_.cellSize.y <= 0) return {-1, -1};
    const float column = (p.x - at.x) / geometry_.cellSize.x;
    const float row = (p.y - at.y) / geometry_.cellSize.y;
    if (column < 0 || row < 0) return {-1, -1};
    return {GetGroupAt(static_cast<long>(column)), static_cast<long>(row)};
}

ZUZTool::Pair ZUZToBox::HitTest(const ZUZPxPoint& p) {
    const GGeoRect<float>& r = boxRect_;
    if (!(r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom)) return {};
    const auto [group, row] = CellAt(p);
    const long item = GetItemIdAt(group, row);
    // Only what is drawn is hit: row 0, or the rows of the open column.
    const bool open = expanded_ && group == GetGroupOfItem(hotItem_);
    if ((row <= 0 || open) && item >= 0) return {kPartItem + item, 0};
    return {};
}

bool ZUZToBox::Track(const ZUZPxPoint& p) {
    const auto [group, row] = CellAt(p);
    const bool open = row >= 0 && group != -1 && (row == 0 || group == GetGroupOfItem(hotItem_));
    bool changed = false;
    if (open) {
        changed |= SetHotItem(GetItemIdAt(group, row));
        changed |= SetExpanded(true);
    } else {
        changed |= SetExpanded(false);
        changed |= SetHotItem(-1);
    }
    return changed;
}

GGeoRect<float> ZUZToBox::OnZUZTouch(const Pair&, const ZUZPxPoint& p, long mode) {
    bool changed = Track(p);
    if (mode != kTouchLeave) changed |= SetTouched(true);
    return changed ? GetPxInvalidRect() : ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZToBox::OnZUZAction(const Pair&, const ZUZPxPoint& p, bool, bool) {
    const GGeoRect<float> before = boxRect_;
    if (!Track(p)) return ZUZ::PxRectEmpty;
    // A group that folds leaves its column to redraw.
    GGeoRect<float> area = before;
    area |= GetPxInvalidRect();
    return area;
}

GGeoRect<float> ZUZToBox::OnZUZActionBegin(const Pair& hit, const ZUZPxPoint&) {
    SetClicked(hit.part != 0);
    if (!IsClicked()) {
        const GGeoRect<float> r = boxRect_;
        return SetVisible(false, ZUZ::PxPointZero) ? r : ZUZ::PxRectEmpty;
    }
    return GetPxInvalidRect();
}

GGeoRect<float> ZUZToBox::OnZUZActionEnd(const Pair&, const ZUZPxPoint&, bool) {
    const GGeoRect<float> r = boxRect_;
    Select(hotItem_);
    SetHotItem(-1);
    SetClicked(false);
    return SetVisible(false, ZUZ::PxPointZero) ? r : ZUZ::PxRectEmpty;
}

bool ZUZToBox::Draw(GPort& port, const GGeoRect<float>&) {
    const ZUZPxPoint at = GetPxOffset();
    const long hotGroup = GetGroupOfItem(hotItem_);
    for (long n = 0, groups = CountGroups(); n < groups; ++n) {
        const long group = GetGroupAt(n);
        const float x = at.x + static_cast<float>(n) * geometry_.cellSize.x;
        const long rows = group == hotGroup && expanded_ ? CountItems(group) : 1;
        for (long row = 0; row < rows; ++row) {
            const auto found = FindItem(group, GetItemIdAt(group, row));
            if (found == items_.end() || !found->second->image) continue;
            GImage& image = *found->second->image;
            image.SetPosition({x, at.y + static_cast<float>(row) * geometry_.cellSize.y});
            image.DrawInPort(&port);
        }
    }
    return true;
}
