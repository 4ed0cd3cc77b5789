#include "toolkit/shape-graph/tools/grid_tool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/tools/grid_thinning.h"
#include "toolkit/views/drawing/path.h"

namespace {

GGeoRect<float> VisiblePxRect(const ZUZCoordSystem& system) {
    const ZUZPxPoint origin = system.CoToPx(system.GetOrigin());
    const ZUZPxPoint extent = system.GetPxSize();
    return GGeoRect<float>(origin.x, origin.y, origin.x + extent.x, origin.y + extent.y);
}

bool Valid(long direction) { return direction == ZUZToGrid::kDirectionX || direction == ZUZToGrid::kDirectionY; }

// Half-open on the near sides, so boxes that only touch do not overlap.
bool Overlap(const GGeoRect<float>& a, const GGeoRect<float>& b) {
    return b.right >= a.left && a.right > b.left && b.bottom >= a.top && a.bottom > b.top;
}

bool Degenerate(const GGeoRect<float>& r) { return r.left == r.right || r.top == r.bottom; }

// The cache image's whole pixels; false for a rectangle that cannot be one.
bool WholePixels(const GGeoRect<float>& r, GGeoRect<long>& out) {
    constexpr float kLimit = 1e6f;
    for (float side : {r.left, r.top, r.right, r.bottom}) {
        if (!std::isfinite(side) || std::fabs(side) > kLimit) return false;
    }
    const long left = static_cast<long>(std::trunc(r.left)), top = static_cast<long>(std::trunc(r.top));
    out = GGeoRect<long>(left, top, left + static_cast<long>(std::trunc(r.Width())),
                         top + static_cast<long>(std::trunc(r.Height())));
    return out.right > out.left && out.bottom > out.top;
}

}  // namespace

// ---- Lines ----

ZUZToGrid::TLine::TLine(long direction, double value, long level)
    : direction_(direction), level_(std::min(level, 0L)), value_(value) {}

ZUZToGrid::TLine::~TLine() = default;

bool ZUZToGrid::TLine::SetGrid(ZUZToGrid* grid) { return ZUZ::SetAttribute(grid_, grid); }
bool ZUZToGrid::TLine::SetVisible(bool visible) { return ZUZ::SetAttribute(visible_, visible); }
bool ZUZToGrid::TLine::SetDirection(long direction) { return ZUZ::SetAttribute(direction_, direction); }

bool ZUZToGrid::TLine::SetValue(double value) {
    if (!ZUZ::SetAttribute(value_, value)) return false;
    if (grid_) grid_->UpdateThresholds(direction_);
    return true;
}

bool ZUZToGrid::TLine::SetLevel(long level) {
    if (!ZUZ::SetAttribute(level_, std::min(level, 0L))) return false;
    if (grid_) grid_->UpdateThresholds(direction_);
    return true;
}

ZUZToGrid::TLabel* ZUZToGrid::TLine::AddLabel(long id, const std::string& text) {
    auto label = std::make_unique<TLabel>(text);
    label->SetText(label->GetText(value_));
    TLabel* added = label.get();
    labels_[id] = std::move(label);
    return added;
}

ZUZToGrid::TLabel* ZUZToGrid::TLine::GetLabel(long id) const {
    const auto found = labels_.find(id);
    return found == labels_.end() ? nullptr : found->second.get();
}

bool ZUZToGrid::TLine::RemoveLabel(long id) { return labels_.erase(id) > 0; }

bool ZUZToGrid::TLine::ClearLabels() {
    if (labels_.empty()) return false;
    labels_.clear();
    return true;
}

bool ZUZToGrid::TLine::PxPosition(float& p) const {
    if (!grid_ || !grid_->GetCoordSystem()) return false;
    const ZUZCoordSystem& system = *grid_->GetCoordSystem();
    p = direction_ == kDirectionY ? system.YCoToPx(value_) : system.XCoToPx(value_);
    return true;
}

GGeoRect<float> ZUZToGrid::TLine::GetPxRect() const {
    float p = 0;
    if (!PxPosition(p)) return ZUZ::PxRectEmpty;
    const float half = GetLineInfoConst(0, 0).GetLineWidth() / 2;
    const GGeoRect<float> g = grid_->GetPxRect();
    GGeoRect<float> r = direction_ == kDirectionY ? GGeoRect<float>(g.left, p - half, g.right, p + half)
                                                  : GGeoRect<float>(p - half, g.top, p + half, g.bottom);
    r |= GetLabelPxRect(kLabelStart, p);
    r |= GetLabelPxRect(kLabelEnd, p);
    return r;
}

