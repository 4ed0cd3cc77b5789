#pragma once
// A node of a shape graph: the root of a graph control, a shape, a tap line.
// It owns its children (keyed by group, newest flag and id), its coordinate
// systems (the frame its children live in) and its tools, and it has a
// position and a rectangle in its parent's value space and a pixel offset.
//
// Ownership runs downwards only: a parent holds its children, a child knows
// its parent and its control by plain pointers, so dropping the root takes
// the whole tree down. Walks over children and tools run over snapshots, so
// a hook that adds or removes nodes breaks no iteration.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/shape-graph/core/co_rect.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/graph_host.h"
#include "toolkit/shape-graph/core/hot_spot.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/shape-graph/core/timer_overview.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/shape-graph/core/value_handler.h"
#include "toolkit/shape-graph/core/triple.h"

class GImage;
class GPort;
class ZUZValue;
struct GRGB;

class ZUZObject : public GRefCounted, public ZUZTimerOverview {
public:
    using Key = ZUZTriple<long>;

    // Tool kinds with a role of their own.
    static constexpr long kToolDefault = 0;
    static constexpr long kToolTip = 1;
    static constexpr long kToolOverview = 4;
    static constexpr long kToolGrid = 5;
    // Tools added in this mode are hit before the children and drawn after.
    static constexpr long kToolModeTop = 2;

    static constexpr unsigned long kDrawSelf = 0x1;
    static constexpr unsigned long kDrawChildren = 0x10;
    static constexpr unsigned long kDrawTools = 0x100;

    // With a parent the object enters the parent's children under (group,
    // id); without one it is the root of the tree of `control`.
    ZUZObject(const std::string& name, ZUZObject* parent, long group, long id, ZUZGraphHost* control = nullptr);
    ~ZUZObject() override;

    GRP<ZUZObject> GetRP() { return GRP<ZUZObject>(this); }
    bool IsRoot() const { return parent_ == nullptr; }
    ZUZObject* GetParent() const { return parent_; }
    ZUZGraphHost* GetControl() const { return control_; }
    bool SetControl(ZUZGraphHost* control);
    const std::string& GetName() const { return name_; }
    long GetId() const { return id_; }
    bool SetId(long id);
    virtual std::string GetDebugText() const;

    virtual bool IsSelectable() const { return false; }
    virtual bool IsVisible() const;
    virtual bool IsEnabled() const;
    virtual bool IsUsable() const { return false; }
    virtual bool IsTouched() const { return false; }
    virtual bool IsClicked() const { return false; }
    virtual bool IsSelected() const { return false; }

    // Children.
    bool AddChild(long group, long id, const GRP<ZUZObject>& child);
    bool RemoveChildById(long id);
    GRP<ZUZObject> FindChildById(long id) const;
    bool ActivateChild(long group, long id);
    bool ActivateChild(const GRP<ZUZObject>& child);
    bool ClearChildren();
    size_t CountChildren() const { return children_.size(); }
    // Drawing order; hit tests and dispatch walk the reverse.
    std::vector<GRP<ZUZObject>> ChildrenBackToFront() const;
    std::vector<GRP<ZUZObject>> ChildrenFrontToBack() const;
    bool SetActiveChild(const GRP<ZUZObject>& child);
    const GRP<ZUZObject>& GetActiveChild() const { return activeChild_; }
    const GRP<ZUZObject>& GetPreviousActiveChild() const { return previousActiveChild_; }

    // Coordinate systems.
    bool SetCoordSystem(long id, const GRP<ZUZCoordSystem>& system);
    GRP<ZUZCoordSystem> GetCoordSystem(long id) const;
    bool SetActiveCoordSystem(long id);
    GRP<ZUZCoordSystem> GetActiveCoordSystem() const { return GetCoordSystem(activeCoordSystemId_); }
    bool RemoveCoordSystem(long id);
    bool ClearCoordSystems();
    // The root's: the control's system; any other object's: the parent's
    // active one.
    GRP<ZUZCoordSystem> GetParentCoordSystem() const;

