#include "toolkit/editors/graphs/fx_graph_brenzara.h"

#include <algorithm>
#include <cmath>

namespace {

using Rect = GFXGraphBrenzara::Rect;
using Point = GFXGraphBrenzara::Point;

// Level lines are hit within the tolerance below and above them.
bool Near(float c, float line, float tolerance) { return line - tolerance <= c && c < line + tolerance; }

bool InsideHeight(float cy) { return 0.0f <= cy && cy < 1.0f; }

}  // namespace

GFXGraphBrenzara::GFXGraphBrenzara(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 1), GInvalidationMixin(kMergeThreshold) {}

GFXGraphBrenzara::~GFXGraphBrenzara() { RemoveAllBands(); }

// ---- Bands ----

bool GFXGraphBrenzara::AddBand(const TBand& band) {
    const size_t before = bands_.size();
    bands_.push_back(std::make_unique<TBand>(band));
    return bands_.size() > before;
}

GFXGraphBrenzara::TBand* GFXGraphBrenzara::GetBand(long index) {
    return static_cast<size_t>(index) < bands_.size() ? bands_[static_cast<size_t>(index)].get() : nullptr;
}

const GFXGraphBrenzara::TBand* GFXGraphBrenzara::GetBand(long index) const {
    return static_cast<size_t>(index) < bands_.size() ? bands_[static_cast<size_t>(index)].get() : nullptr;
}

bool GFXGraphBrenzara::RemoveAllBands() {
    if (bands_.empty()) return false;
    bands_.clear();
    hoveredBand_ = -1;
    return true;
}

float GFXGraphBrenzara::Edge(long id, float border) const { return HasValue(id) ? GetNormValue(id) : border; }

float GFXGraphBrenzara::Level(long index) const {
    const TBand* band = GetBand(index);
    return band ? GetNormValue(band->levelId) : 0.0f;
}

Rect GFXGraphBrenzara::GetBandRect(long index, bool pixels) const {
    const TBand* band = GetBand(index);
    if (!band) return Rect();
    Rect r(Edge(band->leftId, 0.0f), 0.0f, Edge(band->rightId, 1.0f), 1.0f);
    if (pixels) {
        const Rect bounds = GetBounds();
        r.left *= bounds.Width();
        r.right *= bounds.Width();
        r.bottom = bounds.Height();
    }
    return r;
}

bool GFXGraphBrenzara::IsBandOn(long index) const {
    const TBand* band = GetBand(index);
    return band && GetNormValue(band->onId) == 1.0f;
}

void GFXGraphBrenzara::FindActiveNeighbours(long index, long& left, long& right) const {
    left = right = -1;
    for (long i = 0; i < GetBandCount(); ++i) {
        if (i == index || !IsBandOn(i)) continue;
        if (i < index) left = i;
        else if (right < 0) right = i;
    }
}

bool GFXGraphBrenzara::SetBandValue(long index, float value) {
    TBand* band = GetBand(index);
    if (!band || band->GetMeterValue() == value) return false;
    band->SetMeterValue(value, true);
    return true;
}

bool GFXGraphBrenzara::ResetBandLinks() {
    bool changed = false;
    for (const auto& band : bands_) {
        changed = changed || band->leftId != band->defaultLeftId || band->rightId != band->defaultRightId;
        band->leftId = band->defaultLeftId;
        band->rightId = band->defaultRightId;
    }
    return changed;
}

bool GFXGraphBrenzara::LinkBands(long from, long to) {
    const TBand* source = GetBand(from);
    TBand* target = GetBand(to);
    if (from == to || !source || !target) return false;
    if (to < from)
        target->rightId = source->rightId;
    else
        target->leftId = source->leftId;
    return true;
}

// ---- Parts and geometry ----

const GFXGraphBrenzara::TPart& GFXGraphBrenzara::PartInfo(long part) const {
    return part >= 0 && part < kPartCount ? parts_[part] : parts_[0];
}

