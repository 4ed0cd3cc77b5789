#include "toolkit/shape-graph/tools/grid_tool.h"

#include <algorithm>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/tools/grid_thinning.h"
#include "toolkit/views/drawing/path.h"

namespace {

GGeoRect<float> VisiblePxRect(const ZUZCoordSystem& system) {
    const ZUZPxPoint origin = system.CoToPx(system.GetOrigin());
    const ZUZPxPoint extent = system.GetPxSize();
    return GGeoRect<float>(origin.x, origin.y, origin.x + extent.x, origin.y + extent.y);
}

bool Valid(long direction) { return direction == ZUZToGrid::kDirectionX || direction == ZUZToGrid::kDirectionY; }

}  // namespace

// ---- Lines ----

ZUZToGrid::TLine::TLine(long direction, double value, long level)
    : direction_(direction), value_(value), level_(std::min(level, 0L)) {}

bool ZUZToGrid::TLine::SetGrid(ZUZToGrid* grid) { return ZUZ::SetAttribute(grid_, grid); }
bool ZUZToGrid::TLine::SetVisible(bool visible) { return ZUZ::SetAttribute(visible_, visible); }

bool ZUZToGrid::TLine::SetValue(double value) {
    if (!ZUZ::SetAttribute(value_, value)) return false;
    if (grid_) grid_->UpdateLineLevel(direction_);
    return true;
}

bool ZUZToGrid::TLine::SetLevel(long level) {
    if (!ZUZ::SetAttribute(level_, std::min(level, 0L))) return false;
    if (grid_) grid_->UpdateLineLevel(direction_);
    return true;
}

float ZUZToGrid::TLine::PxPosition(const ZUZCoordSystem& system) const {
    return direction_ == kDirectionX ? system.XCoToPx(value_) : system.YCoToPx(value_);
}

GGeoRect<float> ZUZToGrid::TLine::GetPxRect() const {
    if (!grid_ || !grid_->GetCoordSystem()) return ZUZ::PxRectEmpty;
    const float p = PxPosition(*grid_->GetCoordSystem());
    const float half = GetLineInfoConst(0, 0).GetLineWidth() / 2;
    const GGeoRect<float> g = grid_->GetPxRect();
    if (direction_ == kDirectionX) return GGeoRect<float>(p - half, g.top, p + half, g.bottom);
    return GGeoRect<float>(g.left, p - half, g.right, p + half);
}

bool ZUZToGrid::TLine::Draw(GPort& port, const GGeoRect<float>& area) const {
    if (!grid_ || !grid_->GetCoordSystem()) return false;
    GPortSaver saver(&port);
    const float p = PxPosition(*grid_->GetCoordSystem());
    GPath path;
    static_cast<GILine&>(path) = GetLineInfoConst(0, 0);
    path.SetNoFill();
    if (direction_ == kDirectionX) {
        path.AddMoveTo(p, area.top);
        path.AddLineTo(p, area.bottom);
    } else {
        path.AddMoveTo(area.left, p);
        path.AddLineTo(area.right, p);
    }
    path.DrawInPort(&port);
    return true;
}

// ---- The grid ----

ZUZToGrid::ZUZToGrid() { SetPartInfo(kPartFrame, {1, 1, 0}); }

bool ZUZToGrid::SetCoordSystem(const GRP<ZUZCoordSystem>& system) {
    if (system && gridRect_ == GGeoRect<float>()) gridRect_ = VisiblePxRect(*system);
    if (system.Get() == coordSystem_.Get()) return false;
    coordSystem_ = system;
    UpdateLineLevel(kDirectionX);
    UpdateLineLevel(kDirectionY);
    return true;
}

bool ZUZToGrid::SetGridRect(const GGeoRect<float>& rect) { return ZUZ::SetAttribute(gridRect_, rect); }
bool ZUZToGrid::SetMinPxDistance(float distance) { return ZUZ::SetAttribute(minPxDistance_, distance); }

long ZUZToGrid::GetLineLevel(long direction) const { return Valid(direction) ? lineLevel_[direction] : 0; }

bool ZUZToGrid::SetLineLevel(long direction, long level) {
    return Valid(direction) && ZUZ::SetAttribute(lineLevel_[direction], level);
}