    // Value handlers. Registering one tells its values this object shows
    // them and, inside a control, attaches them at once.
    bool SetValueHandler(long id, const GRP<ZUZValueHandler>& handler);
    GRP<ZUZValueHandler> FindValueHandler(long id) const { return GetValueHandler(id); }
    GRP<ZUZValueHandler> GetValueHandler(long id) const;
    bool RemoveValueHandler(long id);
    bool ClearValueHandlers();
    bool HasValueHandlerFor(long valueId) const;
    size_t CountValueHandlers() const { return valueHandlers_.size(); }
    virtual bool SetSelected(bool selected);
    virtual GGeoRect<float> ReadFromControl();
    // Where this object shows the value, in its parent's frame.
    virtual GGeoRect<float> GetPxInvalidRect(long /*valueId*/) { return {}; }

    // Tools.
    bool AddTool(long kind, long id, const GRP<ZUZTool>& tool, long mode);
    bool AddTipTool(long id, const GRP<ZUZTool>& tool) { return AddTool(kToolTip, id, tool, kToolModeTop); }
    void AddOverviewTool(long id, const GRP<ZUZTool>& tool, long mode);
    void AddGridTool(long id, const GRP<ZUZTool>& tool, long mode) { AddTool(kToolGrid, id, tool, mode); }
    GRP<ZUZTool> FindTool(long kind, long id, bool askParent) const;
    // kind -1 counts every tool.
    long CountTools(long kind) const;
    Key GetToolKey(const GRP<ZUZTool>& tool) const;
    bool RemoveTool(long kind, long id);
    bool RemoveAllTools();
    std::vector<GRP<ZUZTool>> ToolsInKeyOrder() const;
    long GetDefaultToolId() const { return defaultToolId_; }
    bool SetDefaultToolId(long id);
    // The default tool named by the object, or by the nearest parent that
    // has it: a chooser that pops up at a press.
    GRP<ZUZTool> FindPopUpTool() const { return FindTool(kToolDefault, defaultToolId_, true); }
    long GetOverviewToolId() const { return overviewToolId_; }
    // A number that ties the object to an outside choice, such as the item
    // a tool of its graph chose; -1 until set.
    long GetLink() const { return link_; }
    bool SetLink(long link);
    bool SetActiveTool(const GRP<ZUZTool>& tool);
    bool SetPreviousActiveTool(const GRP<ZUZTool>& tool);
    const GRP<ZUZTool>& GetActiveTool() const { return activeTool_; }
    const GRP<ZUZTool>& GetPreviousActiveTool() const { return previousActiveTool_; }

    // Value tips: the kind-1 tool whose id is a value's tag (here or in a
    // parent) shows the value under the name its control value carries.
    // The name is plain text, never a format. False without a control or
    // without such a tool.
    bool ApplyValueName(const GRP<ZUZValue>& value);
    bool ApplyValueNameTo(const GRP<ZUZValue>& value, const GRGB& colour);
    bool SetTipText(long toolId, const std::string& text);
    bool SetTipTextFor(long toolId, const std::string& text, const GRP<ZUZValue>& value, const GRGB& colour);
    // Moves the tip tool after its text changed; nothing by default.
    virtual bool PlaceTip(long /*toolId*/) { return false; }

    // Geometry in the parent's value space and pixel frame.
    virtual ZUZCoPointXY GetCoPosition() const { return coPosition_; }
    // Always answers the empty rectangle; the parent hears of the move.
    virtual GGeoRect<float> SetCoPosition(const ZUZCoPointXY& position);
    virtual bool UpdateValueRect() { return false; }
    virtual bool UpdateGeometry() { return false; }
    virtual bool RefreshGeometry() { return false; }
    // coRect through the parent's system; empty without one.
    virtual GGeoRect<float> GetPxRect();
    const ZUZCoRectXY& GetCoRect() const { return coRect_; }
    bool StoreValueRect(const ZUZCoRectXY& rect);
    // The stored pixel rectangle: offset and the extent of the systems.
    const GGeoRect<float>& GetPxFrame() const { return pxRect_; }
    bool SetPxRect(const GGeoRect<float>& rect);
    float GetPxTolerance() const { return pxTolerance_; }
    bool SetPxTolerance(float tolerance);
    unsigned long GetDrawFlags() const { return drawFlags_; }
    bool SetDrawFlags(unsigned long flags);
    long GetActionMode() const { return actionMode_; }
    bool SetActionMode(long mode);
    bool FitToChildren();
    ZUZCoRectXY GetChildrenCoRect(const ZUZCoRectXY& within, bool visible, bool enabled, bool touched, bool clicked,
                                  bool selected) const;

