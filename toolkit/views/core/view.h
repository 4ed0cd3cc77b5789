#pragma once
// The base of every view of a toolkit editor: a node of the view tree with
// its frame, clip, hit and dirty rectangles in root coordinates (once laid
// out), its scroll offset and content size, the rules by which it follows a
// resize of its parent, four tri-state states (visibility, enable, active,
// auxiliary: 0 off, 1 on but an ancestor is off, 2 on), drawing of its
// subtree into a port, and the entry points through which the root view
// hands it events. Every change and every event is first offered to the
// view's attachments, which may veto it (see GViewCode).
//
// A parent owns its children and deletes them with itself. Main thread only.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/attachment_host.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/events.h"

class GBaseView;
class GControl;
class GMenu;
class GPort;
class GToolTip;
class GToolTipOwner;

// What a view tells its attachments. Where the answer counts, false consumes
// the event or vetoes the change.
enum GViewCode : long {
    kViewScaled = -1001,
    kViewStyleChanged = -1002,
    kViewVisibilityChanged = -1003,
    kViewEnableChanged = -1004,
    kViewMarkChanged = -1005,
    kViewActiveChanged = -1006,
    kViewResized = -1007,
    kViewMoved = -1008,
    kViewLayoutDone = -1009,
    kViewNotice = -1010,
    kViewFlag = -1011,
    kViewMouseOver = -1014,
    kViewCheck = -1015,
    kViewWillDraw = -1016,         // answer false: the view's own content is not drawn
    kViewChildAdded = -1017,
    kViewUpdate = -1018,
    kViewChildRemoved = -1019,
    kViewWillScroll = -1020,       // answer false: the scroll does not happen
    kViewMouseDown = -1021,
    kViewLongClick = -1022,
    kViewMouseDragOrWheel = -1023,
    kViewDoubleClick = -1024,
    kViewMouseMoved = -1026,
    kViewPrepareOpen = -1028,
    kViewLayout = -1029,
    kViewOpened = -1030,
    kViewMouseUp = -1031,
    kViewHostAttachChanged = -1032,
};

// Bits of GView::GetFlags.
enum GViewFlag : int {
    kViewFlagMarked = 0x1,
    kViewFlagOpened = 0x2,
    kViewFlagPlaced = 0x4,    // the frame has been moved into root coordinates
    kViewFlagDirty = 0x8,
    kViewFlagPrepared = 0x10, // every content drawing is timed
};

// How ScrollTo moves the scroll offset; applied in this order.
enum GScrollBit : long {
    kScrollHome = 0x1,
    kScrollTop = 0x2,
    kScrollEndX = 0x4,
    kScrollEndY = 0x8,
    kScrollLineLeft = 0x10,
    kScrollLineRight = 0x20,
    kScrollLineUp = 0x40,
    kScrollLineDown = 0x80,
    kScrollPageLeft = 0x100,
    kScrollPageRight = 0x200,
    kScrollPageUp = 0x400,
    kScrollPageDown = 0x800,
    kScrollToX = 0x1000,
    kScrollToY = 0x2000,
};

struct GScrollRequest {
    long flags = 0;
    GGeoPoint<long> position;
    // Offer the request to the attachments first, which may refuse it.
    bool ask = false;
};

// Kinds of mouse-moved and hover notices.
enum GMouseMoveKind : long { kMouseEntered = 0, kMouseInside = 1, kMouseLeft = 2 };

class GView : public GAttachmentHost, public GRefCounted {
public:
    using Point = GGeoPoint<float>;
    using Rect = GGeoRect<float>;

    // The creation record every builder fills.
    struct TInfo {
        long id = 0;
        // 0 a plain frame, 2 when any resizing flag is set.
        long kind = 0;
        Rect rect;  // relative to the parent's content origin
        Point scrollOffset;
        Point contentSize;
        std::string name;
        Point minSize, prefSize, maxSize;
        Point marginLeadingTop, marginTrailing;
        bool stretchX = false, stretchY = false, followX = false, followY = false;
        bool visible = false;
        bool enabled = false;

        void Set(long id, long left, long top, long width, long height, long contentWidth, long contentHeight,
                 bool visible, bool enabled, bool stretchX, bool stretchY, bool followX, bool followY);
        // The content is as large as the frame.
        void Set(long id, long left, long top, long width, long height, bool visible, bool enabled, bool stretchX,
                 bool stretchY, bool followX, bool followY);
    };

