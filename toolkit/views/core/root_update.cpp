// The update pass: what the views invalidated since the last pass is drawn
// again into pooled update images, one for each dirty area, or one for
// their union when few other views meet it, and the images go into the
// screen image that the host shows. An area that covers the whole screen
// image is drawn straight into it.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <tuple>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rect_rounding.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"

namespace {

using Rect = GGeoRect<float>;

// By area first, then by the edges: a strict order, so that equal
// rectangles count once and different ones never do.
struct ByAreaThenEdges {
    bool operator()(const Rect& a, const Rect& b) const {
        const float areaA = a.Width() * a.Height(), areaB = b.Width() * b.Height();
        if (areaA != areaB) return areaA < areaB;
        return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
    }
};

// The rectangles in set order, each once. The vector is the root's own and
// keeps its capacity, so that an update of a few areas allocates nothing.
void SortAsSet(std::vector<Rect>& rects) {
    const ByAreaThenEdges less;
    std::sort(rects.begin(), rects.end(), less);
    rects.erase(std::unique(rects.begin(), rects.end(),
                            [&less](const Rect& a, const Rect& b) { return !less(a, b) && !less(b, a); }),
                rects.end());
}

double AreaSum(const std::vector<Rect>& rects) {
    double sum = 0;
    for (const Rect& r : rects) sum += static_cast<double>(r.Width()) * static_cast<double>(r.Height());
    return sum;
}

// Several small areas are cheaper drawn as their union unless the views
// that meet the union but were not dirty would draw much more than the areas.
constexpr double kSeparateAreasRatio = 3.0;
constexpr size_t kUpdateImagePoolSize = 8;

// Copies the pixels of an ARGB image into another at (x, y), replacing what
// was there: what a view left transparent is transparent on the screen too.
void CopyPixels(const GImage& source, GImage& destination, long x, long y) {
    const long left = std::max(0L, -x), top = std::max(0L, -y);
    const long right = std::min<long>(source.GetWidth(), destination.GetWidth() - x);
    const long bottom = std::min<long>(source.GetHeight(), destination.GetHeight() - y);
    if (left >= right || top >= bottom) return;
    const uint8_t* from = source.GetPtr(left, top);
    uint8_t* to = destination.GetPtr(left + x, top + y);
    if (!from || !to) return;
    // Rows by their steps rather than a look-up each: a thin area is
    // mostly rows. Bottom-up images step backwards.
    const std::ptrdiff_t fromStep = source.GetPtr(left, top + 1) ? source.GetPtr(left, top + 1) - from : 0;
    const std::ptrdiff_t toStep = destination.GetPtr(left + x, top + y + 1)
                                      ? destination.GetPtr(left + x, top + y + 1) - to
                                      : 0;
    const size_t bytes = static_cast<size_t>(right - left) * sizeof(GRGB);
    for (long row = top; row < bottom; ++row, from += fromStep, to += toStep) std::memcpy(to, from, bytes);
}

// Whether `earlier` is drawn before `later` in a walk of the tree: parents
// before their children, earlier children before later ones.
bool DrawnBefore(const GView* earlier, const GView* later) {
    for (const GView* up = later->GetParent(); up; up = up->GetParent())
        if (up == earlier) return true;
    for (const GView* laterSide = later; const GView* parent = laterSide->GetParent();
         laterSide = parent) {
        for (const GView* earlierSide = earlier; earlierSide->GetParent(); earlierSide = earlierSide->GetParent()) {
            if (earlierSide->GetParent() != parent) continue;
            // Whichever of the two comes first: a background picture, the
            // first child, answers at once for every meter over it.
            for (const GView* child : parent->GetChildren()) {
                if (child == earlierSide) return true;
                if (child == laterSide) return false;
            }
            return false;
        }
    }
    return false;
}

// Whether Rect::Intersect would find an overlap, without making it: the
// root asks this of every view for every meter of a tick.
// Both comparisons are made, without a branch between them, so that a loop
// over many frames runs straight.
inline bool Overlap(const Rect& a, const Rect& b) {
    return (std::max(a.left, b.left) < std::min(a.right, b.right)) &
           (std::max(a.top, b.top) < std::min(a.bottom, b.bottom));
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// A corner between pixels would move the picture by the rounding of the
// port's origin.
bool OnWholePixels(const Rect& frame) {
    return std::floor(frame.left) == frame.left && std::floor(frame.top) == frame.top;
}

}  // namespace

void GBaseView::ClearAllDirty() {
    updatePending_ = false;
    flags_ &= ~kViewFlagDirty;
    ClearDirtyRect();
    for (GView* view : registry_) {
        view->flags_ &= ~kViewFlagDirty;
        view->ClearDirtyRect();
    }
}

void GBaseView::FlushDirtyRects() {
    lastUpdateRects_.clear();
    if (!updatePending_) return;
    updatePending_ = false;

    std::vector<Rect>& dirty = dirtyScratch_;
    dirty.clear();
    Rect unionRect;
    if (!GatherDirtyRects(dirty, unionRect) || !IsShown() || !ChooseDirtyAreas(dirty, unionRect)) return;
    DrawDirtyAreas(dirty, unionRect);
}

// The dirty areas: the whole frame when the root is dirty, else each dirty
// view's rectangle that it does not draw alone over its kept background.
// False when none is left.
bool GBaseView::GatherDirtyRects(std::vector<Rect>& dirty, Rect& unionRect) {
    if (flags_ & kViewFlagDirty) {
        flags_ &= ~kViewFlagDirty;
        ClearDirtyRect();
        dirty.push_back(frame_);
        unionRect = frame_;
        for (GView* view : registry_) {
            view->flags_ &= ~kViewFlagDirty;
            view->ClearDirtyRect();
        }
    } else {
        GatherCoverCandidates();
        // One clock reading between two views drawn alone ends the one's
        // drawing time and starts the other's.
        uint64_t stamp = 0;
        for (GView* view : registry_) {
            if (!(view->flags_ & kViewFlagDirty)) continue;
            const Rect r = view->GetDirtyRect();
            view->ClearDirtyRect();
            if (r.IsEmpty()) continue;
            if (DrawAloneOverKeptBackground(view, r, stamp)) {
                view->flags_ &= ~kViewFlagDirty;
                continue;
            }
            stamp = 0;
            dirty.push_back(r);
            unionRect |= r;
        }
        if (unionRect.IsEmpty()) return false;
    }
    return true;
}

// The dirty areas to draw one by one, or their union alone where the shown
// views' parts inside the union add up to less than kSeparateAreasRatio of
// them; the views' dirty flags are cleared. False when the areas hold no
// pixel.
bool GBaseView::ChooseDirtyAreas(std::vector<Rect>& dirty, const Rect& unionRect) {
    std::vector<Rect>& overlap = overlapScratch_;
    overlap.clear();
    for (GView* view : registry_) {
        if (view->flags_ & kViewFlagDirty) {
            view->flags_ &= ~kViewFlagDirty;
            continue;
        }
        Rect common;
        if (view->IsShown() && Rect::Intersect(common, view->GetFrame(), unionRect)) overlap.push_back(common);
    }
    SortAsSet(dirty);
    SortAsSet(overlap);
    const double dirtyArea = AreaSum(dirty);
    if (dirtyArea == 0) return false;
    if (AreaSum(overlap) / dirtyArea < kSeparateAreasRatio) {
        dirty.clear();
        dirty.push_back(unionRect);
    }
    return true;
}

void GBaseView::DrawDirtyAreas(const std::vector<Rect>& dirty, const Rect& unionRect) {
    // The first pass has no screen picture to patch: the new one is drawn
    // whole, which covers every dirty area. An update image here would be
    // drawn and then drawn over by the whole tree in the new screen image.
    if (!screenImage_ && EnsureScreenImage()) {
        ShowScreenArea(unionRect);
        lastUpdateRects_ = dirty;
        return;
    }

    for (const Rect& r : dirty) {
        if (DrawWholeScreen(r)) {
            lastUpdateRects_.push_back(r);
            continue;
        }
        const long width = static_cast<long>(r.Width()), height = static_cast<long>(r.Height());
        GRP<GImage> image = width > 0 && height > 0 ? TakeUpdateImage(width, height) : GRP<GImage>();
        if (!image) {
            // No memory for an image: draw straight into the screen image.
            RenderViews(nullptr, &r, this, true);
            lastUpdateRects_.push_back(r);
            return;
        }
        image->Fill(GRGB(0, 0, 0, 0));
        GViewImagePort port(image, {r.left, r.top});
        // Views draw into their own images and never read the screen's,
        // so each area may go in as soon as it is drawn.
        if (RenderViews(&port, &r, this, true) > 0) {
            PutIntoScreen(image, r);
            lastUpdateRects_.push_back(r);
        }
    }
}

bool GBaseView::TCoverCandidates::SameAs(const TCoverCandidates& other) const {
    return orderChanges == other.orderChanges && views == other.views && shown == other.shown &&
           frames == other.frames;
}

// Settles the dirty views' rectangles and keeps the views that meet their
// frames: a tick of many meters then asks each meter about these few
// rather than the whole tree, and, while these are as they were, asks a
// meter already found uncovered nothing at all.
void GBaseView::GatherCoverCandidates() {
    Rect dirtyFrames;
    for (GView* view : registry_) {
        if (!(view->flags_ & kViewFlagDirty)) continue;
        view->SettleDirtyRect();
        dirtyFrames |= view->GetFrame();
    }
    // The candidates follow from nothing but these, the dirty views'
    // frames, the registry, every view's frame and visibility and the
    // trees' order: while none has changed, gathering them again would
    // find the same ones.
    const uint64_t orderChanges = GView::orderChanges_.load(std::memory_order_relaxed);
    const uint64_t placeChanges = GView::placeChanges_.load(std::memory_order_relaxed);
    if (coverSet_ != 0 && cover_.orderChanges == orderChanges && cover_.placeChanges == placeChanges &&
        cover_.registryChanges == registryChanges_ && cover_.dirtyFrames == dirtyFrames)
        return;
    std::swap(cover_, lastCover_);
    cover_.views.clear();
    cover_.frames.clear();
    cover_.shown.clear();
    cover_.orderChanges = orderChanges;
    cover_.placeChanges = placeChanges;
    cover_.registryChanges = registryChanges_;
    cover_.dirtyFrames = dirtyFrames;
    if (!dirtyFrames.IsEmpty()) {
        for (GView* view : registry_) {
            const Rect& frame = view->GetFrame();
            if (!Overlap(dirtyFrames, frame)) continue;
            cover_.views.push_back(view);
            cover_.frames.push_back(frame);
            cover_.shown.push_back(view->IsShown() ? 1 : 0);
        }
    }
    // Numbers shared by every root, so that a view moved to another root
    // finds none of its old root's numbers there.
    static std::atomic<uint64_t> sets{0};
    if (coverSet_ == 0 || !cover_.SameAs(lastCover_)) coverSet_ = sets.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A meter tick redraws many small views over a still picture: each such
// view puts back what lies behind it and draws over that, which gives the
// pixels the whole tree would, as long as no other view draws over it.
// Only the dirty part is drawn: the rest of the screen image already shows
// the view, as it does for an update image.
bool GBaseView::DrawAloneOverKeptBackground(GView* view, const Rect& dirty, uint64_t& stamp) {
    if (!IsShown() || !screenImage_ || !view->IsShown() || !view->GetChildren().empty()) return false;
    // A scrolled view draws away from its frame, where its picture was kept.
    if (view->scrollOffset_.x != 0 || view->scrollOffset_.y != 0) return false;
    const Rect& frame = view->GetFrame();
    // What a view drew beyond its frame (text reaching below its box) lies
    // outside the picture it keeps and the clip it draws alone in.
    if (!Covers(frame, dirty)) return false;
    if (view->uncoveredAmong_ != coverSet_) {
        // The frames as the pass gathered them: drawing views moves none.
        const Rect* frames = cover_.frames.data();
        for (size_t i = 0, count = cover_.frames.size(); i < count; ++i) {
            if (!Overlap(frame, frames[i])) continue;
            GView* other = cover_.views[i];
            if (other == view || !other->IsShown()) continue;
            if (!DrawnBefore(other, view)) return false;
        }
        view->uncoveredAmong_ = coverSet_;
    }
    Rect clip;
    // Whole pixels, so that no pixel is drawn in part.
    const Rect wholeDirty = GWholeRectAtOnce(dirty);
    if (!Rect::Intersect(clip, view->DrawingClip(), frame) || !Rect::Intersect(clip, clip, frame_) ||
        !Rect::Intersect(clip, clip, wholeDirty))
        return false;
    if (view->DrawAloneStraight(screenImage_, {hostFrame_.left, hostFrame_.top}, clip, stamp)) {
        ShowScreenArea(clip);
        lastUpdateRects_.push_back(clip);
        return true;
    }
    // One port for every view of every pass, put back as new for each:
    // a tick of many meters makes none.
    auto* kept = static_cast<GViewImagePort*>(alonePort_.Get());
    if (!kept || kept->GetImage().Get() != screenImage_.Get()) {
        alonePort_ = GRP<GPort>(new (std::nothrow) GViewImagePort(screenImage_, {hostFrame_.left, hostFrame_.top}));
        kept = static_cast<GViewImagePort*>(alonePort_.Get());
        if (!kept) return false;
    } else {
        kept->Restart({hostFrame_.left, hostFrame_.top});
    }
    GViewImagePort& port = *kept;
    if (!view->SetupPort(&port) || !port.SetClipRect(clip) || !view->RestoreKeptBackground(&port)) return false;
    view->DrawContent(&port);
    ShowScreenArea(clip);
    lastUpdateRects_.push_back(clip);
    return true;
}

GRP<GImage> GBaseView::TakeUpdateImage(long width, long height) {
    // An image that only the pool holds is free for this pass.
    for (const GRP<GImage>& image : updateImagePool_) {
        if (image->GetRefCount() == 1 && image->GetWidth() == width && image->GetHeight() == height) return image;
    }
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image) return image;
    if (updateImagePool_.size() >= kUpdateImagePoolSize) updateImagePool_.erase(updateImagePool_.begin());
    updateImagePool_.push_back(image);
    return image;
}

bool GBaseView::EnsureScreenImage() {
    const long width = static_cast<long>(std::ceil(frame_.Width()));
    const long height = static_cast<long>(std::ceil(frame_.Height()));
    if (width <= 0 || height <= 0) return false;
    if (screenImage_ && screenImage_->GetWidth() == width && screenImage_->GetHeight() == height) return true;
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image) return false;
    alonePort_.Reset();
    screenImage_ = image;
    screenImage_->Fill(GRGB(0, 0, 0, 0));
    GViewImagePort port(screenImage_, {hostFrame_.left, hostFrame_.top});
    DrawTree(&port);
    // Everything is drawn: what was pending is drawn with it.
    ClearAllDirty();
    return true;
}