GGeoRect<float> ZUZToGrid::TLine::GetLabelPxRect(long id, float p) const {
    const TLabel* label = GetLabel(id);
    if (!label || !grid_) return ZUZ::PxRectEmpty;
    const GGeoRect<float> text = label->GetTextRect();
    const ZUZPxPoint centre = label->GetOffset();
    GGeoRect<float> r(centre.x - text.Width() / 2, centre.y - text.Height() / 2, centre.x + text.Width() / 2,
                      centre.y + text.Height() / 2);
    // Labels 0 and 1 sit at the ends of the line on the grid area's edges;
    // other ids are placed by their offset alone.
    const GGeoRect<float>& a = grid_->GetGridRect();
    ZUZPxPoint anchor;
    switch (id + 16 * direction_) {
        case 0: anchor = {p, a.top}; break;
        case 1: anchor = {p, a.bottom}; break;
        case 16: anchor = {a.left, p}; break;
        case 17: anchor = {a.right, p}; break;
        default: break;
    }
    return GGeoRect<float>(r.left + anchor.x, r.top + anchor.y, r.right + anchor.x, r.bottom + anchor.y);
}

bool ZUZToGrid::TLine::Draw(GPort& port, const GGeoRect<float>& area, bool withLabels) const {
    float p = 0;
    if (!PxPosition(p)) return false;
    GPortSaver saver(&port);
    GPath path;
    GILine line = GetLineInfoConst(0, 0);
    // Into the cache the line's pixels are copied, not blended.
    line.SetModeType(grid_->drawingIntoCache_ ? kModeSrc : kModeSrcOver);
    static_cast<GILine&>(path) = line;
    path.SetNoFill();
    if (direction_ == kDirectionY) {
        path.AddMoveTo(area.left, p);
        path.AddLineTo(area.right, p);
    } else {
        path.AddMoveTo(p, area.top);
        path.AddLineTo(p, area.bottom);
    }
    path.DrawInPort(&port);
    if (!withLabels) return true;
    for (const auto& [id, label] : labels_) {
        if (!label->IsVisible()) continue;
        const GGeoRect<float> box = GetLabelPxRect(id, p);
        if (!Degenerate(box)) label->Draw(port, box);
    }
    return true;
}

bool ZUZToGrid::TLine::LabelsOverlap(const TLine* next) const {
    float pa = 0, pb = 0;
    if (!next || !PxPosition(pa) || !next->PxPosition(pb)) return false;
    for (const auto& [idA, labelA] : labels_) {
        const GGeoRect<float> ra = GetLabelPxRect(idA, pa);
        // A label that is not drawn hides nothing.
        if (!labelA->IsVisible() || Degenerate(ra)) continue;
        for (const auto& [idB, labelB] : next->labels_) {
            const GGeoRect<float> rb = next->GetLabelPxRect(idB, pb);
            if (labelB->IsVisible() && !Degenerate(rb) && Overlap(ra, rb)) return true;
        }
    }
    return false;
}

// ---- The grid ----

ZUZToGrid::ZUZToGrid(const std::string& name, ZUZObject* owner) : ZUZTool(name, owner) {
    SetPartInfo(kPartFrame, {1, 1, 0});
}

ZUZToGrid::~ZUZToGrid() = default;

GRP<ZUZToGrid> ZUZToGrid::Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value1,
                                 const GRP<ZUZValue>& value2, const GRP<ZUZValue>& value3,
                                 const GRP<ZUZValue>& value4) {
    GRP<ZUZToGrid> grid(new ZUZToGrid(name, owner));
    long key = 1;
    for (const GRP<ZUZValue>* value : {&value1, &value2, &value3, &value4}) grid->SetValue(key++, *value);
    return grid;
}

bool ZUZToGrid::SetCoordSystem(const GRP<ZUZCoordSystem>& system) {
    if (system && gridRect_ == GGeoRect<float>()) gridRect_ = VisiblePxRect(*system);
    if (system.Get() == coordSystem_.Get()) return false;
    coordSystem_ = system;
    Invalidate();
    UpdateThresholds(kDirectionX);
    UpdateThresholds(kDirectionY);
    return true;
}

bool ZUZToGrid::SetGridRect(const GGeoRect<float>& rect) {
    if (!ZUZ::SetAttribute(gridRect_, rect)) return false;
    Invalidate();
    return true;
}