    // Nothing but an empty frame; the root view starts here and runs Init.
    GView();
    // Adds itself to the parent (which then owns it).
    GView(GView* parent, const TInfo& info);
    GView(GView* parent, long id, const Rect& rect, bool visible = true, bool enabled = true);
    // Leaves the parent, deletes its tooltip and children, and leaves the
    // root's registry and every slot of the root that names it.
    ~GView() override;
    GView(const GView&) = delete;
    GView& operator=(const GView&) = delete;

    // Views are allocated without throwing: null means no memory.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* pointer) noexcept;

    void Init(GView* parent, const TInfo& info);

    // ---- Attachments ----
    bool NotifyAttachments(long code, void* data) { return Notify(code, data); }

    // ---- Opening ----
    virtual bool Open(bool enable, bool show, bool layout);
    virtual bool PrepareOpen();
    virtual void DidOpen() { HandleOpened(); }
    virtual bool Check();
    bool CheckTree();

    // ---- Tree ----
    void AddChild(GView* child);
    void RemoveChild(GView* child);
    void DeleteChildren();
    // Moves the view under another parent, at pos in that parent.
    void SetParent(GView* newParent, const Point& pos);
    virtual bool ChildAdded(GView* child);
    virtual bool ChildRemoved(GView* child);
    GView* GetParent() const { return parent_; }
    // The root view; the root itself (or a view outside any tree) answers null.
    GBaseView* GetRoot() const { return root_; }
    const std::vector<GView*>& GetChildren() const { return children_; }
    bool FindViewById(long id, GView*& out);
    // The hit test, point in root coordinates: topmost child first.
    bool FindViewAt(const Point& point, GView*& out, bool ignoreVisibility, bool ignoreEnable);
    void BringToFront();

    // ---- Geometry ----
    const Rect& GetFrame() const { return frame_; }
    const Rect& GetClipRect() const { return clipRect_; }
    const Rect& GetHitRect() const { return hitRect_; }
    const Point& GetScrollOffset() const { return scrollOffset_; }
    Point GetContentSize() const { return contentSize_; }
    const Point& GetFrameSize() const { return frameSize_; }
    Rect GetBounds() const { return {0, 0, contentSize_.x, contentSize_.y}; }
    // The content's top-left in root coordinates.
    Point GetContentOrigin() const;
    void SetSize(const Point& size, bool redraw);
    void ResizeBy(const Point& delta, bool redraw);
    // Gives the view itself this frame (in GetFrame's coordinates), whatever
    // its resizing flags; its children follow the change by theirs.
    void SetFrame(const Rect& frame, bool redraw);
    void MoveTo(const Point& rootPos, bool redraw);
    void MoveBy(const Point& delta, bool redraw);
    // r in the parent's local coordinates.
    void SetHitRect(const Rect& r);
    // Keeps the old rectangle when r does not meet the frame.
    void SetClipRect(const Rect& r);
    void GrowHitRect(float dx, float dy);
    virtual void ResizeFrameBy(const Point& delta);
    virtual void OffsetBy(const Point& delta);
    void Layout(bool redraw) { DoLayout(frame_, redraw); }
    void DoLayout(const Rect& frame, bool redraw);
    virtual void LayoutChildren(const Rect& r, bool redraw);
    virtual void LayoutDone();
    virtual Point ScrollTo(const GScrollRequest& request);
    // ScrollTo, then with redraw: the picture moves with the content and the
    // strips it uncovers are drawn (both strips of a diagonal scroll).
    void Scroll(long flags, const GGeoPoint<long>& position, bool redraw);
    void SetScrollStep(const Point& step) { scrollStep_ = step; }
    bool GetResizing(bool& stretchX, bool& stretchY, bool& followX, bool& followY) const;

