#pragma once
// The base of every shape a graph layer holds: id, name, kind word, owning
// layer, capability and interaction-state flags, grab offset, tolerances and
// move mask, plus the hover, press, drag, release and draw interface that
// the layer drives. Shapes live in the layer's normalised plane; pixels
// appear only for drawing and tolerances.
//
// Hit codes: 0 miss, 3 area, 5 outline or point; above 2 counts as a hit.
// Setters compare first and answer true only when something changed.

#include <cstdint>
#include <string>

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/graph-layer/core/graph_attribute.h"
#include "toolkit/graph-layer/core/xy_normer.h"
#include "toolkit/views/controls/control.h"

class GAGLayer;
class GAGLayerView;
class GPath;
class GPort;

class GAGValueShape;
class GAGShape : public GAGAttribute, public GRefCounted {
public:
    using NmPoint = GGeoPoint<double>;
    using HotSpot = GControl::GHotSpot;

    enum HitCode : long { kMiss = 0, kHitArea = 3, kHitOutline = 5 };
    enum Flag : unsigned long {
        kVisible = 0x1,
        kEnabled = 0x2,
        kEditable = 0x4,
        kEditModeA = 0x8,
        kEditModeB = 0x10,
        kSelectable = 0x40,
        kDefaultFlags = 0x4F,
    };
    enum State : unsigned long { kHovered = 0x1, kOnArea = 0x2, kOnOutline = 0x4, kPressed = 0x10, kSelected = 0x40 };
    // Families of the kind word; code tests a kind by requiring every bit.
    enum Kind : unsigned long { kActiveFamily = 0x01000000, kValueFamily = 0x10000000, kValuePointKind = 0x10000100 };

    // Style from the layer's template (or the fixed layerless palette); the
    // creator adds the shape to the layer.
    GAGShape(GAGLayer* layer, long id, unsigned long kind);
    GAGShape();
    ~GAGShape() override = default;
    GAGShape(const GAGShape&) = delete;
    GAGShape& operator=(const GAGShape&) = delete;

    long GetId() const { return id_; }
    bool SetId(long id);
    unsigned long GetKind() const { return kind_; }
    bool SetKind(long kind);
    bool IsKind(unsigned long mask) const { return (kind_ & mask) == mask; }
    const std::string& GetName() const { return name_; }
    bool SetName(const char* name);
    bool SetLayer(GAGLayer* layer);
    GAGLayerView* GetView() const;
    GGeoRect<float> GetLayerPxRect() const;
    NmPoint GetLayerOffset() const;
    const NmPoint& GetGrabOffset() const { return grabOffset_; }
    bool SetGrabOffset(double x, double y);
    double GetHoverTolerance() const { return hoverTolerance_; }
    double GetPressTolerance() const { return pressTolerance_; }
    bool SetPressTolerance(double t) {
        if (t == pressTolerance_) return false;
        pressTolerance_ = t;
        return true;
    }
    unsigned long GetFlags() const { return flags_; }
    unsigned long GetState() const { return state_; }

    // Move mask: bits 0-1 the horizontal directions, 2-3 the vertical ones.
    uint8_t GetMoveMask() const { return moveMask_; }
    bool SetMoveMask(uint8_t mask);
    bool CanMoveX() const { return (moveMask_ & 3) == 3; }
    bool CanMoveY() const { return (moveMask_ & 0x0C) == 0x0C; }
    bool SetMoveX(bool on) { return SetMoveMask(on ? moveMask_ | 3 : moveMask_ & ~3); }
    bool SetMoveY(bool on) { return SetMoveMask(on ? moveMask_ | 0x0C : moveMask_ & ~0x0C); }