bool ZUZToGrid::SetMinPxDistance(float distance) {
    if (!ZUZ::SetAttribute(minPxDistance_, distance)) return false;
    UpdateLineLevel(kDirectionX);
    UpdateLineLevel(kDirectionY);
    return true;
}

long ZUZToGrid::GetLineLevel(long direction) const { return Valid(direction) ? lineLevel_[direction] : 0; }
long ZUZToGrid::GetLabelLevel(long direction) const { return Valid(direction) ? labelLevel_[direction] : 0; }

bool ZUZToGrid::SetLineLevel(long direction, long level) {
    if (!Valid(direction) || !ZUZ::SetAttribute(lineLevel_[direction], level)) return false;
    Invalidate();
    return true;
}

bool ZUZToGrid::SetLabelLevel(long direction, long level) {
    if (!Valid(direction) || !ZUZ::SetAttribute(labelLevel_[direction], level)) return false;
    Invalidate();
    return true;
}

ZUZToGrid::TLine* ZUZToGrid::AddLine(long direction, long key, double value, long level) {
    auto line = std::make_unique<TLine>(direction, value, level);
    line->SetGrid(this);
    TLine* added = line.get();
    Lines(direction)[key] = std::move(line);
    Invalidate();
    UpdateThresholds(direction);
    return added;
}

bool ZUZToGrid::RemoveLine(long direction, long key) {
    if (Lines(direction).erase(key) == 0) return false;
    Invalidate();
    UpdateThresholds(direction);
    return true;
}

ZUZToGrid::TLine* ZUZToGrid::GetLine(long direction, long key) const {
    const LineMap& lines = GetLines(direction);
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
    if (cleared) Invalidate();
    return cleared;
}

bool ZUZToGrid::UpdateThresholds(long direction) {
    const bool lines = UpdateLineLevel(direction);
    return UpdateLabelLevel(direction) || lines;
}

bool ZUZToGrid::UpdateLineLevel(long direction) {
    if (!Valid(direction) || !coordSystem_) return false;
    const double distance = direction == kDirectionX ? coordSystem_->DXPxToCo(minPxDistance_)
                                                     : coordSystem_->DYPxToCo(minPxDistance_);
    std::vector<ZUZGridLineLevel> levels;
    for (const auto& [key, line] : GetLines(direction)) levels.push_back({line->GetValue(), line->GetLevel()});
    return SetLineLevel(direction, ZUZ::ThinnedLevel(levels, distance));
}

bool ZUZToGrid::UpdateLabelLevel(long direction) {
    if (!Valid(direction) || !coordSystem_) return false;
    std::vector<const TLine*> lines;
    std::vector<long> levels;
    for (const auto& [key, line] : GetLines(direction)) {
        lines.push_back(line.get());
        levels.push_back(line->GetLevel());
    }
    const long level = ZUZ::ThinnedLevel(
        levels, [&lines](size_t previous, size_t line) { return lines[previous]->LabelsOverlap(lines[line]); });
    return SetLabelLevel(direction, level);
}

ZUZToGrid::TUnit* ZUZToGrid::AddUnit(long key, const std::string& text, long position, const ZUZPxPoint& offset,
                                     unsigned long arrowFlags, float arrowSize) {
    auto unit = std::make_unique<TUnit>(text, position);
    unit->SetUnitOffset(offset);
    unit->SetArrowFlags(arrowFlags);
    unit->SetArrowSize(arrowSize);
    TUnit* added = unit.get();
    units_[key] = std::move(unit);
    Invalidate();
    return added;
}

ZUZToGrid::TUnit* ZUZToGrid::GetUnit(long key) const {
    const auto found = units_.find(key);
    return found == units_.end() ? nullptr : found->second.get();
}

bool ZUZToGrid::RemoveUnit(long key) {
    if (units_.erase(key) == 0) return false;
    Invalidate();
    return true;
}

bool ZUZToGrid::ClearUnits() {
    if (units_.empty()) return false;
    units_.clear();
    Invalidate();
    return true;
}

bool ZUZToGrid::SetCacheImage(bool cache) {
    if (!ZUZ::SetAttribute(cacheImage_, cache)) return false;
    Invalidate();
    return true;
}

bool ZUZToGrid::Invalidate() {
    if (!image_) return false;
    image_.Reset();
    return true;
}