    // ---- Layout sizes: stored for layout managers, answered with margins ----
    void SetMinWidth(float w) { minSize_.x = w; }
    void SetPrefWidth(float w) { prefSize_.x = w; }
    void SetMaxWidth(float w) { maxSize_.x = w; }
    void SetMinHeight(float h) { minSize_.y = h; }
    void SetPrefHeight(float h) { prefSize_.y = h; }
    void SetMaxHeight(float h) { maxSize_.y = h; }
    void SetMarginLeft(float m) { marginLeadingTop_.x = m; }
    void SetMarginTop(float m) { marginLeadingTop_.y = m; }
    void SetMarginRight(float m) { marginTrailing_.x = m; }
    void SetMarginBottom(float m) { marginTrailing_.y = m; }
    float GetMinWidth() const { return minSize_.x + marginLeadingTop_.x + marginTrailing_.x; }
    float GetPrefWidth() const { return prefSize_.x + marginLeadingTop_.x + marginTrailing_.x; }
    float GetMaxWidth() const { return maxSize_.x + marginLeadingTop_.x + marginTrailing_.x; }
    float GetMinHeight() const { return minSize_.y + marginLeadingTop_.y + marginTrailing_.y; }
    float GetPrefHeight() const { return prefSize_.y + marginLeadingTop_.y + marginTrailing_.y; }
    float GetMaxHeight() const { return maxSize_.y + marginLeadingTop_.y + marginTrailing_.y; }

    // ---- Coordinates ----
    void LocalToRoot(Point& p) const { p.x += frame_.left, p.y += frame_.top; }
    void RootToLocal(Point& p) const { p.x -= frame_.left, p.y -= frame_.top; }
    void LocalToRootRect(Rect& r) const;
    void RootToWindow(Point& p) const;
    void WindowToRoot(Point& p) const;
    void WindowToScreen(Point& p) const;
    void ScreenToWindow(Point& p) const;
    void LocalToWindow(Point& p) const;
    void LocalToScreen(Point& p) const;
    void RootToScreen(Point& p) const;
    void WindowToLocal(Point& p) const;
    void ScreenToLocal(Point& p) const;
    void ScreenToRoot(Point& p) const;

