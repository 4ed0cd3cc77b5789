#include "toolkit/shape-graph/controls/drag_alias.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/events.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"

namespace {

bool InsideRect(const GGeoRect<float>& r, const GGeoPoint<float>& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool SameRect(const GGeoRect<float>& a, const GGeoRect<float>& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Holds the alias pressed for the handling of one press.
class PressScope {
public:
    explicit PressScope(GViewDragAlias& alias) : alias_(alias) { alias_.SetPressed(1); }
    ~PressScope() { alias_.SetPressed(0); }
    PressScope(const PressScope&) = delete;
    PressScope& operator=(const PressScope&) = delete;

private:
    GViewDragAlias& alias_;
};

}  // namespace

GViewDragAlias::GViewDragAlias(GView* parent, const TInfo& info)
    : GView(parent, info), sensitiveRect_(GetBounds()), normalFrame_(GetFrame()) {}

GViewDragAlias::~GViewDragAlias() = default;

bool GViewDragAlias::SetDragImageRect(const Rect& rect) {
    if (SameRect(rect, dragImageRect_)) return false;
    dragImageRect_ = rect;
    return true;
}

bool GViewDragAlias::SetSensitiveRect(const Rect& rect) {
    if (SameRect(rect, sensitiveRect_)) return false;
    sensitiveRect_ = rect;
    return true;
}

bool GViewDragAlias::SetDragFactor(float factor) {
    if (factor == dragFactor_) return false;
    dragFactor_ = factor;
    return true;
}

bool GViewDragAlias::SetPressed(long pressed) {
    if (pressed == pressed_) return false;
    pressed_ = pressed;
    if (pressed == 1) SetSize({dragImageRect_.Width(), dragImageRect_.Height()}, false);
    else if (pressed == 0) SetSize({normalFrame_.Width(), normalFrame_.Height()}, false);
    return true;
}

bool GViewDragAlias::TakesPress(const GMouseDownEvent& event) const {
    Point local = event.GetPositionF();
    RootToLocal(local);
    return event.GetButton() == kButtonLeft && InsideRect(sensitiveRect_, local);
}

bool GViewDragAlias::ProcessMouseDown(const GMouseDownEvent& event) {
    if (!TakesPress(event)) return false;
    const PressScope pressed(*this);
    return GView::ProcessMouseDown(event);
}

bool GViewDragAlias::ProcessLongClick(const GMouseDownEvent& event) {
    if (!TakesPress(event)) return false;
    const PressScope pressed(*this);
    return GView::ProcessLongClick(event);
}

bool GViewDragAlias::ProcessMouseUp(const GMouseUpEvent& event) {
    const bool released = SetPressed(0);
    const bool left = hover_;
    hover_ = false;
    GView::ProcessMouseUp(event);
    if (released || left) Invalidate();
    return true;
}

bool GViewDragAlias::HandleMouseMoved(const Point& point, long kind) {
    if (kind > kMouseLeft) return false;
    Point local = point;
    RootToLocal(local);
    const bool hover = kind != kMouseLeft && InsideRect(sensitiveRect_, local);
    if (hover == hover_) return false;
    hover_ = hover;
    Invalidate();
    return true;
}

void GViewDragAlias::Draw(GPort* port) {
    if (!port) return;
    const GPortSaver saver(port);
    if (pressed_ == 1) {
        SetPressed(0);
        DrawBehindDragImageRect(port);
    } else if (hover_) {
        DrawImageFrameNormInPort(port, GetImageOffset(0), 0, 0, 0);
    }
}

void GViewDragAlias::DrawBehindDragImageRect(GPort* port) {
    const long width = static_cast<long>(dragImageRect_.Width());
    const long height = static_cast<long>(dragImageRect_.Height());
    GBaseView* root = GetRoot();
    if (width <= 0 || height <= 0 || !root) return;
    GRP<GImage> picture = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!picture) return;
    picture->Fill(GRGB(0, 0, 0, 0));
    // The rectangle is in the parent's coordinates; the views draw in the
    // root's.
    Point origin{dragImageRect_.left, dragImageRect_.top};
    if (GView* parent = GetParent()) {
        const Point content = parent->GetContentOrigin();
        origin = {origin.x + content.x, origin.y + content.y};
    }
    const Rect area{origin.x, origin.y, origin.x + static_cast<float>(width), origin.y + static_cast<float>(height)};
    GViewImagePort behind(picture, origin);
    root->RenderViews(&behind, &area, this, false);
    port->DrawImage(picture.Get(), 0, 0, 0, 0, width, height);
}