Point GFXGraphBrenzara::XYPxToCo(const Point& pixel) const {
    const Rect frame = GetFrame();
    const float w = frame.Width(), h = frame.Height();
    return {w > 0 ? pixel.x / w : 0.0f, h > 0 ? 1.0f - pixel.y / h : 0.0f};
}

Point GFXGraphBrenzara::NormalisedTolerance() const {
    const Rect frame = GetFrame();
    const float w = frame.Width(), h = frame.Height();
    return {w > 0 ? tolerance_ / w : 0.0f, h > 0 ? tolerance_ / h : 0.0f};
}

float GFXGraphBrenzara::ImageWidth(long id) const {
    const GRP<GImage> image = GetImage(id);
    return image ? static_cast<float>(image->GetWidth()) : 0.0f;
}

// Edge lines spread sideways, level lines up and down: what they cover
// beyond the bands is redrawn with them.
Rect GFXGraphBrenzara::Grown(Rect rect, long band) const {
    const TBand* b = GetBand(band);
    if (!b || rect.IsEmpty()) return rect;
    const float edge = b->GetLineInfoConst(0, 0).GetLineWidth();
    const float level = b->GetLineInfoConst(1, 0).GetLineWidth();
    return Rect(rect.left - edge, rect.top - level, rect.right + edge, rect.bottom + level);
}

Rect GFXGraphBrenzara::GetPartRect(long part) const {
    if (!GetBand(hoveredBand_)) return Rect();
    long left = -1, right = -1;
    FindActiveNeighbours(hoveredBand_, left, right);
    const Rect band = GetBandRect(hoveredBand_, true);
    Rect area;
    if (part & kOtherEdge) area |= band | GetBandRect(left, true) | GetBandRect(right, true);
    if (part & kCrossover) area |= band | GetBandRect(right, true);
    if (part & kLevel) {
        const float handle = ImageWidth(1);
        area |= Rect(band.left - handle, band.top, band.right + handle, band.bottom);
    }
    if (part & kRightLevel) area |= GetBandRect(right, true);
    return Grown(area, hoveredBand_);
}

Rect GFXGraphBrenzara::GetValueRect(long id) const {
    if (bands_.empty()) return Rect();
    Rect area;
    for (long i = 0; i < GetBandCount(); ++i) {
        const TBand& b = *bands_[static_cast<size_t>(i)];
        if (b.onId == id || b.levelId == id || b.defaultLeftId == id || b.defaultRightId == id || b.leftId == id ||
            b.rightId == id)
            area |= GetBandRect(i, true);
    }
    if (area.IsEmpty()) return area;
    const float handle = ImageWidth(1);
    area.left -= handle;
    area.right += handle;
    return Grown(area, GetBandCount() - 1);
}

// ---- Hit test ----

GControl::GHotSpot GFXGraphBrenzara::HitTestHotSpot(const Point& point) {
    const Point c = XYPxToCo(point);
    const Point t = NormalisedTolerance();
    hoveredBand_ = -1;
    std::fill(std::begin(parts_), std::end(parts_), TPart());
    const GHotSpot crossover = HitCrossover(c, t);
    return crossover.part != 0 ? crossover : HitBand(c, t);
}

// Crossovers piled up at the left border are searched from the right, so
// that the press takes the one that can move away from the border.
GControl::GHotSpot GFXGraphBrenzara::HitCrossover(const Point& c, const Point& t) {
    const long inner = GetBandCount() - 1;  // the last band's right edge is the border
    const bool fromRight = 2.0f * t.x > c.x;
    for (long k = 0; k < inner; ++k) {
        const long i = fromRight ? inner - 1 - k : k;
        if (!IsBandOn(i) || !InsideHeight(c.y)) continue;
        const float x1 = GetBandRect(i, false).right;
        if (!(x1 - t.x <= c.x && c.x < x1 + t.x)) continue;
        const TBand& band = *bands_[static_cast<size_t>(i)];
        hoveredBand_ = i;
        parts_[kCrossover] = {band.rightId, {c.x - GetNormValue(band.rightId), 0.0f}};
        long part = kCrossover;
        if (Near(c.y, Level(i), t.y)) {
            parts_[kLevel] = {band.levelId, {0.0f, c.y - Level(i)}};
            part |= kLevel;
        }
        if (Near(c.y, Level(i + 1), t.y)) {
            parts_[kRightLevel] = {bands_[static_cast<size_t>(i + 1)]->levelId, {0.0f, c.y - Level(i + 1)}};
            part |= kRightLevel;
        }
        return {part, band.rightId};
    }
    return {0, -1};
}