    // Frame conversions between this object's own frame (its children's)
    // and its local frame (its parent's), and the control's pixels.
    ZUZPxPoint ChildToLocal(const ZUZPxPoint& p) const;
    GGeoRect<float> ChildToLocal(const GGeoRect<float>& r) const;
    ZUZCoPointXY ChildToLocal(const ZUZCoPointXY& q) const;
    ZUZCoRectXY ChildToLocal(const ZUZCoRectXY& r) const;
    GGeoRect<float> LocalToChild(const GGeoRect<float>& r) const;
    ZUZCoPointXY LocalToChild(const ZUZCoPointXY& q) const;
    ZUZCoRectXY LocalToChild(const ZUZCoRectXY& r) const;
    ZUZPxPoint LocalToControl(const ZUZPxPoint& p) const;
    GGeoRect<float> LocalToControl(const GGeoRect<float>& r) const;
    GGeoRect<float> ControlToLocal(const GGeoRect<float>& r) const;
    // rect in the local frame; false without a control.
    virtual bool InvalidatePxRect(const GGeoRect<float>& rect, long level);

    // Hit tests, point in the local frame. Every object on the way down
    // records the child or tool it passed the hit to.
    virtual ZUZHotSpot FindHotSpot(const ZUZCoPointXY& point);
    virtual double GetLongClickDelay(const ZUZCoPointXY& point);
    virtual ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& /*point*/) { return ZUZ::HotSpotNone; }
    virtual double OnZUZLongClickDelay(const ZUZCoPointXY& /*point*/) { return 0; }
    const ZUZCoPointXY& GetLastHitPoint() const { return lastHitPoint_; }
    bool SetLastHitPoint(const ZUZCoPointXY& point);

    // Event dispatch down the chain of active children that the last hit
    // test left. At the object hit, its active tool takes the event, else
    // its own handler; each level clips the area to redraw to its pixel
    // size and hands it up in its parent's frame.
    virtual GGeoRect<float> DispatchTouch(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode);
    virtual GGeoRect<float> DispatchDoubleClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long clicks);
    virtual GGeoRect<float> DispatchMouseDown(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long button);
    // Closes the object's own shown default tool when the press at point
    // misses it; the area to redraw.
    GGeoRect<float> ClosePopUpOutside(const ZUZCoPointXY& point);
    virtual GGeoRect<float> DispatchLongClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long kind);
    virtual GGeoRect<float> DispatchBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point);
    virtual GGeoRect<float> DispatchAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                           bool wasInside);
    virtual GGeoRect<float> DispatchEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside);
    virtual GGeoRect<float> DispatchModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                  const GModifier& modifiers);
    virtual GGeoRect<float> DispatchKey(const ZUZHotSpot& hit, const GModifier& modifiers);
    virtual GGeoRect<float> DispatchStepKey(const GRP<ZUZObject>& target, long key, const GModifier& modifiers);
    virtual GGeoRect<float> DispatchValueChanged(bool force, long valueId);
    virtual bool UpdateCursor(const ZUZHotSpot& hit, const GModifier& modifiers, bool buttonDown);

    virtual GGeoRect<float> OnZUZTouch(const ZUZHotSpot&, const ZUZCoPointXY&, long /*mode*/) { return {}; }
    virtual GGeoRect<float> OnZUZDoubleClick(const ZUZHotSpot&, const ZUZCoPointXY&, long) { return {}; }
    virtual GGeoRect<float> OnZUZOtherButtonDown(const ZUZHotSpot&, const ZUZCoPointXY&, long) { return {}; }
    virtual GGeoRect<float> OnZUZLongClick(const ZUZHotSpot&, const ZUZCoPointXY&, long) { return {}; }
    virtual GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot&, const ZUZCoPointXY&) { return {}; }
    virtual GGeoRect<float> OnZUZAction(const ZUZHotSpot&, const ZUZCoPointXY&, bool, bool) { return {}; }
    virtual GGeoRect<float> OnZUZEndAction(const ZUZHotSpot&, const ZUZCoPointXY&, bool) { return {}; }
    virtual GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot&, const ZUZCoPointXY&, const GModifier&) {
        return {};
    }
    virtual GGeoRect<float> OnZUZKey(const ZUZHotSpot&, const GModifier&) { return {}; }
    virtual GGeoRect<float> OnZUZStepKey(long /*key*/, const GModifier&) { return {}; }
    virtual GGeoRect<float> OnValueHandlerChanged(bool, long /*handlerId*/, long /*valueId*/) { return {}; }
    virtual bool OnZUZUpdateCursor(const ZUZHotSpot&, const GModifier&, bool) { return false; }
    virtual bool OnZUZChildTouch(const GRP<ZUZObject>&) { return false; }
    virtual bool OnZUZChildBeginAction(const GRP<ZUZObject>&) { return false; }
    virtual bool OnZUZChildAction(const GRP<ZUZObject>&) { return false; }
    virtual bool OnZUZChildEndAction(const GRP<ZUZObject>&) { return false; }
    // A tool that lists this object was pressed, dragged or released; true
    // when the object changed.
    virtual bool OnZUZToolActionBegin(const GRP<ZUZTool>&, const ZUZTool::Pair&) { return false; }
    virtual bool OnZUZToolAction(const GRP<ZUZTool>&, const ZUZTool::Pair&) { return false; }
    virtual bool OnZUZToolActionEnd(const GRP<ZUZTool>&, const ZUZTool::Pair&) { return false; }
    // Where the part of a hit shows, in the parent's frame.
    virtual GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot& /*hit*/) { return {}; }

    // Child selection hooks: a press on any part of a child selects it
    // through its parent.
    virtual bool IsSelectionPart(long /*part*/) const { return true; }
    virtual bool IsChildSelectionPart(long /*part*/) const { return false; }
    // A click selects (command toggles, shift selects a range along the
    // range axis); a press on this object's own background starts a rubber
    // band that selects what it covers and scrolls at the view's edge.
    // point in the local frame.
    virtual GGeoRect<float> SelectChild(const ZUZCoPointXY& point, const GRP<ZUZObject>& target);
    virtual GGeoRect<float> UpdateChildSelection(const ZUZCoPointXY& point, const GRP<ZUZObject>& target);
    virtual GGeoRect<float> EndChildSelection();
    // rect in the object's own values, clamped to the system's range.
    virtual GGeoRect<float> SetCoSelectionRect(const ZUZCoRectXY& rect);
    GGeoRect<float> ClearSelectionRect();
    const ZUZCoRectXY& GetSelectionRect() const { return selectionRect_; }
    // The rubber band's frame and fill.
    const GILine& GetSelectionLine() const { return selectionLine_; }
    const GIFill& GetSelectionFill() const { return selectionFill_; }
    // 0 none, 1 by x, 2 by y.
    long GetRangeSelectionAxis() const { return rangeSelectionAxis_; }
    bool SetRangeSelectionAxis(long axis);
    // (low, high) of the selected visible children's positions on the axis,
    // stretched to the target's when asked.
    ZUZCoPointXY GetSelectionRange(const GRP<ZUZObject>& target, bool includeTarget, bool byX) const;
    GGeoRect<float> SelectRange(double low, double high, bool byX);
    // This object and its whole subtree deselected; the area in the local
    // frame.
    GGeoRect<float> DeselectChildren();
    bool HasSelectableChild() const;
    // The state a rubber band falls back on, and whether the object lies
    // under a band; shapes answer for themselves.
    virtual bool GetSelectionMark() const { return false; }
    virtual bool SetSelectionMark(bool) { return false; }
    virtual bool IntersectsRect(const ZUZCoRectXY&) const { return false; }
    virtual bool OnZUZBeginSelectChild() { return false; }
    virtual bool OnZUZEndSelectChild() { return false; }
    virtual bool OnZUZChildSelectionChanged() { return false; }
    virtual bool OnZUZEndChildSelection() { return false; }

    // Tree-wide walks and their per-object hooks.
    virtual GGeoRect<float> Synchronize();
    virtual GGeoRect<float> ShowTree(bool shown);
    virtual GGeoRect<float> OnZUZShow(bool /*shown*/) { return {}; }
    virtual bool OnZUZChildMoved(const GRP<ZUZObject>& /*child*/) { return false; }
    virtual bool OnZUZChildSynchronized(const GRP<ZUZObject>& /*child*/) { return false; }
    virtual bool OnZUZChildShown(const GRP<ZUZObject>& /*child*/) { return false; }

    // Drawing, rect in the local pixel frame: the object's own layers, its
    // tools below and above the children, and the children in their frame.
    // Subclasses draw through the layer hooks, never by replacing Draw.
    virtual bool Draw(GPort& port, const GGeoRect<float>& rect);
    virtual bool DrawBack(GPort&, const GGeoRect<float>&) { return false; }
    virtual bool DrawBody(GPort&, const GGeoRect<float>&) { return false; }
    virtual bool DrawOverChildren(GPort&, const GGeoRect<float>&) { return false; }
    virtual bool DrawFront(GPort&, const GGeoRect<float>&) { return false; }
    // The overview: the whole value range at the home zoom, rendered when
    // the overview timer fires and handed to the overview tool.
    virtual bool DrawOverviewBack(GPort&, const GGeoRect<float>&) { return false; }
    virtual bool DrawOverviewChildren(GPort& port, const GGeoRect<float>& rect);
    virtual bool DrawOverviewFront(GPort&, const GGeoRect<float>&) { return false; }

    // While a drag image is kept the object shows only that picture at its
    // current value rectangle, so a dragged subtree is not redrawn layer by
    // layer at every step.
    bool PrepareDragImage();
    bool ReleaseDragImage();
    bool HasDragImage() const { return static_cast<bool>(dragImage_); }
    bool IsDragImageEnabled() const { return dragImageEnabled_; }
    bool SetDragImageEnabled(bool enabled);

    bool StartTimer() {
        Start();
        return true;
    }
    bool OnTimerOverview() override;