// An update that covers the whole screen image would copy every pixel of
// its update image into it: drawing there straight away spares the copy and
// the second image, and gives the same pixels, since the image edges cut
// what the views draw exactly as an update image's would.
bool GBaseView::DrawWholeScreen(const Rect& area) {
    if (!screenImage_) return false;
    const Rect screen(hostFrame_.left, hostFrame_.top, hostFrame_.left + static_cast<float>(screenImage_->GetWidth()),
                      hostFrame_.top + static_cast<float>(screenImage_->GetHeight()));
    if (area.left > screen.left || area.top > screen.top || area.right < screen.right || area.bottom < screen.bottom)
        return false;
    if (!ScreenCoveredOpaquely(screen)) screenImage_->Fill(GRGB(0, 0, 0, 0));
    GViewImagePort port(screenImage_, {hostFrame_.left, hostFrame_.top});
    RenderViews(&port, &area, this, true);
    ShowScreenArea(area);
    return true;
}

// An editor's background picture usually fills the whole screen: the clear
// before it would be a second write of every pixel that nobody sees. Only a
// child drawn for certain and in place counts: shown, unclipped over the
// screen, not scrolled, with no attachment that could stop its drawing, and
// the tree drawn as a tree at the scale of 1.
bool GBaseView::ScreenCoveredOpaquely(const Rect& screen) const {
    if (!IsShown() || UseDirectDragDraw() || scale_ != 1.0f || !Covers(frame_, screen)) return false;
    for (const GView* child : GetChildren()) {
        if (!child || !child->IsShown() || !child->CoversFrameOpaquely() || child->HasAttachments()) continue;
        if (child->GetScrollOffset().x != 0 || child->GetScrollOffset().y != 0) continue;
        const Rect& frame = child->GetFrame();
        if (OnWholePixels(frame) && Covers(frame, screen) && Covers(child->DrawingClip(), screen)) return true;
    }
    return false;
}

