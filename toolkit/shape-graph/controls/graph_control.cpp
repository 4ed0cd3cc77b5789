#include "toolkit/shape-graph/controls/graph_control.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_opacity.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/views/controls/value.h"

ZUZControl::ZUZControl(GView* parent, long id, const Rect& frame, const std::string& name)
    : GControl(parent, id, frame, id, 0, 0, 0, 1), ZUZShape(name, nullptr, -1, 0, this) {
    // The view tree deletes its views itself and counts no reference; the
    // graph's own passing references must not take the count to zero.
    GControl::AddRef();
    SetPartMask(0x103);
    const Rect bounds = GetBounds();
    coordSystem_ = ZUZCoordSystem::Create(name + ":CoordSystem[Default]", {0, 0}, {bounds.Width(), bounds.Height()},
                                          {1, 1}, {});
    StoreValueRect(coordSystem_->PxToCo(bounds));
    SetPxRect(bounds);
}

ZUZControl::~ZUZControl() {
    dirty_.Clear();
    touchedObject_.Reset();
    touchedSelf_ = false;
    // The tree goes before the view: its objects know this control.
    ClearChildren();
    RemoveAllTools();
    ClearValueHandlers();
    coordSystem_.Reset();
}

GRP<ZUZObject> ZUZControl::GetTouchedObject() const {
    if (touchedSelf_) return GRP<ZUZObject>(const_cast<ZUZControl*>(this));
    return touchedObject_;
}

bool ZUZControl::SetTouchedObject(const GRP<ZUZObject>& object) {
    const bool self = object.Get() == static_cast<const ZUZObject*>(this);
    const bool changed = self != touchedSelf_ || (!self && object.Get() != touchedObject_.Get());
    touchedSelf_ = self;
    touchedObject_ = self ? GRP<ZUZObject>() : object;
    return changed;
}

bool ZUZControl::SetMode(unsigned char mode) {
    if (mode == mode_) return false;
    previousMode_ = mode_;
    mode_ = mode;
    return true;
}

bool ZUZControl::SetValueSyncOn(bool on) { return ZUZ::SetAttribute(valueSyncOn_, on); }

bool ZUZControl::RestoreMode() {
    if (previousMode_ == mode_) return false;
    mode_ = previousMode_;
    return true;
}

bool ZUZControl::IsVisible() const { return GView::IsShown() && ZUZShape::IsVisible(); }
bool ZUZControl::IsEnabled() const { return GView::IsEnabled() && ZUZShape::IsEnabled(); }

std::string ZUZControl::GetValueLabel(long valueId) const {
    const GRP<GValue> value = GetValueObject(valueId);
    return value ? value->GetName() : std::string();
}

bool ZUZControl::InvalidatePxRect(const GGeoRect<float>& rect, long level) {
    if (!GView::IsShown()) return false;
    const bool taken = dirty_.Add(rect, level, GetBounds());
    InvalidateLocalRect(GetGraphRect());
    return taken;
}

bool ZUZControl::SetGrabOffset(const GGeoPoint<float>& offset) {
    if (GetDragOffset() == offset) return false;
    SetDragOffset(offset);
    return true;
}

bool ZUZControl::ShowMouseShape(const GRP<GImage>& image, const GGeoPoint<float>& hotSpot) {
    // Theme cursor 0 is the arrow.
    return image ? SetImageCursor(image, hotSpot) : SetThemeCursor(0);
}

void ZUZControl::InvalidateLocalRect(const GGeoRect<float>& rect) {
    if (!GView::IsShown() || rect.IsEmpty()) return;
    GView::InvalidateRect(Rect(std::trunc(rect.left) - 1, std::trunc(rect.top) - 1, std::trunc(rect.right) + 1,
                               std::trunc(rect.bottom) + 1));
}