GGeoRect<float> ZUZToGrid::GetPxRect() const {
    return coordSystem_ ? VisiblePxRect(*coordSystem_) : ZUZ::PxRectEmpty;
}

// Scrolling or zooming moved the lines: thin them again and redraw.
GGeoRect<float> ZUZToGrid::UpdateValues() {
    Invalidate();
    ZUZTool::UpdateValues();
    UpdateThresholds(kDirectionX);
    UpdateThresholds(kDirectionY);
    return GetPxRect();
}

GGeoRect<float> ZUZToGrid::OnValueChanged(bool force, long valueId) {
    const GRP<ZUZValue> value = GetValueByID(valueId);
    if (!value) return ZUZ::PxRectEmpty;
    const GGeoRect<float> area = ZUZTool::OnValueChanged(force, valueId);
    // The value moved or scaled an axis: the cached lines sit elsewhere now.
    Invalidate();
    const long key = GetValueKey(value);
    if (key == 1 || key == 3) UpdateThresholds(kDirectionX);
    if (key == 2 || key == 4) UpdateThresholds(kDirectionY);
    return area;
}

bool ZUZToGrid::Draw(GPort& port, const GGeoRect<float>& clip) {
    if (!coordSystem_) return false;
    if (cacheImage_) return DrawCached(port);
    return DrawContent(port, clip);
}

// The first pass draws the whole grid into the image, whatever the clip, so
// that later passes can copy any part of it.
bool ZUZToGrid::DrawCached(GPort& port) {
    const GGeoRect<float> whole = GetPxRect();
    GGeoRect<long> pixels;
    if (!image_) {
        if (!WholePixels(whole, pixels)) return false;
        GRP<GImage> image = GImage::CreateFromRect(pixels, kPixelFormatARGB);
        GRP<GPort> imagePort = image ? GPort::CreateForImage(image) : GRP<GPort>();
        if (!imagePort) return false;
        image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
        imagePort->SetOrigin(GGeoPoint<float>(-static_cast<float>(pixels.left), -static_cast<float>(pixels.top)));
        drawingIntoCache_ = true;
        DrawContent(*imagePort, whole);
        drawingIntoCache_ = false;
        image->SetPosition(GGeoPoint<float>(static_cast<float>(pixels.left), static_cast<float>(pixels.top)));
        image_ = image;
    }
    GPortSaver saver(&port);
    return image_->DrawInPort(&port);
}

bool ZUZToGrid::DrawContent(GPort& port, const GGeoRect<float>& clip) {
    GPortSaver saver(&port);
    // Labels may have been added, moved or restyled since the last
    // thinning, and their size depends on the font found now.
    UpdateLabelLevel(kDirectionX);
    UpdateLabelLevel(kDirectionY);
    const GGeoRect<float> area(std::max(gridRect_.left, clip.left), std::max(gridRect_.top, clip.top),
                               std::min(gridRect_.right, clip.right), std::min(gridRect_.bottom, clip.bottom));
    DrawLines(port, kDirectionX, area);
    DrawLines(port, kDirectionY, area);
    DrawUnits(port);
    DrawFrame(port);
    return true;
}

bool ZUZToGrid::DrawLines(GPort& port, long direction, const GGeoRect<float>& area) const {
    bool drawn = false;
    for (const auto& [key, line] : GetLines(direction)) {
        if (!line->IsVisible() || line->GetLevel() < lineLevel_[direction]) continue;
        float p = 0;
        if (!line->PxPosition(p)) continue;
        // A line exactly on the far edge belongs to the grid as well.
        const bool onFarEdge = direction == kDirectionX ? p == area.right : p == area.bottom;
        if (Overlap(line->GetPxRect(), area) || onFarEdge) {
            drawn |= line->Draw(port, area, line->GetLevel() >= labelLevel_[direction]);
        }
    }
    return drawn;
}

bool ZUZToGrid::DrawUnits(GPort& port) const {
    bool drawn = false;
    for (const auto& [key, unit] : units_) {
        ZUZPxPoint anchor;
        if (!unit->IsVisible() || !unit->GetAnchor(gridRect_, anchor)) continue;
        const GGeoRect<float> text = unit->GetTextRect();
        const ZUZPxPoint centre = anchor + unit->GetUnitOffset();
        drawn |= unit->Draw(port, GGeoRect<float>(centre.x - text.Width() / 2, centre.y - text.Height() / 2,
                                                  centre.x + text.Width() / 2, centre.y + text.Height() / 2));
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