void GBaseView::PutIntoScreen(const GRP<GImage>& image, const Rect& area) {
    if (!EnsureScreenImage()) return;
    CopyPixels(*image, *screenImage_, static_cast<long>(area.left - hostFrame_.left),
               static_cast<long>(area.top - hostFrame_.top));
    ShowScreenArea(area);
}

void GBaseView::ShowScreenArea(const Rect&) {
    // The host paints only in its own paint: hand it the new picture there.
    if (GetView()) GHostRootView::Invalidate();
}

void GBaseView::MoveScreenPixels(const GGeoRect<long>& area, long dx, long dy) {
    if (!screenImage_) return;
    const long originX = static_cast<long>(hostFrame_.left), originY = static_cast<long>(hostFrame_.top);
    const long left = std::max(0L, area.left - originX), top = std::max(0L, area.top - originY);
    const long right = std::min<long>(screenImage_->GetWidth(), area.right - originX);
    const long bottom = std::min<long>(screenImage_->GetHeight(), area.bottom - originY);
    if (left >= right || top >= bottom) return;
    const long width = right - left;
    // Rows are taken before any is written, so that overlapping moves work
    // in both directions.
    std::vector<GRGB> saved(static_cast<size_t>(width * (bottom - top)));
    for (long y = top; y < bottom; ++y) {
        const uint8_t* row = screenImage_->GetPtr(left, y);
        if (row) std::memcpy(&saved[static_cast<size_t>((y - top) * width)], row, width * sizeof(GRGB));
    }
    for (long y = top; y < bottom; ++y) {
        const long to = y + dy;
        if (to < top || to >= bottom) continue;
        const long fromX = std::max(left, left - dx), toX = std::min(right, right - dx);
        if (fromX >= toX) continue;
        uint8_t* row = screenImage_->GetPtr(fromX + dx, to);
        if (row)
            std::memcpy(row, &saved[static_cast<size_t>((y - top) * width + (fromX - left))],
                        static_cast<size_t>(toX - fromX) * sizeof(GRGB));
    }
    ShowScreenArea(Rect(static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                        static_cast<float>(area.bottom)));
}