private:
    std::map<Key, GRP<ZUZObject>>::const_iterator FindChildEntry(long id) const;
    bool SetParent(ZUZObject* parent);
    void SetTreeControl(ZUZGraphHost* control);
    void Detach(ZUZObject& child);
    // Out of the map and detached, staying on the tools' lists: for a
    // child that is only being re-keyed.
    bool TakeChildById(long id);
    // The tools of this object's whole tree stop telling the objects of
    // the subtrees that leave it.
    void ForgetInTreeTools(const std::set<const ZUZObject*>& leaving) const;
    void CollectSubtree(std::set<const ZUZObject*>& objects) const;
    void ForgetInTools(const std::set<const ZUZObject*>& leaving) const;
    void MarkNoChildNewest();
    void ForgetValuesOf(const ZUZValueHandler& handler);
    // The pixel origin of this object's frame in its parent's.
    bool GetPxOrigin(ZUZPxPoint& origin) const;
    std::vector<GRP<ZUZTool>> ToolsFrontToBack(bool top) const;
    // The visible tools of one layer (top or not) in key order.
    bool DrawTools(GPort& port, const GGeoRect<float>& rect, bool top);
    bool DrawChildren(GPort& port, const GGeoRect<float>& rect);
    bool DrawDragImage(GPort& port);
    // The rubber band of a child selection under way, over the children.
    void DrawSelectionRect(GPort& port);
    // A child's area clipped to this object's pixel size (always, or only
    // when it has one) and moved into this object's local frame.
    GGeoRect<float> FromChild(const GGeoRect<float>& area, bool clipAlways) const;
    bool ToolPoint(const ZUZCoPointXY& point, ZUZPxPoint& px) const;
    GGeoRect<float> TouchTarget(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode);
    bool HitTool(const GRP<ZUZTool>& tool, const ZUZPxPoint& px, ZUZHotSpot& hit);

    std::map<long, GRP<ZUZCoordSystem>> coordSystems_;
    std::map<long, GRP<ZUZValueHandler>> valueHandlers_;
    std::map<Key, GRP<ZUZObject>> children_;
    std::string name_;
    long id_ = 0;
    ZUZObject* parent_ = nullptr;
    ZUZGraphHost* control_ = nullptr;
    long activeCoordSystemId_ = 0;
    GRP<ZUZObject> activeChild_;
    GRP<ZUZObject> previousActiveChild_;
    std::map<Key, GRP<ZUZTool>> tools_;
    long defaultToolId_ = -1;
    long overviewToolId_ = -1;
    long link_ = -1;
    GRP<ZUZTool> activeTool_;
    GRP<ZUZTool> previousActiveTool_;
    ZUZCoPointXY coPosition_;
    ZUZCoRectXY coRect_;
    GGeoRect<float> pxRect_;
    float pxTolerance_ = 2.0f;
    ZUZCoPointXY lastHitPoint_;
    long actionMode_ = 0;
    long rangeSelectionAxis_ = 0;
    ZUZCoRectXY selectionRect_;
    GILine selectionLine_;
    GIFill selectionFill_;
    unsigned long drawFlags_ = kDrawSelf | kDrawChildren | kDrawTools;
    bool dragImageEnabled_ = true;
    GRP<GImage> dragImage_;
};