GGeoRect<float> ZUZControl::ShownArea(const GPort& port) const {
    const GGeoPoint<float> origin = port.GetOrigin();
    const GGeoPoint<float> extent = port.GetSize();
    const Rect bounds = GetBounds();
    GGeoRect<float> area(0, 0, bounds.right, bounds.bottom);
    if (origin.x < 0) area.left = -origin.x, area.right = extent.x - origin.x;
    if (origin.y < 0) area.top = -origin.y, area.bottom = extent.y - origin.y;
    return GGeoRect<float>(std::max(area.left, bounds.left), std::max(area.top, bounds.top),
                           std::min(area.right, bounds.right), std::min(area.bottom, bounds.bottom));
}

namespace {

// Drawn source over at full opacity into all four channels, an opaque
// pixel leaves its own bytes whatever lay beneath: the drawing is a copy.
bool DrawsAsCopy(const GImage& image) {
    const GMode& mode = image.GetFillMode();
    return (mode.mode == kModeSrcOver || mode.mode == kModeNormal) && mode.opacity == 255 &&
           mode.channels == kChannelsAll && image.GetTilingKind() == kTilingPlain && GImageIsOpaque(image);
}

}  // namespace

void ZUZControl::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    const GGeoRect<float> area = ShownArea(*port);
    const GGeoRect<long> whole(static_cast<long>(std::trunc(area.left)), static_cast<long>(std::trunc(area.top)),
                               static_cast<long>(std::trunc(area.right)), static_cast<long>(std::trunc(area.bottom)));
    if (whole.right <= whole.left || whole.bottom <= whole.top) return;
    if (!backgroundImage_) RenderBackground();
    if (!SizeOffscreen(whole)) return;
    const GRP<GPort> offscreen = GPort::CreateForImage(offscreen_);
    if (!offscreen) return;
    offscreen->SetOrigin(GGeoPoint<float>(-static_cast<float>(whole.left), -static_cast<float>(whole.top)));
    if (!CopyBackground(whole)) {
        offscreen_->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
        if (backgroundImage_) backgroundImage_->DrawInPort(offscreen.Get());
    }
    ZUZObject::Draw(*offscreen, area);
    offscreen_->SetPosition(GGeoPoint<float>(static_cast<float>(whole.left), static_cast<float>(whole.top)));
    offscreen_->DrawInPort(port);
    PopDirtyRect();
    InvalidateLocalRect(GetGraphRect());
}

bool ZUZControl::SizeOffscreen(const GGeoRect<long>& whole) {
    const long width = whole.right - whole.left, height = whole.bottom - whole.top;
    if (offscreen_ && offscreen_->GetWidth() == width && offscreen_->GetHeight() == height) return true;
    offscreen_ = GImage::CreateFromRect(whole, kPixelFormatARGB);
    return static_cast<bool>(offscreen_);
}

bool ZUZControl::CopyBackground(const GGeoRect<long>& whole) {
    if (!backgroundImage_ || !backgroundCopies_) return false;
    if (whole.left < 0 || whole.top < 0 || whole.right > backgroundImage_->GetWidth() ||
        whole.bottom > backgroundImage_->GetHeight())
        return false;
    const size_t rowBytes = static_cast<size_t>(whole.right - whole.left) * sizeof(GRGB);
    for (long y = 0; y < offscreen_->GetHeight(); ++y) {
        uint8_t* to = offscreen_->GetPtr(0, y);
        const uint8_t* from = backgroundImage_->GetPtr(whole.left, whole.top + y);
        if (to == nullptr || from == nullptr) return false;
        std::memcpy(to, from, rowBytes);
    }
    return true;
}

bool ZUZControl::RenderBackground() {
    backgroundImage_.Reset();
    backgroundCopies_ = false;
    if (!RenderToImage()) return false;
    backgroundImage_ = CreateBackgroundImage();
    if (backgroundImage_) backgroundImage_->SetPosition(GGeoPoint<float>(0, 0));
    backgroundCopies_ = backgroundImage_ && DrawsAsCopy(*backgroundImage_);
    return static_cast<bool>(backgroundImage_);
}

void ZUZControl::HandleVisibilityChanged(bool) {
    backgroundImage_.Reset();
    offscreen_.Reset();
}

void ZUZControl::HandleResized() {
    backgroundImage_.Reset();
    offscreen_.Reset();
}

void ZUZControl::Redraw(const GGeoRect<float>& area, long level) {
    if (!area.IsEmpty()) InvalidatePxRect(area, level);
}

