#include "toolkit/views/core/click_zone_mixin.h"

#include "toolkit/drawing/port.h"

void GClickZoneMixin::AddZone(long id, const GGeoRect<float>& rect, long data) { zones_.push_back({id, rect, data}); }

void GClickZoneMixin::DrawZones(GPort& port) const {
    for (const GZone& zone : zones_) port.FrameRect(zone.rect);
}

bool GClickZoneMixin::HitTest(const GGeoPoint<float>& point, long& id) const {
    for (const GZone& zone : zones_) {
        const GGeoRect<float>& r = zone.rect;
        if (point.y >= r.top && point.y < r.bottom && point.x >= r.left && point.x < r.right) {
            id = zone.id;
            return true;
        }
    }
    id = 0;
    return false;
}
