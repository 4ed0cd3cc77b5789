#pragma once
// The root of an editor's view tree and its only link to the window that
// hosts it. It keeps the registry of every view of the tree and the slots
// that name the views the pointer and the keys are bound to (capture,
// hover, mouse-over, focus, target); a view that goes away leaves the
// registry and every slot. It picks the view that receives each host event
// (hit test, capture, focus, hover), shows the "disabled" tag when a
// disabled view is pressed, and runs the update pass that repaints what the
// views invalidated.
//
// The host only draws while it paints, so the root keeps the picture of the
// editor in a screen image: the update pass renders each dirty area into a
// pooled update image (an area that covers the whole screen image straight
// into it), puts those into the screen image and asks the host to show it;
// the host's paint puts the screen image on screen.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/host/host_root_view.h"
#include "toolkit/views/core/drag.h"
#include "toolkit/views/core/event_target.h"
#include "toolkit/views/core/view.h"

class GDragSource;
class GDropTarget;

class GBaseView : public GView, public GHostRootView, public GEventTarget {
public:
    // Answers the text of a tooltip tag for a view (null for none).
    using TagStringCallback = const std::string* (*)(void* userData, GView* view, long tag);

    // A root of the record's rectangle; the host frame is that rectangle.
    explicit GBaseView(const TInfo& info);
    // Deletes the tree while the registry and the slots still exist.
    ~GBaseView() override;

    using GView::Invalidate;

    // ---- Host binding: the one path by which a root meets its host view ----
    // Null detaches (the views are told first); otherwise the views are told
    // after the root is bound. The cursor goes back to the arrow either way.
    void AttachToHost(platform::appkit::ToolkitHostView* view);
    // The same over any host (a recording one in tests).
    void AttachToHost(platform::appkit::ToolkitHost* host);
    const Rect& GetHostFrame() const { return hostFrame_; }

    bool Open(bool enable, bool show, bool layout) override;

    // ---- Registry ----
    const std::vector<GView*>& GetRegistry() const { return registry_; }
    bool IsRegistered(const GView* view) const;
    void Register(GView* view);
    // Takes the view out of the registry and out of every slot.
    void ForgetView(GView* view);
    void MoveToRegistryEnd(GView* view);
    // Whether the view of that id (first found, depth first) is a control.
    bool HasControlWithId(long id);
    // Whether the view under the point (root coordinates) is a control.
    bool HasControlAt(const Point& point, bool ignoreVisibility, bool ignoreEnable);
    // The same for views that show a menu (pop-up menus, which answer no
    // control so that the parameter look-ups pass over them).
    bool HasPopUpMenuWithId(long id);
    bool HasPopUpMenuAt(const Point& point, bool ignoreVisibility, bool ignoreEnable);

    // ---- Slots ----
    GView* GetCaptureView() const { return capture_; }
    GView* GetHoverView() const { return hover_; }
    GView* GetMouseOverView() const { return mouseOver_; }
    GView* GetFocusView() const { return focus_; }
    GView* GetTargetView() const { return target_; }
    void SetCaptureView(GView* view) { capture_ = view; }
    void SetHoverView(GView* view) { hover_ = view; }
    void SetTargetView(GView* view) { target_ = view; }
    // Ignored for null. The old mouse-over view is told the pointer left, the
    // new one that it entered; the view becomes mouse-over and focus view.
    void SetFocusView(GView* view);
    bool GetRootFlagValue() const { return rootFlag_; }
    void SetRootFlagValue(bool flag) { rootFlag_ = flag; }
    void SetWindowActive(bool active) { windowActive_ = active; }
    bool IsWindowActive() const { return windowActive_; }

    // ---- Scale: host points per root point ----
    float GetScale() const { return scale_; }
    void SetRootScaleValue(float scale) { scale_ = scale < 0 ? -scale : scale; }
    bool IsRenderingSingleView() const { return rendering_; }

    // ---- Keys ----
    const GModifier& GetModifiers() const { return modifiers_; }
    // The keys held now, asked of the host; none without a host.
    GModifier GetCurrentModifiers() const;

    // ---- Entry points from the host; positions in host points ----
    bool OnHostMouseDown(const GMouseDownEvent& event);
    bool OnHostMouseDrag(const GMouseDragEvent& event);
    bool OnHostMouseUp(const GMouseUpEvent& event);
    bool OnHostMouseMoved(const GMouseEvent& event);
    bool OnHostMouseWheel(const GMouseWheelEvent& event) { return ForwardWheel(event); }
    bool OnHostKeyDown(const GKeyDownEvent& event) { return ForwardKeyDown(event); }
    // Key-ups from the host are not forwarded; see ForwardKeyUp.
    bool OnHostKeyUp(const GKeyUpEvent&) { return true; }
    bool OnHostModifiersChanged(const GModifier& modifiers) { return DispatchModifiers(modifiers); }
    bool OnHostActivate(const GActivateEvent& event) { return HandleActivate(event); }

