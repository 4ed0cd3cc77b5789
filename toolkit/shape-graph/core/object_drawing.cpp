// Drawing a subtree in its layer order and the drag image that stands in
// for it while it moves.

#include <cmath>
#include <utility>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/object.h"

namespace {

// Whole pixels toward zero; a rectangle too large for a long is no image.
bool TruncatedRect(const GGeoRect<float>& r, GGeoRect<long>& out) {
    constexpr float kLimit = 1e9f;
    for (float side : {r.left, r.top, r.right, r.bottom}) {
        if (!std::isfinite(side) || std::fabs(side) > kLimit) return false;
    }
    out = GGeoRect<long>(static_cast<long>(std::trunc(r.left)), static_cast<long>(std::trunc(r.top)),
                         static_cast<long>(std::trunc(r.right)), static_cast<long>(std::trunc(r.bottom)));
    return out.right > out.left && out.bottom > out.top;
}

}  // namespace

bool ZUZObject::Draw(GPort& port, const GGeoRect<float>& rect) {
    GPortSaver saver(&port);
    if (dragImage_) return DrawDragImage(port);
    const bool self = (drawFlags_ & kDrawSelf) != 0;
    const bool tools = (drawFlags_ & kDrawTools) != 0;
    bool changed = false;
    if (self) changed |= DrawBack(port, rect);
    if (tools) changed |= DrawTools(port, rect, false);
    if (self) changed |= DrawBody(port, rect);
    if (drawFlags_ & kDrawChildren) changed |= DrawChildren(port, rect);
    if (self) changed |= DrawOverChildren(port, rect);
    if (tools) changed |= DrawTools(port, rect, true);
    // The band is feedback, not content: it does not count as drawn.
    if (drawFlags_ & kDrawChildren) DrawSelectionRect(port);
    if (self) changed |= DrawFront(port, rect);
    return changed;
}

void ZUZObject::DrawSelectionRect(GPort& port) {
    // A NaN side counts as different, so only an exact line is skipped.
    const ZUZCoRectXY& band = selectionRect_;
    if (band.x1 == band.x2 || band.y1 == band.y2) return;
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return;
    GGeoRect<float> r = system->CoToPx(ChildToLocal(band));
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    port.GILine::Assign(selectionLine_);
    port.GIFill::Assign(selectionFill_);
    port.FillRect(GGeoRect<float>(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    port.FrameRect(r);
}

bool ZUZObject::DrawTools(GPort& port, const GGeoRect<float>& rect, bool top) {
    bool changed = false;
    for (const auto& [key, tool] : std::map<Key, GRP<ZUZTool>>(tools_)) {
        if ((key.first == kToolModeTop) != top || !tool->IsVisible()) continue;
        changed |= tool->Draw(port, rect);
    }
    return changed;
}

bool ZUZObject::DrawChildren(GPort& port, const GGeoRect<float>& rect) {
    const GGeoPoint<float> origin = port.GetOrigin();
    bool changed = false;
    if (GetParentCoordSystem()) {
        const ZUZPxPoint shifted = ChildToLocal(ZUZPxPoint(origin.x, origin.y));
        port.SetOrigin(GGeoPoint<float>(shifted.x, shifted.y));
        // The children's local frame is this object's own frame.
        const GGeoRect<float> inChildFrame = LocalToChild(rect);
        // Back to front: the newest child of the map ends on top.
        for (const GRP<ZUZObject>& child : ChildrenBackToFront()) {
            if (child && child->IsVisible()) changed |= child->Draw(port, inChildFrame);
        }
    }
    port.SetOrigin(origin);
    return changed;
}

bool ZUZObject::DrawDragImage(GPort& port) {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    const ZUZPxPoint corner = system->CoToPx(ZUZCoPointXY(coRect_.x1, coRect_.y1));
    dragImage_->SetPosition(GGeoPoint<float>(corner.x, corner.y));
    dragImage_->DrawInPort(&port);
    return true;
}

bool ZUZObject::DrawOverviewChildren(GPort& port, const GGeoRect<float>& rect) {
    GPortSaver saver(&port);
    for (const GRP<ZUZObject>& child : ChildrenBackToFront()) {
        if (child && child->IsVisible()) child->Draw(port, rect);
    }
    return true;
}

bool ZUZObject::PrepareDragImage() {
    if (dragImage_) return true;
    if (!dragImageEnabled_) return false;
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    const GGeoRect<float> r = system->CoToPx(coRect_);
    GGeoRect<long> whole;
    if (!TruncatedRect(r, whole)) return false;
    GRP<GImage> image = GImage::CreateFromRect(whole, kPixelFormatARGB);
    if (!image) return false;
    // Fully transparent, so only what the object draws shows over the graph.
    image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
    if (GRP<GPort> imagePort = GPort::CreateForImage(image)) {
        imagePort->SetOrigin(GGeoPoint<float>(-r.left, -r.top));
        Draw(*imagePort, r);
    }
    dragImage_ = image;
    return true;
}

bool ZUZObject::ReleaseDragImage() {
    if (!dragImage_) return false;
    dragImage_.Reset();
    return true;
}

bool ZUZObject::SetDragImageEnabled(bool enabled) {
    if (dragImageEnabled_ == enabled) return false;
    dragImageEnabled_ = enabled;
    if (!enabled) ReleaseDragImage();
    return true;
}

bool ZUZObject::OnTimerOverview() {
    const GRP<ZUZTool> tool = FindTool(kToolOverview, overviewToolId_, false);
    if (!tool || pxRect_.left == pxRect_.right || pxRect_.top == pxRect_.bottom) return false;
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    GGeoRect<long> whole;
    if (!system || !TruncatedRect(pxRect_, whole)) return false;
    const GRP<GImage> image = GImage::CreateFromRect(whole, kPixelFormatARGB);
    const GRP<GPort> port = image ? GPort::CreateForImage(image) : GRP<GPort>();
    if (!port) return false;
    // Nothing but the rendering may show through the thumbnail.
    image->Fill(GRGB(0, 0, 0, 0), kChannelsAlpha);
    const ZUZCoPointXY scale = system->GetScale(), origin = system->GetOrigin();
    system->SetScale(system->GetZoomReference());
    const ZUZCoRectXY& range = system->GetRangeRect();
    system->SetOrigin(ZUZCoPointXY(range.x1, range.y1));
    const bool back = DrawOverviewBack(*port, pxRect_);
    const bool children = DrawOverviewChildren(*port, pxRect_);
    const bool front = DrawOverviewFront(*port, pxRect_);
    tool->SetImage(image);
    system->SetScale(scale);
    system->SetOrigin(origin);
    const bool drawn = back || children || front;
    if (drawn && control_) control_->InvalidatePxRect(LocalToControl(tool->GetPxRect()), 1);
    return drawn;
}