bool ZUZControl::ValuePoint(const Point& local, ZUZCoPointXY& point) const {
    if (!coordSystem_) return false;
    point = coordSystem_->PxToCo(ZUZPxPoint(local.x, local.y));
    return true;
}

bool ZUZControl::TrackedPoint(ZUZCoPointXY& point) const {
    const Point mouse = GetCurrentMousePoint(), offset = GetDragOffset();
    return ValuePoint(Point(mouse.x - offset.x, mouse.y - offset.y), point);
}

ZUZHotSpot ZUZControl::TouchedHotSpot(const GHotSpot& pair) const {
    return ZUZHotSpot(GetTouchedObject(), pair.part, pair.subPart);
}

GControl::GHotSpot ZUZControl::FindHotSpotAt(const Point& local) {
    ZUZCoPointXY point;
    if (!ValuePoint(local, point)) return {0, -1};
    const ZUZHotSpot hit = ZUZObject::FindHotSpot(point);
    if (hit.object) {
        SetTouchedObject(hit.object);
        return hit;
    }
    // Empty space: a drag there is a rubber band over the children.
    SetTouchedObject(ZUZObject::GetRP());
    return {kPartChildSelection, 0};
}

GControl::GHotSpot ZUZControl::HitTestHotSpot(const Point& local) { return FindHotSpotAt(local); }

bool ZUZControl::HandleMouseMoved(const Point& point, long kind) {
    const bool handled = GControl::HandleMouseMoved(point, kind);
    Point local = point;
    RootToLocal(local);
    const GHotSpot before = GetHoverHotSpot();
    const GRP<ZUZObject> previous = GetTouchedObject();
    ZUZCoPointXY at;
    if (!ValuePoint(local, at)) return handled;
    GGeoRect<float> area;
    GHotSpot now{0, -1};
    if (kind == kMouseLeft) {
        FindHotSpotAt(local);
        if (previous) area |= ZUZObject::DispatchTouch(ZUZHotSpot(previous, before.part, before.subPart), {}, 2);
    } else {
        now = FindHotSpotAt(local);
        long mode = kind;
        const GRP<ZUZObject> touched = GetTouchedObject();
        if (previous.Get() != touched.Get()) {
            if (previous) area |= ZUZObject::DispatchTouch(ZUZHotSpot(previous, before.part, before.subPart), {}, 2);
            mode = 0;
        }
        if (touched && now.part > 0) area |= ZUZObject::DispatchTouch(TouchedHotSpot(now), at, mode);
    }
    SetHoverHotSpot(now);
    Redraw(area, 0);
    return handled || now.part >= 0;
}

bool ZUZControl::HandleMouseDown(const GMouseDownEvent& event) {
    Point local = event.GetPositionF();
    RootToLocal(local);
    ZUZCoPointXY point;
    if (!ValuePoint(local, point)) return GControl::HandleMouseDown(event);
    Redraw(ZUZObject::ClosePopUpOutside(point), 0);
    if (event.GetButton() == kButtonLeft) return GControl::HandleMouseDown(event);
    const ZUZHotSpot hit = TouchedHotSpot(FindHotSpotAt(local));
    if (!hit.object) return false;
    // Only a hidden chooser takes the other buttons: their release never
    // reaches the tree, so a shape pressed by one would stay pressed.
    const GRP<ZUZTool> popUp = hit.object->FindPopUpTool();
    if (!popUp || popUp->IsUsable()) return false;
    const GGeoRect<float> area = ZUZObject::DispatchMouseDown(hit, point, event.GetButton());
    Redraw(area, 0);
    return !area.IsEmpty();
}

bool ZUZControl::HandleDoubleClick(const GMouseDownEvent& event) {
    Point local = event.GetPositionF();
    RootToLocal(local);
    ZUZCoPointXY point;
    if (!ValuePoint(local, point)) return false;
    const ZUZHotSpot hit = ZUZObject::FindHotSpot(point);
    if (!hit.object) return false;
    const GGeoRect<float> area = ZUZObject::DispatchDoubleClick(hit, point, event.GetButton());
    return !area.IsEmpty() && InvalidatePxRect(area, 2);
}