    // ---- Dispatch, positions in root points ----
    bool DispatchMouseDown(const GMouseDownEvent& event);
    bool DispatchDoubleClick(const GMouseDownEvent& event);
    bool DispatchMouseUp(const GMouseUpEvent& event);
    bool DispatchModifiers(const GModifier& modifiers);
    bool ForwardKeyDown(const GKeyDownEvent& event);
    bool ForwardKeyUp(const GKeyUpEvent& event);
    bool ForwardWheel(const GMouseWheelEvent& event);
    bool HandleHover(const GMouseEvent& event);
    void UpdateMouseOver(const GMouseEvent& event);
    bool HandleActivate(const GActivateEvent& event);
    // The previous and the current pointer position; false when unchanged.
    bool RecordMousePoint(const Point& point);
    const Point& GetCurrentMousePoint() const { return currentMouse_; }
    const Point& GetLastMouseDownPoint() const { return lastMouseDown_; }

    // ---- Update pass ----
    void SetUpdatePending() { updatePending_ = true; }
    bool IsUpdatePending() const { return updatePending_; }
    void ClearUpdatePending() { updatePending_ = false; }
    // Repaints what the views invalidated since the last pass.
    void FlushDirtyRects();
    // Asks the host for a mouse release at the last press (1 left, 2 right,
    // others the third button) at the next update; true when it changed.
    bool SetPendingRelease(long button);
    void RequestLeftRelease() { SetPendingRelease(1); }
    void RequestRightRelease() { SetPendingRelease(2); }
    void SendPendingRelease();
    bool RunUpdate();
    // The areas the last update pass repainted, in root coordinates.
    const std::vector<Rect>& GetLastUpdateRects() const { return lastUpdateRects_; }
    // The editor's picture as the host shows it (the screen image).
    const GRP<GImage>& GetScreenImage() const { return screenImage_; }
    // Renders the whole tree into the screen image and shows it.
    bool RedrawAll();
    // RedrawAll while attached to a host view, shown and not empty; true
    // also when hidden (nothing needs drawing), false without a host view.
    bool RedrawIfAttached();
    // Draws the tree over the area (the view's frame when null) into the
    // port, or into the screen image without one; answers how many views drew.
    long RenderViews(GPort* port, const Rect* area, GView* view, bool flag);

    // Moves the screen image's pixels inside the area (root coordinates) by
    // (dx, dy); what moves out of the area is dropped.
    void MoveScreenPixels(const GGeoRect<long>& area, long dx, long dy);

    // Forgets every view and every slot, deletes the tree.
    void Reset();

    // ---- Drawing outside the update pass ----
    // A port onto the editor's picture, shared and counted: a view draws
    // into it at once (a control redrawing itself during a drag) and the
    // host shows the picture again when the last user lets go. Null when
    // the root has no picture (an empty frame).
    GRP<GPort> AcquirePort();
    // Lets go of a port from AcquirePort and clears the pointer.
    void ReleasePort(GRP<GPort>& port);
    bool IsPortAcquired() const { return portLocks_ > 0; }

    // Grows or shrinks the host window so that the host view's superview
    // gets this size; the window's top and right edges stay. The flag has
    // no effect.
    void ResizeHostWindow(long width, long height, bool flag);

    // ---- Context clicks ----
    // The view that answers a context click at the point (root
    // coordinates): the deepest shown view under it that carries a context
    // menu, or the nearest ancestor that does; null when none does.
    GView* FindContextMenuViewAt(const Point& point);
    // A press with the right button, or with the left one and control held.
    static bool IsContextClick(const GMouseDownEvent& event);