ZUZToGrid::TLine* ZUZToGrid::AddLine(long direction, long key, double value, long level) {
    auto line = std::make_unique<TLine>(direction, value, level);
    line->SetGrid(this);
    TLine* added = line.get();
    Lines(direction)[key] = std::move(line);
    UpdateLineLevel(direction);
    return added;
}

bool ZUZToGrid::RemoveLine(long direction, long key) {
    if (Lines(direction).erase(key) == 0) return false;
    UpdateLineLevel(direction);
    return true;
}

ZUZToGrid::TLine* ZUZToGrid::GetLine(long direction, long key) const {
    const LineMap& lines = Lines(direction);
    const auto found = lines.find(key);
    return found == lines.end() ? nullptr : found->second.get();
}

// A cleared direction starts over at level 0: lines of lower importance
// added later stay hidden until the next recomputation.
bool ZUZToGrid::ClearLines() {
    bool cleared = false;
    for (long direction : {kDirectionX, kDirectionY}) {
        if (Lines(direction).empty()) continue;
        Lines(direction).clear();
        lineLevel_[direction] = 0;
        cleared = true;
    }
    return cleared;
}

bool ZUZToGrid::UpdateLineLevel(long direction) {
    if (!Valid(direction) || !coordSystem_) return false;
    const double distance = direction == kDirectionX ? coordSystem_->DXPxToCo(minPxDistance_)
                                                     : coordSystem_->DYPxToCo(minPxDistance_);
    std::vector<ZUZGridLineLevel> levels;
    for (const auto& [key, line] : Lines(direction)) levels.push_back({line->GetValue(), line->GetLevel()});
    return SetLineLevel(direction, ZUZ::ThinnedLevel(levels, distance));
}

GGeoRect<float> ZUZToGrid::GetPxRect() const {
    return coordSystem_ ? VisiblePxRect(*coordSystem_) : ZUZ::PxRectEmpty;
}

// Scrolling or zooming moved the lines: thin them again and redraw.
GGeoRect<float> ZUZToGrid::UpdateValues() {
    UpdateLineLevel(kDirectionX);
    UpdateLineLevel(kDirectionY);
    return GetPxRect();
}

bool ZUZToGrid::Draw(GPort& port, const GGeoRect<float>& clip) {
    if (!coordSystem_) return false;
    GPortSaver saver(&port);
    const GGeoRect<float> area(std::max(gridRect_.left, clip.left), std::max(gridRect_.top, clip.top),
                               std::min(gridRect_.right, clip.right), std::min(gridRect_.bottom, clip.bottom));
    DrawLines(port, kDirectionX, area);
    DrawLines(port, kDirectionY, area);
    DrawFrame(port);
    return true;
}

bool ZUZToGrid::DrawLines(GPort& port, long direction, const GGeoRect<float>& area) const {
    bool drawn = false;
    for (const auto& [key, line] : Lines(direction)) {
        if (!line->IsVisible() || line->GetLevel() < lineLevel_[direction]) continue;
        const GGeoRect<float> r = line->GetPxRect();
        const bool overlaps = r.right >= area.left && area.right > r.left && r.bottom >= area.top && area.bottom > r.top;
        // A line exactly on the far edge belongs to the grid as well.
        const float p = direction == kDirectionX ? coordSystem_->XCoToPx(line->GetValue())
                                                 : coordSystem_->YCoToPx(line->GetValue());
        const bool onFarEdge = direction == kDirectionX ? p == area.right : p == area.bottom;
        if (overlaps || onFarEdge) drawn |= line->Draw(port, area);
    }
    return drawn;
}

bool ZUZToGrid::DrawFrame(GPort& port) const {
    const GILine line = GetPartLineInfo(kPartFrame);
    GIFill fill = GetPartFillInfo(kPartFrame);
    const bool drawable = (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) ||
                          (fill.GetFillColor().a != 0 && fill.GetFillOnWord() != 0);
    if (!drawable) return false;
    GPath path;
    static_cast<GILine&>(path) = line;
    static_cast<GIFill&>(path) = fill;
    path.AddRoundRect(gridRect_, 0, 0);
    path.DrawInPort(&port);
    return true;
}
