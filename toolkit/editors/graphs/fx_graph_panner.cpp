#include "toolkit/editors/graphs/fx_graph_panner.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/numbers.h"

GFXGraphPanner::GFXGraphPanner(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 1) {}

float GFXGraphPanner::Value(long id) const {
    if (GetValueParamId(id) <= 0) return 0.0f;
    const GRP<GValue> value = GetValueObject(id);
    return value ? value->GetParameterValue() : 0.0f;
}

void GFXGraphPanner::UpdateValuePos(bool, bool, bool, long) {
    const float azimuth = Value(0), elevation = Value(1);
    point_ = {GCos(elevation, kDegrees) * GSin(azimuth, kDegrees), GCos(elevation, kDegrees) * GCos(azimuth, kDegrees),
              GSin(elevation, kDegrees)};
}

long GFXGraphPanner::TileColumn(long id, float u) const {
    const GRP<GImage> image = GetImage(id);
    if (!image || image->GetTilingKind() != kTilingTiled) return 0;
    const long columns = image->GetTileColumns();
    const long column = static_cast<long>(std::trunc(static_cast<float>(columns) * u));
    return std::clamp(column, 0L, std::max(columns - 1, 0L));
}

void GFXGraphPanner::DrawAnchoredInPort(GPort* port, const Point& at, long id, long column) {
    const Point offset = GetImageOffset(id);
    DrawImageFrameInPort(port, {at.x - offset.x, at.y - offset.y}, id, column, 0);
}

// A source in front of the head (y >= 0) is hidden behind the background.
void GFXGraphPanner::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const float r = GetRadius();
    const Point thumb{centre_.x + r * point_.x, centre_.y - r * point_.z};
    const long column = TileColumn(1, (1.0f + point_.y) / 2.0f);
    if (point_.y < 0) {
        DrawAnchoredInPort(port, centre_, 0, 0);
        DrawAnchoredInPort(port, thumb, 1, column);
    } else {
        DrawAnchoredInPort(port, thumb, 1, column);
        DrawAnchoredInPort(port, centre_, 0, 0);
    }
}
