#include "toolkit/shape-graph/shapes/point_b.h"

#include <cmath>

#include "toolkit/images/image.h"
#include "toolkit/shape-graph/values/point_handlers.h"

ZUZShPointB::ZUZShPointB(const std::string& name, ZUZObject* parent, long group, long id,
                         const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle)
    : ZUZShPoint_XY(name, parent, group, id, {}, {}) {
    RemoveValueHandler(0);
    if (GRP<ZUZValueHandler> handler = ZUZVhPosition2D_RA::Create(radius, angle)) SetValueHandler(0, handler);
    SetPartMask(kPartPoint);
}

GRP<ZUZShPointB> ZUZShPointB::Create(const std::string& name, ZUZObject* parent, long group, long id,
                                     const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle) {
    return GRP<ZUZShPointB>(new ZUZShPointB(name, parent, group, id, radius, angle));
}

bool ZUZShPointB::UpdateValueRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    const float r = GetRadius();
    if (r <= 0 || !system) return false;
    const float w = 1 + GetPartLineInfo(kPartPoint).GetLineWidth();
    float hx = r, hy = r;
    if (const GRP<GImage> image = GetImage(kImagePoint)) {
        const bool tiled = image->GetTilingKind() == kTilingTiled;
        const long width = tiled ? image->GetTileWidth() : image->GetWidth();
        const long height = tiled ? image->GetTileHeight() : image->GetHeight();
        // Whole pixels: a 17-pixel frame reaches 9 either side.
        hx = static_cast<float>((width + 1) / 2);
        hy = static_cast<float>((height + 1) / 2);
    }
    const ZUZCoRectXY extent = system->DPxToCo(GGeoRect<float>(-hx - w, -hy - w, hx + w, hy + w));
    const ZUZCoPointXY at = GetCoPosition();
    return StoreValueRect(ZUZCoRectXY(extent.x1 + at.x, extent.y1 + at.y, extent.x2 + at.x, extent.y2 + at.y));
}
