#pragma once
// One sheet of a layered graph view: ordered shapes over a normalised value
// plane, mapped into a pixel rectangle with an offset and a zoom. The layer
// owns its shapes (removing one deletes it, and so does the layer's end);
// index 0 is hit first and drawn last, on top. It hands the view's events
// on to its shapes and keeps their hover and press marks.

#include <set>
#include <string>
#include <vector>

#include "toolkit/graph-layer/core/graph_attribute.h"
#include "toolkit/graph-layer/core/graph_shape.h"
#include "toolkit/graph-layer/core/xy_normer.h"

class GAGLayerView;
class GPort;

class GAGLayer : public GAGAttribute, public GAGXYNormer {
public:
    using HotSpot = GControl::GHotSpot;
    using PxPoint = GGeoPoint<float>;

    enum Flag : unsigned long { kVisible = 0x1, kEnabled = 0x2, kActive = 0x10 };
    enum FrameStyle : long { kNoFrame = 0, kPlainFrame = 1, kRaisedFrame = 2, kSunkenFrame = 3 };

    GAGLayer(GAGLayerView* view, long id, const PxRect& hitRect, const PxRect& pxRect, NmPoint nmOffset);
    GAGLayer();
    // Deletes every shape the layer still holds.
    ~GAGLayer() override;
    GAGLayer(const GAGLayer&) = delete;
    GAGLayer& operator=(const GAGLayer&) = delete;

    PxRect GetPxRect() const override { return pxRect_; }
    NmPoint GetNmOffset() const override { return nmOffset_; }
    NmPoint GetNmZoom() const override { return nmZoom_; }

    long GetId() const { return id_; }
    void SetId(long id) { id_ = id; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    GAGLayerView* GetView() const { return view_; }
    void SetView(GAGLayerView* view) { view_ = view; }

    // ---- Shapes (the layer takes ownership; null is ignored) ----
    virtual GAGShape* AddShape(GAGShape* shape);
    // First shape with that id, null when none.
    GAGShape* GetShape(long id) const;
    GAGShape* GetShapeAt(long index) const;
    GAGShape* GetShapeByName(const std::string& name) const;
    long GetShapeCount() const { return long(shapes_.size()); }
    long IndexOfShape(const GAGShape* shape) const;
    // Delete and erase; each answers the count left.
    long RemoveShapeAt(long index);
    long RemoveShape(long id);
    void DeleteAllShapes();
    const std::vector<GAGShape*>& GetShapes() const { return shapes_; }
    // The value shapes bound to the parameter, added to `found`; true when
    // any was added.
    bool FindValueShapes(long parameterId, std::set<GAGValueShape*>& found) const;
    std::set<GAGValueShape*> GetValueShapes(long parameterId) const;
    // The index of the first shape (in hit order) hit at a normalised
    // point within a tolerance in normalised units, or at a pixel point
    // within pixels; -1 when none.
    long FindShapeAt(NmPoint point, double tolerance) const;
    long FindShapeAtPx(PxPoint point, float tolerance) const;

    // ---- Switches and properties ----
    unsigned long GetFlags() const { return flags_; }
    bool SetVisibleFlag(bool on) { return SetFlag(kVisible, on); }
    bool SetEnabledFlag(bool on) { return SetFlag(kEnabled, on); }
    bool SetActive(bool on) { return SetFlag(kActive, on); }
    bool IsActive() const { return (flags_ & kActive) != 0; }
    uint8_t GetSelectionMode() const { return selectionMode_; }
    bool SetSelectionMode(uint8_t mode);
    long GetCachingMode() const { return cachingMode_; }
    bool SetCachingMode(long mode);
    bool IsCached() const { return cached_ != 0; }
    void SetCached(bool cached) { cached_ = cached ? 1 : 0; }
    uint8_t GetDrawPass() const { return drawPass_; }
    bool SetDrawPass(uint8_t pass);
    long GetFrameStyle() const { return frameStyle_; }
    bool SetFrameStyle(long style);
    const PxRect& GetHitRect() const { return hitRect_; }
    bool SetHitRect(const PxRect& r);
    bool SetPxRect(const PxRect& r);
    bool SetNmOffset(NmPoint offset);
    // Each axis below its minimum becomes the minimum, else is held to the maximum.
    bool SetNmZoom(NmPoint zoom);
    void SetMinZoom(NmPoint zoom) { minZoom_ = zoom; }
    void SetMaxZoom(NmPoint zoom) { maxZoom_ = zoom; }
    NmPoint GetMinZoom() const { return minZoom_; }
    NmPoint GetMaxZoom() const { return maxZoom_; }
    bool SetFlipXY(bool flipX, bool flipY);
    // One end of the range; the value points take the new corner. True
    // when a point's span changed.
    bool SetNmMinX(double x) { return SetRangeCorner(nmMin_.x, x, false); }
    bool SetNmMinY(double y) { return SetRangeCorner(nmMin_.y, y, false); }
    bool SetNmMaxX(double x) { return SetRangeCorner(nmMax_.x, x, true); }
    bool SetNmMaxY(double y) { return SetRangeCorner(nmMax_.y, y, true); }

    // ---- Tests ----
    bool IsVisible() const;
    bool IsEnabled() const;
    bool IsInteractive() const { return IsVisible() && IsEnabled(); }
    // Left and top edges inside, right and bottom outside.
    bool ContainsPoint(PxPoint p) const;
    bool IsCacheable() const;

    // ---- Events and drawing, points in view-local pixels ----
    virtual bool RefreshValues();
    virtual bool OnValueChanged(long parameterId);
    virtual bool MouseOver(PxPoint p, long kind);
    virtual HotSpot TakeMouse(PxPoint p);
    virtual bool MouseDown(const HotSpot& hotSpot, PxPoint p);
    virtual bool MouseDrag(const HotSpot& hotSpot, PxPoint p);
    virtual bool MouseUp(const HotSpot& hotSpot, bool inside);
    virtual bool OptionClick(PxPoint p, const GModifier& modifiers);
    // A press that ends without a release (an option-click took it): no
    // shape stays pressed.
    bool ClearPressed();
    virtual void Draw(GPort& port);

protected:
    // The view's tolerances (fixed ones without a view), for layers that
    // walk their shapes in another order.
    float HoverTolerance() const;
    float PressTolerance() const;
    // The hover marks of one shape with the mouse at n: hovered within the
    // hover tolerance, and its area or outline part when no shape met
    // earlier has claimed one (partClaimed is set when this one does).
    bool HoverShape(GAGShape* shape, NmPoint n, bool& partClaimed);
    // All hover marks of one shape off, as when the mouse leaves.
    static bool ClearHover(GAGShape* shape);
    void DrawFrame(GPort& port);

private:
    bool SetFlag(unsigned long bit, bool on);
    bool SetRangeCorner(double& field, double value, bool upper);

    long id_ = -1;
    std::string name_;
    GAGLayerView* view_ = nullptr;
    std::vector<GAGShape*> shapes_;
    unsigned long flags_ = kVisible | kEnabled;
    uint8_t selectionMode_ = 2;
    long cachingMode_ = 3;
    uint8_t cached_ = 0;
    uint8_t drawPass_ = 4;
    PxRect hitRect_;
    PxRect pxRect_;
    NmPoint nmOffset_{0, 0};
    NmPoint nmZoom_{1, 1};
    NmPoint minZoom_{0.1, 0.1};
    NmPoint maxZoom_{10, 10};
    long frameStyle_ = kNoFrame;
};