    // ---- Drag and drop: the registries (not owning) and the host's drags ----
    // False for null; a target already registered keeps its place.
    bool AddDropTarget(GDropTarget* target);
    // True when it was registered.
    bool RemoveDropTarget(GDropTarget* target);
    bool AddDragSource(GDragSource* source);
    bool RemoveDragSource(GDragSource* source);
    // True when the registry held any.
    bool RemoveAllDropTargets();
    bool RemoveAllDragSources();
    const std::vector<GDropTarget*>& GetDropTargets() const { return dropTargets_; }
    const std::vector<GDragSource*>& GetDragSources() const { return dragSources_; }
    // Every target's types, in registration order; the host takes exactly these.
    std::vector<std::string> GetDropTypes();
    // A drag a source prepared, waiting for the host to start it.
    void SetCurrentDrag(const GRP<GDrag>& drag) { currentDrag_ = drag; }
    const GRP<GDrag>& GetCurrentDrag() const { return currentDrag_; }
    GDropTarget* GetCurrentDropTarget() const { return currentDropTarget_; }
    // A drag over the editor: the first target in registration order that
    // accepts it at its place gets it (entering it, or updating it when it
    // had it already); a target left behind gets one Exit. Answers the
    // operation of the target that took it, 0 when none did.
    uint32_t DragUpdate(const platform::appkit::DragInfo& info);
    void DragExit();
    void DragConclude();
    bool DragPerform(const platform::appkit::DragInfo& info);
    // The drag's place in root coordinates.
    Point GetDraggingLocation(const platform::appkit::DragInfo& info) const;
    // Hands the host the drag a source prepared; after every press and drag.
    void StartPendingDrag();
    // Showing registers the drop types with the host, hiding withdraws them.
    void SetVisibility(long state, bool redraw) override;

    void SetTagStringCallback(TagStringCallback callback, void* userData);
    const std::string* CallTagStringCallback(GView* view, long tag);

    // ---- Host services used by the views ----
    void HostRootToWindow(Point& p) const;
    void HostWindowToRoot(Point& p) const;
    void HostWindowToScreen(Point& p) const;
    void HostScreenToWindow(Point& p) const;
    virtual bool SetHostCursor(long cursor);
    GToolTipOwner* GetToolTipOwner() { return this; }

    // ---- GEventTarget ----
    bool Pulse(const GEvent&) override { return false; }
    bool MouseDownOrDrag(const GMouseDownEvent& event) override { return DispatchMouseDown(event); }
    bool MouseUp(const GMouseUpEvent& event) override { return DispatchMouseUp(event); }
    bool Update(const GUpdateEvent&) override { return RedrawAll(); }
    bool Activate(const GActivateEvent& event) override { return HandleActivate(event); }
    bool FlushUpdates(const GEvent&) override { return RunUpdate(); }
    bool KeyDown(const GKeyDownEvent& event) override { return ForwardKeyDown(event); }
    bool KeyUp(const GKeyUpEvent& event) override { return ForwardKeyUp(event); }
    using GView::Activate;

    // ---- GHostRootView: the host's events and paint ----
    void Render(GPort& port, const GGeoRect<float>& bounds) override;
    void MouseDown(const platform::appkit::MouseEvent& event) override;
    void MouseDragged(const platform::appkit::MouseEvent& event) override;
    void MouseUp(const platform::appkit::MouseEvent& event) override;
    void MouseMoved(const platform::appkit::MouseEvent& event) override;
    void MouseExited() override;
    bool KeyDown(const platform::appkit::KeyEvent& event) override;
    void hostLongClick(const platform::appkit::MouseEvent& event) override;
    // The seconds a press must be held for a long click: what the view under
    // the point answers to GetValueAt (0, the default: no long clicks).
    double hostLongClickDelay(const platform::appkit::Point& point) override;
    bool hostKeyUp(const platform::appkit::KeyEvent& event) override;
    void hostModifiersChanged(const platform::appkit::Modifiers& keys) override;
    void hostActivate(bool active) override;
    bool hostScrollWheel(const platform::appkit::HostWheelEvent& event) override;
    void hostRunUpdate() override { RunUpdate(); }
    void hostPulse() override { RunPulse(); }
    std::string ToolTipText(const GToolTip& tip) override;
    void hostViewWillGo() override;
    std::vector<std::string> hostDropTypes() override { return GetDropTypes(); }
    uint32_t hostDragUpdate(const platform::appkit::DragInfo& info) override { return DragUpdate(info); }
    void hostDragExit() override { DragExit(); }
    bool hostDragPerform(const platform::appkit::DragInfo& info) override { return DragPerform(info); }
    void hostDragConclude() override { DragConclude(); }

protected:
    // Asks the host to show the screen image again over the area.
    virtual void ShowScreenArea(const Rect& area);

private:
    void ClearAllDirty();
    // Ends the press of the capture view with a release where the pointer was.
    void ReleaseCapture();
    // The one way a root meets a host: by a real host view (both given) or
    // by any host; null unbinds.
    void BindHost(platform::appkit::ToolkitHostView* view, platform::appkit::ToolkitHost* host);
    // Topmost child first; the first child reporting a hit ends the walk.
    GView* HitChild(const Point& point, bool ignoreEnable);
    void DrawDisabledTag(GView* view);
    void RestoreDisabledTag(GView* view);
    // The tree drawn over the area into a fresh image of it.
    GRP<GImage> RenderArea(const Rect& area);
    GRP<GImage> TakeUpdateImage(long width, long height);
    bool EnsureScreenImage();
    void PutIntoScreen(const GRP<GImage>& image, const Rect& area);
    // The view itself or its nearest ancestor that carries a context menu.
    GView* ContextMenuOwnerOf(GView* view);
    bool InsideFrame(const Point& point) const {
        return frame_.top <= point.y && point.y < frame_.bottom && frame_.left <= point.x && point.x < frame_.right;
    }
    // The screen image enlarged by the scale, pixel by pixel, for a host
    // whose points are that many pixels of the editor.
    GImage* ScaledScreen();
    // Renders an update that covers the whole screen image straight into it;
    // false for any smaller area.
    bool DrawWholeScreen(const Rect& area);
    // Whether a child that the whole redraw draws replaces every pixel of
    // the screen rectangle, which spares clearing it first.
    bool ScreenCoveredOpaquely(const Rect& screen) const;
    // Draws the dirty part of a view that keeps what lies behind it into the
    // screen image, when no other view draws over it; false when it cannot.
    // `stamp` as GView::DrawAloneStraight takes it.
    bool DrawAloneOverKeptBackground(GView* view, const Rect& dirty, uint64_t& stamp);
    // FlushDirtyRects's steps, in its order.
    bool GatherDirtyRects(std::vector<Rect>& dirty, Rect& unionRect);
    bool ChooseDirtyAreas(std::vector<Rect>& dirty, const Rect& unionRect);
    void DrawDirtyAreas(const std::vector<Rect>& dirty, const Rect& unionRect);
    void GatherCoverCandidates();
    // Registers the drop types again when the root is shown on a host.
    void RefreshDropRegistration();
    void ForgetDragAndDrop();