bool GBaseView::RedrawAll() {
    if (!GetView() && !GetNativeHost().GetHost() && !screenImage_) return false;
    alonePort_.Reset();
    screenImage_.Reset();
    if (!EnsureScreenImage()) return false;
    ShowScreenArea(frame_);
    return true;
}

bool GBaseView::RedrawIfAttached() {
    if (!GetView() && !GetNativeHost().GetHost()) return false;
    if (!IsShown()) return true;
    if (!frame_.IsEmpty()) RedrawAll();
    return true;
}

void GBaseView::Render(GPort& port, const GGeoRect<float>&) {
    if (!EnsureScreenImage()) return;
    GImage* shown = scale_ > 0 && scale_ != 1.0f ? ScaledScreen() : screenImage_.Get();
    if (!shown) return;
    // The port's image gets the picture as it is: blended over what it held,
    // half-transparent pixels would darken with every pass and pixels that
    // became transparent would keep the old picture.
    const GMode blend = shown->GetFillMode();
    shown->SetFillMode(GMode(kModeSrc, 255));
    port.DrawImage(shown, 0, 0, 0, 0, shown->GetWidth(), shown->GetHeight());
    shown->SetFillMode(blend);
}

long GBaseView::RenderViews(GPort* port, const Rect* area, GView* view, bool flag) {
    Rect clip = frame_;
    if (area && !Rect::Intersect(clip, *area, frame_)) return 0;
    if (clip.IsEmpty()) return 0;
    if (!port) {
        if (!EnsureScreenImage()) return 0;
        GViewImagePort screenPort(screenImage_, {hostFrame_.left, hostFrame_.top});
        const long count = RenderViews(&screenPort, &clip, view, flag);
        ShowScreenArea(clip);
        return count;
    }
    if (view && view->IsShown() && flag) {
        Rect common;
        if (!Rect::Intersect(common, view->GetFrame(), clip)) return 0;
        port->SetOrigin({view->GetFrame().left, view->GetFrame().top});
        if (!port->SetClipRect(common)) return 0;
        if (view->UseDirectDragDraw()) {
            rendering_ = true;
            view->DrawContent(port);
            rendering_ = false;
        } else {
            view->DrawTreeInRect(port, common);
        }
        return 1;
    }
    long count = 0;
    for (GView* registered : std::vector<GView*>(registry_)) {
        if (!IsRegistered(registered) || registered == view || (view && registered->GetParent() == view)) continue;
        Rect common;
        if (!registered->IsShown() || !Rect::Intersect(common, registered->GetFrame(), clip)) continue;
        port->SetOrigin({registered->GetFrame().left, registered->GetFrame().top});
        port->SetClipRect(common);
        registered->DrawContent(port);
        ++count;
    }
    return count;
}

bool GBaseView::SetPendingRelease(long button) {
    if (pendingRelease_ == button) return false;
    pendingRelease_ = button;
    return true;
}

void GBaseView::SendPendingRelease() {
    if (pendingRelease_ == 0 || !windowActive_) return;
    GetNativeHost().SendMouseUp(pendingRelease_, lastMouseDown_);
    pendingRelease_ = 0;
}

bool GBaseView::RunUpdate() {
    FlushDirtyRects();
    SendPendingRelease();
    return true;
}
