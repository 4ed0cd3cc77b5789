#pragma once
// The toolkit control that shows a shape graph: a GControl that is also
// the root shape of its tree. It turns hover, presses, drags and value
// changes into hit tests and dispatches on the tree, keeps a default
// coordinate system that maps its pixels one to one, and collects the
// areas to redraw in a dirty list.
//
// The control and its root object are one object with one reference count:
// references taken through the tree count on the view's count.

#include <string>

#include "toolkit/shape-graph/controls/dirty_list.h"
#include "toolkit/shape-graph/core/graph_host.h"
#include "toolkit/shape-graph/shapes/shape.h"
#include "toolkit/views/controls/control.h"

class ZUZControl : public GControl, public ZUZShape, public ZUZGraphHost {
public:
    static constexpr long kPartChildSelection = 256;

    ZUZControl(GView* parent, long id, const Rect& frame, const std::string& name);
    ~ZUZControl() override;

    void AddRef() override { GControl::AddRef(); }
    bool Release() override { return GControl::Release(); }

    // The default system: the root object's parent coordinate system.
    GRP<ZUZCoordSystem> GetCoordSystem() const override { return coordSystem_; }
    using ZUZObject::GetCoordSystem;
    GRP<ZUZObject> GetTouchedObject() const;
    bool SetTouchedObject(const GRP<ZUZObject>& object);
    unsigned char GetMode() const { return mode_; }
    unsigned char GetPreviousMode() const { return previousMode_; }
    bool SetMode(unsigned char mode);
    bool RestoreMode();
    bool SetDragMode(unsigned char mode) override { return SetMode(mode); }
    bool RestoreDragMode() override { return RestoreMode(); }
    float GetFineDragScale() const { return fineDragScale_; }
    // How much of the mouse's motion a drag with Shift held passes on.
    bool SetFineDragScale(float scale);
    // On from construction; editors that move selections switch it.
    bool IsValueSyncOn() const override { return valueSyncOn_; }
    bool SetValueSyncOn(bool on);

    // ZUZGraphHost, and the root object's answers.
    bool IsShown() const override { return GView::IsShown(); }
    bool HasFrame() const override { return !GetFrame().IsEmpty(); }
    bool InvalidatePxRect(const GGeoRect<float>& rect, long level) override;
    GControl::GHotSpot GetHoverHotSpot() const override { return GControl::GetHoverHotSpot(); }
    std::string GetValueLabel(long valueId) const override;
    bool SetGrabOffset(const GGeoPoint<float>& offset) override;
    bool ShowMouseShape(const GRP<GImage>& image, const GGeoPoint<float>& hotSpot) override;
    GGeoRect<float> GetGraphRect() const { return dirty_.Next(); }
    bool PopDirtyRect() { return dirty_.PopNext(); }
    const ZUZDirtyList& GetDirtyList() const { return dirty_; }

    bool IsVisible() const override;
    bool IsEnabled() const override;
    bool IsChildSelectionPart(long part) const override { return part == kPartChildSelection; }
    // Places the tip tool with that id in the control's bounds by its
    // alignment flags; the tool's answer to its new position, false
    // without it.
    bool AlignTool(long id);
    bool PlaceTip(long toolId) override { return AlignTool(toolId); }
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    GGeoRect<float> GetPxInvalidRect(long) override { return GetPxRect(); }

    // Whole pixels plus a margin of one; an empty rectangle asks nothing.
    void InvalidateLocalRect(const GGeoRect<float>& rect);
    // (part, value id) under a local pixel point; empty space is the
    // child-selection part with the control itself touched.
    GHotSpot FindHotSpotAt(const Point& local);
    // The area drawn by one drawing pass is the next dirty rectangle.
    float GetMouseScale(long id, long mode) override;

    // One drawing pass: the tree drawn over the cached background in an
    // off-screen image, then the next dirty rectangle asked for.
    void Draw(GPort* port) override;
    // Keeps a picture of what lies behind the control, so that every pass
    // starts from the real background and partly covered pixels never pile
    // up over the control's own earlier drawing.
    bool RenderBackground();
    bool HasBackgroundPicture() const { return static_cast<bool>(backgroundImage_); }
    // What lies behind may have changed: the next pass takes a new picture.
    void HandleVisibilityChanged(bool shown) override;
    void HandleResized() override;

    // Toolkit hooks.
    GHotSpot HitTestHotSpot(const Point& local) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    // A press first closes a shown pop-up it misses; the left button then
    // tracks as every control does, the others pop up a hidden chooser of
    // the shape under the mouse there.
    bool HandleMouseDown(const GMouseDownEvent& event) override;
    bool HandleDoubleClick(const GMouseDownEvent& event) override;
    // A key pressed over the control goes to the object under the mouse.
    bool HandleKeyDown(const GKeyDownEvent& event) override;
    // So does a change of the modifier keys while a part is hovered, so
    // that the object can change its look.
    bool HandleModifiers(const GModifier& modifiers) override;
    // A click with a modifier goes to the shape under the mouse, which
    // decides which of its values to reset; the toolkit's own reset would
    // reset whichever value the hot spot happens to name.
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    bool ValuePoint(const Point& local, ZUZCoPointXY& point) const;
    // The tracked mouse less the grab offset, in value space.
    bool TrackedPoint(ZUZCoPointXY& point) const;
    ZUZHotSpot TouchedHotSpot(const GHotSpot& pair) const;
    void Redraw(const GGeoRect<float>& area, long level);
    // The part of the control that the port shows, in local pixels.
    GGeoRect<float> ShownArea(const GPort& port) const;
    // The pass's image, kept from pass to pass while its size holds.
    bool SizeOffscreen(const GGeoRect<long>& whole);
    // Starts the pass's image as a copy of the background where drawing the
    // background would give exactly its bytes; false leaves it to drawing.
    bool CopyBackground(const GGeoRect<long>& whole);

    GRP<ZUZCoordSystem> coordSystem_;
    GRP<GImage> backgroundImage_;
    bool backgroundCopies_ = false;
    GRP<GImage> offscreen_;
    // The control touched as its own root is kept as a flag: a reference
    // to itself would keep it alive forever.
    GRP<ZUZObject> touchedObject_;
    bool touchedSelf_ = false;
    float fineDragScale_ = 0.5f;
    bool valueSyncOn_ = true;
    unsigned char mode_ = 1;
    unsigned char previousMode_ = 1;
    ZUZDirtyList dirty_;
};