void ZUZControl::TrackMouseBegin(const GHotSpot& hotSpot) {
    ZUZCoPointXY point;
    if (!GetTouchedObject() || hotSpot.part == 0 || !TrackedPoint(point)) return;
    Redraw(ZUZObject::DispatchBeginAction(TouchedHotSpot(hotSpot), point), 0);
}

void ZUZControl::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    ZUZCoPointXY point;
    if (!GetTouchedObject() || hotSpot.part == 0 || !TrackedPoint(point)) return;
    Redraw(ZUZObject::DispatchAction(TouchedHotSpot(hotSpot), point, inside, wasInside), 0);
}

void ZUZControl::EndAction(const GHotSpot& hotSpot, bool inside) {
    ZUZCoPointXY point;
    if (GetTouchedObject() && hotSpot.part != 0 && TrackedPoint(point)) {
        Redraw(ZUZObject::DispatchEndAction(TouchedHotSpot(hotSpot), point, inside), 0);
    }
    GControl::EndAction(hotSpot, inside);
}

bool ZUZControl::HandleKeyDown(const GKeyDownEvent& event) {
    const GRP<ZUZObject> touched = GetTouchedObject();
    if (!touched) return false;
    return InvalidatePxRect(ZUZObject::DispatchStepKey(touched, event.GetKey(), GetCurrentModifiers()), 0);
}

bool ZUZControl::HandleModifiers(const GModifier& modifiers) {
    const GHotSpot hovered = GetHoverHotSpot();
    if (hovered.part == 0 || !GetTouchedObject()) return false;
    const GGeoRect<float> area = ZUZObject::DispatchKey(TouchedHotSpot(hovered), modifiers);
    Redraw(area, 0);
    return !area.IsEmpty();
}

bool ZUZControl::AlignTool(long id) {
    const GRP<ZUZTool> tool = FindTool(kToolTip, id, false);
    if (!coordSystem_ || !tool) return false;
    const Rect b = GetBounds();
    const ZUZPxPoint size = tool->GetPxSize(), margin = tool->GetAlignMargin();
    const long flags = tool->GetAlignment();
    ZUZPxPoint at = tool->GetPxOffset();
    if (flags & 0x1) at.x = b.left + margin.x;
    if (flags & 0x2) at.x = (b.right - b.left - size.x) * 0.5f;
    if (flags & 0x4) at.x = b.right - (size.x + margin.x);
    if (flags & 0x10) at.y = b.top + margin.y;
    if (flags & 0x20) at.y = (b.bottom - b.top - size.y) * 0.5f;
    if (flags & 0x40) at.y = b.bottom - (size.y + margin.y);
    return tool->SetPxOffset(at);
}

bool ZUZControl::HandleOptionClickReset(const GHotSpot& hotSpot) {
    constexpr int kAnyModifier = GModifier::kShift | GModifier::kControl | GModifier::kOption | GModifier::kCommand;
    const GModifier modifiers = GetCurrentModifiers();
    ZUZCoPointXY point;
    if ((modifiers.GetBits() & kAnyModifier) == 0) return false;
    if (!GetTouchedObject() || hotSpot.part == 0 || !TrackedPoint(point)) return false;
    const GGeoRect<float> area = ZUZObject::DispatchModifierClick(TouchedHotSpot(hotSpot), point, modifiers);
    Redraw(area, 0);
    return !area.IsEmpty();
}

void ZUZControl::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    GControl::ValueChanged(invalidate, notify, force, id);
    Redraw(ZUZObject::DispatchValueChanged(force, id), 0);
}

bool ZUZControl::SetFineDragScale(float scale) { return ZUZ::SetAttribute(fineDragScale_, scale); }

float ZUZControl::GetMouseScale(long id, long mode) {
    if (id == -1) return GControl::GetMouseScale(id, mode);
    const bool shift = (GetCurrentModifiers().GetBits() & GModifier::kShift) != 0;
    return shift && mode_ != 0 ? fineDragScale_ : 1.0f;
}