    virtual GAGLayer* GetLayer() const { return layer_; }
    virtual double GetDistance(NmPoint point) = 0;
    virtual bool IsVisible() const;
    virtual bool IsEnabled() const;
    bool IsAvailable() const { return IsVisible() && IsEnabled(); }
    bool IsEditable() const { return (flags_ & 7) == 7; }
    bool IsEditableA() const { return (flags_ & 0x0F) == 0x0F; }
    bool IsEditableB() const { return (flags_ & 0x17) == 0x17; }
    bool IsEditableAny() const { return IsEditableA() || IsEditableB(); }
    bool IsSelectable() const;
    bool IsHovered() const { return (state_ & kHovered) != 0; }
    bool IsHoveredPart() const { return IsHoveredArea() || IsHoveredOutline(); }
    bool IsHoveredArea() const { return InteractiveState(kHovered | kOnArea); }
    bool IsHoveredOutline() const { return InteractiveState(kHovered | kOnOutline); }
    bool IsPressed() const { return IsPressedArea() || IsPressedOutline(); }
    bool IsPressedArea() const { return InteractiveState(kPressed | kHovered | kOnArea); }
    bool IsPressedOutline() const { return InteractiveState(kPressed | kHovered | kOnOutline); }
    bool IsSelected() const { return IsAttached() && (state_ & kSelected) != 0; }
    virtual bool IsAttached() const;

    bool SetVisible(bool on);
    virtual bool SetEnabled(bool on);
    bool SetVisibleEnabled(bool on);
    bool SetEditable(bool on);
    bool SetEditableA(bool on);
    bool SetEditableB(bool on);
    bool SetSelectable(bool on);
    bool SetHovered(bool on);
    bool SetHoveredArea(bool on);
    bool SetHoveredOutline(bool on);
    bool SetPressedArea(bool on);
    bool SetPressedOutline(bool on);
    virtual bool SetSelected(bool on);

    // tolerance in pixels; ignoreState lets a shape answer while not available.
    virtual long HitTest(NmPoint point, float tolerance, bool ignoreState) = 0;
    virtual HotSpot TakeMouse(NmPoint point) = 0;
    virtual bool MouseDown(const HotSpot& hotSpot, NmPoint point);
    virtual bool MouseDrag(const HotSpot&, NmPoint) { return false; }
    virtual bool MouseUp(const HotSpot& hotSpot, bool inside);
    virtual bool OptionClick(NmPoint, const GModifier&) { return false; }
    virtual void Draw(GPort& port) = 0;

    // Bound parameters: only value shapes have any (they override these).
    virtual GAGValueShape* AsValueShape() { return nullptr; }
    virtual bool UpdateFromAllParameters() { return false; }
    virtual bool HasParameter(long) const { return false; }
    virtual bool UpdateFromParameter(long) { return false; }
    // The layer's range moved: value points follow it.
    virtual bool SetMinXY(NmPoint) { return false; }
    virtual bool SetMaxXY(NmPoint) { return false; }

    // The colour and width to draw with in the shape's current state.
    GRGB GetDrawLineColor() const;
    GRGB GetDrawFillColor() const;
    float GetDrawLineWidth() const;

protected:
    // Draws the path through the view (straight into the port without one).
    void DrawPath(GPort& port, GPath& path);
    // A path styled with the state's line colour and width and fill colour.
    void StylePath(GPath& path) const;

private:
    bool InteractiveState(unsigned long bits) const;
    bool ViewActive() const;
    bool ChangeFlags(bool agrees, unsigned long clear, unsigned long set);
    bool ChangeState(bool agrees, unsigned long clear, unsigned long set);
    void TakeStyleFromLayer();

    long id_ = -1;
    std::string name_;
    unsigned long kind_ = 0xFFFFFFFFul;
    GAGLayer* layer_ = nullptr;
    unsigned long flags_ = kDefaultFlags;
    unsigned long state_ = 0;
    NmPoint grabOffset_{0, 0};
    double hoverTolerance_ = 10.0;
    double pressTolerance_ = 5.0;
    uint8_t moveMask_ = 15;
};