    // ---- States ----
    int GetFlags() const { return flags_; }
    void SetFlagsInTree(int bits, bool on);
    long GetId() const { return id_; }
    long GetUserData() const { return userData_; }
    void SetUserData(long data) { userData_ = data; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int GetVisibility() const { return visibility_; }
    int GetEnableState() const { return enableState_; }
    int GetAuxState() const { return auxState_; }
    int GetActiveState() const { return activeState_; }
    int GetMouseOverState() const { return mouseOverState_; }
    int GetTrackState() const { return trackState_; }
    bool IsShown() const { return visibility_ == 2 && !frame_.IsEmpty(); }
    bool IsEnabled() const { return enableState_ == 2; }
    bool IsMarked() const { return (flags_ & kViewFlagMarked) != 0; }
    virtual void SetVisibility(long state, bool redraw);
    virtual void SetEnableState(long state, bool redraw);
    virtual void SetAuxState(long state, bool redraw);
    virtual void SetActiveState(long state, bool redraw);
    virtual void SetMarked(bool on, bool redraw);
    void Show(bool redraw) { SetVisibility(2, redraw); }
    void Hide(bool redraw) { SetVisibility(0, redraw); }
    void Enable(bool redraw) { SetEnableState(2, redraw); }
    void Disable(bool redraw) { SetEnableState(0, redraw); }
    void Activate(bool redraw) { SetActiveState(2, redraw); }
    void Deactivate(bool redraw) { SetActiveState(0, redraw); }
    void AuxOn(bool redraw) { SetAuxState(2, redraw); }
    void AuxOff(bool redraw) { SetAuxState(0, redraw); }
    void Mark(bool redraw) { SetMarked(true, redraw); }
    void Unmark(bool redraw) { SetMarked(false, redraw); }
    void ToggleEnable();
    void ToggleVisibility();
    bool GetKeepsTracking() const { return keepsTracking_; }
    void SetKeepsTracking(bool keeps) { keepsTracking_ = keeps; }
    GDateTime GetCreationTime() const { return created_; }
    const GPulseRecord& GetCreationPulse() const { return creationPulse_; }

    virtual void SetScale(float factor);
    void SetRootScale(float scale, bool redraw);
    virtual void SetStyleTree(long a, long b, bool redraw);
    void SetStyle(long a, long b, bool redraw) { SetStyleTree(a, b, redraw); }
    virtual void PropagateNotice(long value);
    virtual void PropagateUpdate();
    virtual void HostAttachChanged(bool attached);
    void SetHostAttached(bool attached) { HostAttachChanged(attached); }
    virtual void ProcessFlag(bool flag);

    // ---- Invalidation: each view keeps its own dirty rectangle, which the
    // root's update pass collects ----
    // r in root coordinates; false clears the dirty rectangle.
    void InvalidateRect(const Rect& r, bool flag);
    // r in local coordinates; empty means the whole frame.
    void InvalidateRect(const Rect& r);
    void InvalidateFrame(bool flag) { InvalidateRect(frame_, flag); }
    void Invalidate() { InvalidateFrame(true); }
    void Refresh();
    const Rect& GetDirtyRect() const { return dirtyRect_; }
    void ClearDirtyRect() { dirtyRect_ = Rect(); }

    // ---- Drawing ----
    virtual void DrawContent(GPort* port);
    // DrawAloneIntoImage, timed as DrawContent is; false, with nothing
    // drawn, for a view with attachments, which see every drawing's port.
    // `stamp` is the clock reading the drawing starts from, 0 to read the
    // clock: a pass that draws view after view hands each the reading the
    // last one ended at (the pass's few steps between two views count to
    // the later one), which spares a reading per view. It is left at the
    // reading this drawing ended at, or 0 where the drawing was not timed.
    // Inline: the root draws a tick's meters one after another through it.
    bool DrawAloneStraight(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip, uint64_t& stamp) {
        const uint64_t start = std::exchange(stamp, 0);
        if (HasAttachments()) return false;
        if (!(flags_ & kViewFlagPrepared)) return DrawAloneIntoImage(image, imageOrigin, clip);
        const uint64_t from = start != 0 ? start : GTimer::GetSpanStamp();
        if (!DrawAloneIntoImage(image, imageOrigin, clip)) return false;
        stamp = GTimer::GetSpanStamp();
        drawTime_ = stamp - from;
        return true;
    }
    virtual bool SetupPort(GPort* port);
    void DrawTree(GPort* port);
    void DrawTreeInRect(GPort* port, const Rect& area);
    GRP<GImage> RenderToImage(int32_t pixelFormat);
    // A port onto the editor's picture from the root, for drawing at once;
    // false (and no port) without a root, when the view is not shown or its
    // frame is empty. Every acquired port is released.
    bool AcquirePort(GRP<GPort>& out);
    void ReleasePort(GRP<GPort>& port);
    // Microseconds the last timed drawing took.
    long long GetDrawTime() const;
    virtual Rect GetDrawBounds() const { return GetBounds(); }

    // ---- Event entry points: attachments first, then the hooks ----
    virtual bool ProcessMouseDown(const GMouseDownEvent& event);
    virtual bool ProcessLongClick(const GMouseDownEvent& event);
    virtual bool ProcessMouseUp(const GMouseUpEvent& event);
    virtual bool ProcessMouseDrag(const GMouseDragEvent& event);
    virtual bool ProcessDoubleClick(const GMouseDownEvent& event);
    virtual bool ProcessMouseWheel(const GMouseWheelEvent& event);
    virtual bool ProcessKeyDown(const GKeyDownEvent& event);
    virtual bool ProcessKeyUp(const GKeyUpEvent& event);
    virtual bool ProcessModifiers(const GModifier& modifiers);
    // point in root coordinates; kind a GMouseMoveKind.
    virtual bool ProcessMouseMoved(const Point& point, long kind);
    virtual bool ProcessMouseOver(long kind);

    // ---- Through the root (nothing, false or null without one) ----
    virtual bool SetThemeCursor(long cursor);
    void SetFocus();
    GView* GetFocusView() const;
    GView* GetCaptureView() const;
    GView* GetHoverView() const;
    GView* GetMouseOverView() const;
    void SetRootFlag(bool flag);
    bool GetRootFlag() const;
    void SetRootTarget(bool on);
    long RenderViews(GPort* port, const Rect* area, GView* view, bool flag);
    // The cursor drawn from the image with its hot spot.
    virtual bool SetImageCursor(const GRP<GImage>& image, const Point& hotSpot);
    // The host window's frame on the screen, and its top-left.
    Rect GetHostFrame() const;
    Point GetHostOrigin() const;
    // The inline text editor over a rectangle (root coordinates) of the view.
    using TextEditCompletion = void (*)(void* context, bool changed);
    using TextEditKeyFilter = bool (*)(void* context, long selectionEnd, long selectionStart);
    void BeginTextEdit(const Rect& rect, const std::string& text, void* context, TextEditCompletion completion,
                       TextEditKeyFilter keyFilter);
    void EndTextEdit();
    bool IsTextEditing() const;
    std::string GetEditText() const;

    // ---- Tooltip ----
    void SetToolTip(bool on, bool followMouse, long tag);
    GToolTip* GetToolTip() const { return toolTip_; }
    bool HasToolTip() const { return toolTip_ != nullptr; }
    void ShowToolTip();
    void HideToolTip();
    void SetToolTipTag(long tag);
    void SetToolTipOffset(long x, long y);
    // p in local coordinates; TrackToolTip moves only a tip that follows the mouse.
    void MoveToolTip(const Point& p);
    void TrackToolTip(const Point& p);
    // The text the tooltip window shows for a tag of this view's tip when
    // the root's own tag texts have none; controls answer their name and
    // value.
    virtual std::string ToolTipTextFor(long) const { return {}; }

    // ---- What widgets override ----
    virtual float GetValueAt(const Point& point);
    virtual void Draw(GPort*) {}
    virtual bool ContainsPoint(const Point&) { return true; }
    virtual bool WantsEventRedraw() { return false; }
    virtual bool CanOpen() { return true; }
    // Views that answer true are drawn alone, unclipped, by the root's drag feedback.
    virtual bool UseDirectDragDraw() const { return false; }
    // Views that keep a picture of what lies behind them put it back into
    // the port, at the view's corner, replacing what was there, and answer
    // true: such a view can be drawn again alone, without the views under it.
    virtual bool RestoreKeptBackground(GPort*) { return false; }
    // A view the root may draw alone over its kept background may also put
    // that background and itself straight into the root's screen image,
    // inside clip (root coordinates; the image's first pixel lies at
    // imageOrigin), with the pixels RestoreKeptBackground and DrawContent
    // would leave through a port there, and answer true. False, with
    // nothing drawn, leaves the drawing to the port.
    virtual bool DrawAloneIntoImage(const GRP<GImage>&, const Point&, const Rect&) { return false; }
    // Views whose Draw, at its own origin and the scale of 1, replaces every
    // pixel of the frame with an opaque one, whatever lay there, answer true:
    // what was drawn before them there never shows, so the root need not
    // clear the picture under them before it redraws the whole screen.
    virtual bool CoversFrameOpaquely() const { return false; }
    // The control this view is (controls answer themselves), else null; the
    // lookups of the root and of the editor shell ask it.
    virtual GControl* AsControl() { return nullptr; }
    // Whether a context click on this view (or on a view inside it that has
    // none of its own) opens a menu of this view: whether a context menu is
    // attached to it.
    virtual bool HasContextMenu() { return HasQueryingAttachment(); }
    // The menu of a view that shows one (pop-up and context menus), else
    // null; the editor shell fills bound menus through it.
    virtual GMenu* AsPopUpMenu() { return nullptr; }

protected:
    virtual void HandleStyleChanged(long, long) {}
    virtual void HandleVisibilityChanged(bool) {}
    virtual void HandleMarkedChanged(bool) {}
    virtual void HandleEnableChanged(bool) {}
    virtual void HandleActiveChanged(bool) {}
    // A view that marks itself dirty before it knows what changed (several
    // changes may come before the next update) works out its dirty
    // rectangle here, once, right before the root's update pass reads it.
    virtual void SettleDirtyRect() {}
    // For SettleDirtyRect: adds r (root coordinates) to the dirty rectangle
    // of a view already dirty, without asking for another update pass.
    void WidenDirtyRect(const Rect& r) { dirtyRect_ |= r; }
    virtual void HandleResized() {}
    virtual void HandleNotice() {}
    virtual void HandleMoved() {}
    virtual void HandleLayoutDone() {}
    virtual void HandleUpdate() {}
    virtual void HandleScrolled(const Point&) {}
    virtual void HandleHostAttachChanged(bool) {}
    virtual void HandleOpened() {}
    virtual void HandleLayout(const Rect&) {}
    virtual void HandleChildAdded(GView*) {}
    virtual void HandleChildRemoved(GView*) {}
    virtual void ApplyScale(float) {}
    virtual void HandleFlag(bool) {}
    virtual float GetValueAtLocal(const Point&) { return 0.0f; }
    virtual bool HandleMouseDown(const GMouseDownEvent&) { return false; }
    virtual bool HandleLongClick(const GMouseDownEvent&) { return false; }
    virtual bool HandleMouseUp(const GMouseUpEvent&) { return false; }
    virtual bool HandleMouseDrag(const GMouseDragEvent&) { return false; }
    virtual bool HandleDoubleClick(const GMouseDownEvent&) { return false; }
    virtual bool HandleMouseWheel(const GMouseWheelEvent&) { return false; }
    virtual bool HandleKeyDown(const GKeyDownEvent&) { return false; }
    virtual bool HandleKeyUp(const GKeyUpEvent&) { return false; }
    virtual bool HandleModifiers(const GModifier&) { return false; }
    virtual bool HandleMouseMoved(const Point&, long) { return false; }
    virtual bool HandleMouseOver(long) { return false; }

private:
    friend class GBaseView;

    // Counts every change to the order in which any tree draws its views (a
    // child added, removed or brought to front), so that what was found of
    // that order can be known to still hold.
    static std::atomic<uint64_t> orderChanges_;
    static void NoteOrderChanged() { orderChanges_.fetch_add(1, std::memory_order_relaxed); }
    // Counts every change to any view's frame or to one of its states (its
    // visibility among them), so that what was found of where the views lie
    // and which of them show can be known to still hold.
    static std::atomic<uint64_t> placeChanges_;
    static void NotePlaceChanged() { placeChanges_.fetch_add(1, std::memory_order_relaxed); }

    // The root's registry, update mark and scale: the root view's own when
    // this view is the root (or outside any tree).
    GBaseView* RootOrSelf();
    const GBaseView* RootOrSelf() const;
    void DeleteToolTip();
    // Where SetupPort lets the view draw, in root coordinates. Inline: the
    // root asks for every view a tick draws alone.
    Rect DrawingClip() const {
        if (!root_) return frame_;
        Rect clip = clipRect_;
        if (parent_ && !Rect::Intersect(clip, clip, parent_->frame_)) return Rect();
        return clip;
    }
    void SetRootInSubtree(GBaseView* root);
    void UnregisterSubtree(GBaseView* root);
    void OffsetRects(const Point& delta);
    void RedrawIfShown();
    // Applies the tri-state rule to one of the four states.
    using StateField = int GView::*;
    using StateSetter = void (GView::*)(long, bool);
    bool ApplyTriState(StateField field, StateSetter setter, long state, bool childRedraw, bool latentOnParentOff);

    int flags_ = 0;
    long id_ = 0;
    long userData_ = 0;
    Rect frame_;
    Rect clipRect_;
    Rect hitRect_;
    Rect dirtyRect_;
    Point scrollOffset_;
    Point contentSize_;
    Point frameSize_;
    Point scrollStep_{1.0f, 1.0f};
    GView* parent_ = nullptr;
    GBaseView* root_ = nullptr;
    std::vector<GView*> children_;
    bool deletingChildren_ = false;
    int visibility_ = 0;
    int enableState_ = 0;
    int auxState_ = 1;
    int activeState_ = 1;
    int mouseOverState_ = 0;
    int trackState_ = 0;
    std::string name_;
    GPulseRecord creationPulse_;
    Point minSize_, prefSize_, maxSize_;
    Point marginLeadingTop_, marginTrailing_;
    GDateTime created_;
    bool stretchX_ = false, stretchY_ = false, followX_ = false, followY_ = false;
    // Counted in the clock's span stamps, which are cheap enough to take
    // around every drawing; turned into microseconds only when asked for.
    uint64_t drawTime_ = 0;
    // The root's set of cover candidates in which no other view was found
    // drawn over this one (0: none).
    uint64_t uncoveredAmong_ = 0;
    GToolTip* toolTip_ = nullptr;
    bool keepsTracking_ = false;
    bool forceInvalidate_ = false;
};