GControl::GHotSpot GFXGraphBrenzara::HitBand(const Point& c, const Point& t) {
    for (long i = 0; i < GetBandCount(); ++i) {
        if (!IsBandOn(i)) continue;
        const TBand& band = *bands_[static_cast<size_t>(i)];
        const Rect r = GetBandRect(i, false);
        const float level = Level(i);
        if (Near(c.y, level, t.y) && r.left - t.x <= c.x && c.x < r.right + t.x) {
            hoveredBand_ = i;
            parts_[kLevel] = {band.levelId, {0.0f, c.y - level}};
            return {kLevel, band.levelId};
        }
        if (!InsideHeight(c.y) || c.x < r.left || c.x >= r.right) continue;
        hoveredBand_ = i;
        parts_[kLevel] = {band.levelId, {0.0f, c.y - level}};
        const bool hasLeft = HasValue(band.leftId), hasRight = HasValue(band.rightId);
        if (hasLeft && hasRight) {
            parts_[kCrossover] = {band.rightId, {c.x - r.right, 0.0f}};
            parts_[kOtherEdge] = {band.leftId, {c.x - r.left, 0.0f}};
            return {kCrossover | kOtherEdge | kLevel | kUndecided, band.leftId};
        }
        parts_[kOtherEdge] = hasLeft ? TPart{band.leftId, {c.x - r.left, 0.0f}}
                                     : TPart{hasRight ? band.rightId : -1, {c.x - r.right, 0.0f}};
        return {kOtherEdge | kLevel | kUndecided, parts_[kOtherEdge].id};
    }
    return {0, -1};
}

// ---- Tracking ----

void GFXGraphBrenzara::TrackMouseBegin(const GHotSpot& hotSpot) {
    pressPoint_ = GetCurrentMousePoint();
    for (long bit : {kCrossover, kOtherEdge, kLevel, kRightLevel})
        if ((hotSpot.part & bit) && HasValue(parts_[bit].id)) SetStartValue(GetValue(parts_[bit].id), parts_[bit].id);
}

Point GFXGraphBrenzara::TrackedPoint() const {
    const Point& mouse = GetCurrentMousePoint();
    const Point& offset = GetDragOffset();
    return {mouse.x - offset.x, mouse.y - offset.y};
}

// Vertical is looked at first: a press that has gone beyond the tolerance
// up or down moves the level, whatever it did sideways.
void GFXGraphBrenzara::DecideDirection(GHotSpot& hotSpot, const Point& mouse, const Point& c) {
    const float dx = std::fabs(mouse.x - pressPoint_.x), dy = std::fabs(mouse.y - pressPoint_.y);
    long part = hotSpot.part;
    auto reanchorX = [&](long bit) { parts_[bit].offset = {c.x - GetNormValue(parts_[bit].id), 0.0f}; };
    if ((part & kLevel) && dy > tolerance_) {
        parts_[kLevel].offset = {0.0f, c.y - GetNormValue(parts_[kLevel].id)};
        part = kLevel;
    }
    if ((part & kCrossover) && (part & kOtherEdge)) {
        if (dx > tolerance_) {
            reanchorX(kCrossover);
            reanchorX(kOtherEdge);
            part = kCrossover | kOtherEdge;
        }
    } else if (part & kOtherEdge) {
        if (dx > tolerance_) {
            reanchorX(kOtherEdge);
            part = kOtherEdge;
        }
    } else {
        part &= ~kUndecided;
    }
    if (part == hotSpot.part) return;
    hotSpot.part = part;
    SetClickHotSpot(hotSpot);
    SetHoverHotSpot(hotSpot);
}