    GModifier modifiers_;
    Rect hostFrame_;
    bool mouseUpDelivered_ = true;
    bool updatePending_ = false;
    GView* capture_ = nullptr;
    GView* hover_ = nullptr;
    GView* mouseOver_ = nullptr;
    GView* focus_ = nullptr;
    GView* target_ = nullptr;
    Point previousMouse_{-1000, -1000};
    Point currentMouse_{-1000, -1000};
    Point lastMouseDown_{-1001, -1001};
    bool rendering_ = false;
    bool longClickHandled_ = false;
    bool rootFlag_ = false;
    bool windowActive_ = false;
    std::vector<GView*> registry_;
    // Counts every change to the registry's views or their order.
    uint64_t registryChanges_ = 0;
    long pendingRelease_ = 0;
    TagStringCallback tagStringCallback_ = nullptr;
    void* tagStringUserData_ = nullptr;
    float scale_ = 1.0f;
    GGeoPoint<long> lastHostDrag_{0, 0};
    GRP<GImage> screenImage_;
    std::vector<GRP<GImage>> updateImagePool_;
    std::vector<Rect> lastUpdateRects_;
    // The update pass's working sets, kept between passes for their capacity.
    std::vector<Rect> dirtyScratch_;
    std::vector<Rect> overlapScratch_;
    // The views that meet the frames of an update's dirty views (only these
    // can cover one of them), their frames as gathered, side by side, so
    // that asking every one of them about a view's frame reads one block of
    // memory, whether each was shown, and the trees' order then.
    struct TCoverCandidates {
        std::vector<GView*> views;
        std::vector<Rect> frames;
        std::vector<uint8_t> shown;
        uint64_t orderChanges = 0;
        // What else the candidates were found from: the union of the dirty
        // views' frames, and the counts of changes to the views' places and
        // states and to this root's registry then.
        Rect dirtyFrames;
        uint64_t placeChanges = 0;
        uint64_t registryChanges = 0;
        bool SameAs(const TCoverCandidates& other) const;
    };
    // This update's candidates and the last update's, kept for their
    // capacity; the number of this set of candidates, new whenever they
    // differ from the last: a view found uncovered among them stays so
    // while they stay the same (a meter tick after a tick).
    TCoverCandidates cover_, lastCover_;
    uint64_t coverSet_ = 0;
    GRP<GPort> acquiredPort_;
    long portLocks_ = 0;
    // The port over the screen image that views drawn alone draw through,
    // kept for the screen image it was made for.
    GRP<GPort> alonePort_;
    // The screen image enlarged to host pixels when the scale is not 1.
    GRP<GImage> scaledScreen_;
    std::vector<GDropTarget*> dropTargets_;
    std::vector<GDragSource*> dragSources_;
    GRP<GDrag> currentDrag_;
    GDropTarget* currentDropTarget_ = nullptr;
};