bool GFXGraphBrenzara::ApplyParts(long part, const Point& c, bool force) {
    bool changed = false;
    for (long bit : {kOtherEdge, kCrossover, kLevel, kRightLevel}) {
        const TPart& record = parts_[bit];
        if (!(part & bit) || !HasValue(record.id)) continue;
        const float position = bit <= kOtherEdge ? c.x - record.offset.x : c.y - record.offset.y;
        const float min = static_cast<float>(GetMinValue(record.id));
        const float max = static_cast<float>(GetMaxValue(record.id));
        const long value = static_cast<long>(std::trunc(min + position * (max - min)));
        changed = SetValue(value, false, true, force, record.id, kMouseEdit) || changed;
    }
    return changed;
}

void GFXGraphBrenzara::TrackMouse(const GHotSpot& tracked, bool, bool) {
    GHotSpot hotSpot = tracked;  // a copy: deciding the direction replaces the clicked hot spot
    const Point mouse = TrackedPoint();
    const Point c = XYPxToCo(mouse);
    if (hotSpot.part & kUndecided) DecideDirection(hotSpot, mouse, c);
    if (hotSpot.part & kUndecided) return;  // not yet a drag: nothing moves
    // A crossover may be dragged past its neighbours: where the parts were
    // is redrawn as well as where they are now.
    const Rect before = GetPartRect(hotSpot.part);
    if (!ApplyParts(hotSpot.part, c, false)) return;
    Queue(before);
    Queue(GetPartRect(hotSpot.part));
}

void GFXGraphBrenzara::ResetHotSpotIfMouseOutside(const GHotSpot& tracked, bool) {
    const GHotSpot hotSpot = tracked;
    if (!(hotSpot.part & kUndecided)) {
        const Rect before = GetPartRect(hotSpot.part);
        // The host hears the final values even when the last drag step set them.
        if (ApplyParts(hotSpot.part, XYPxToCo(TrackedPoint()), true)) {
            Queue(before);
            Queue(GetPartRect(hotSpot.part));
        }
    }
    const GHotSpot before = GetHoverHotSpot();
    const Point mouse = GetCurrentMousePoint();
    const Rect bounds = GetBounds();
    const bool inside =
        bounds.left <= mouse.x && mouse.x < bounds.right && bounds.top <= mouse.y && mouse.y < bounds.bottom;
    if (inside)
        SetHoverHotSpot(HitTestHotSpot(mouse));
    else
        SetHoverHotSpot({0, -1});
    if (!(GetHoverHotSpot() == before)) RequestRedraw();
}

bool GFXGraphBrenzara::HandleMouseMoved(const Point& point, long kind) {
    if (IsTracking()) return false;
    const GHotSpot before = GetHoverHotSpot();
    const Rect oldArea = GetPartRect(before.part);
    if (kind == kMouseLeft) {
        RequestRedraw();
        return GControl::HandleMouseMoved(point, kind);
    }
    if (!GControl::HandleMouseMoved(point, kind)) return false;
    if (kind == kMouseInside) {
        Point local = point;
        RootToLocal(local);
        SetHoverHotSpot(HitTestHotSpot(local));
    }
    if (!(GetHoverHotSpot() == before)) Queue(oldArea | GetPartRect(GetHoverHotSpot().part));
    return true;
}

// ---- Redraws ----

void GFXGraphBrenzara::UpdateValuePos(bool, bool, bool, long id) {
    for (const auto& band : bands_)
        if (band->onId == id) {
            RequestRedraw();
            return;
        }
}

void GFXGraphBrenzara::InvalidateValue(long id) { Queue(GetValueRect(id)); }

void GFXGraphBrenzara::RequestRedraw() { Queue(GetBounds()); }
