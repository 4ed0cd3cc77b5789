#pragma once
// The draggable point of the graph editors: its x and y are graph values,
// each of which may be bound to a value of the view, and a third on/off
// value follows its selection. A drag either moves the point or, when the
// view routes values through the control, writes the bound values and lets
// the change that comes back move it, so the point always shows a value
// the control can hold. Active shapes that use the point hear its moves.

#include <string>

#include "toolkit/graph-layer/values/graph_value.h"
#include "toolkit/graph-layer/values/value_shape.h"

class GAGValueMapper;
class GPath;

class GAGVsPoint : public GAGValueShape {
public:
    // What the constructor needs beyond layer and id.
    struct Binding {
        long idX = -1, idY = -1, idZ = -1;
        GAGValueMapper* mapperX = nullptr;
        GAGValueMapper* mapperY = nullptr;
        GAGValueMapper* mapperZ = nullptr;
    };

    GAGVsPoint(GAGLayer* layer, long id, const Binding& binding, float radius, double x, double y,
               uint8_t moveMask = 15, uint8_t guideMask = 0);
    GAGVsPoint();
    // Starts inside the layer's range and joins the layer, which owns it.
    static GAGVsPoint* Create(GAGLayer* layer, long id, const Binding& binding, float radius, double x, double y,
                              uint8_t moveMask = 15, uint8_t guideMask = 0);

    NmPoint GetValueXY() const { return {x_.GetValue(), y_.GetValue()}; }
    NmPoint GetRequestedXY() const { return {x_.GetRequestedValue(), y_.GetRequestedValue()}; }
    NmPoint GetMinXY() const { return {x_.GetMin(), y_.GetMin()}; }
    NmPoint GetMaxXY() const { return {x_.GetMax(), y_.GetMax()}; }
    double GetValueZ() const { return z_.GetValue(); }
    const GAGValue& GetValueX() const { return x_; }
    const GAGValue& GetValueY() const { return y_; }
    long GetIdX() const { return x_.GetId(); }
    long GetIdY() const { return y_.GetId(); }
    long GetIdZ() const { return z_.GetId(); }
    GAGValueMapper* GetMapperX() const { return x_.GetMapper(); }
    bool SetMapperX(GAGValueMapper* mapper) { return x_.SetMapper(mapper); }
    float GetRadius() const { return radius_; }
    bool SetRadius(float radius);
    float GetRadiusNm() const;
    GGeoPoint<float> GetPointPx() const;
    bool HasChanges() const { return x_.HasChanges() || y_.HasChanges() || z_.HasChanges(); }
    uint8_t GetGuideMask() const { return guideMask_; }

    // ---- Value tip: 0 never, 1 while pressed, 2 while a part is hovered, 3 always ----
    const std::string& GetLabelX() const { return labelX_; }
    const std::string& GetLabelY() const { return labelY_; }
    bool SetLabelX(const std::string& label);
    bool SetLabelY(const std::string& label);
    long GetTipMode() const { return tipMode_; }
    bool SetTipMode(long mode);
    long GetTipPlacement() const { return tipPlacement_; }
    bool SetTipPlacement(long placement);
    void SetTipInCorner() { tipPlacement_ = 1; }
    bool SetArrows(bool on);
    // A tip line: the label padded to width, ": " and the value's text; "#"
    // for the text alone, a label ending in "/" for the label alone.
    static std::string TipLine(const std::string& label, const std::string& text, size_t width);
    // Both lines of the tip with the bound values' texts.
    void GetTipLines(std::string& x, std::string& y) const;
    bool IsTipDue() const;

    // ---- Moves ----
    // Clamped to the layer's range and the move mask; from a parameter the
    // point moves, else bound coordinates are written to the view.
    virtual bool SetValueXY(const NmPoint& position, bool fromParameter);
    virtual bool MoveByXY(const NmPoint& delta);
    virtual bool SetPointPx(const GGeoPoint<float>& pixel);
    virtual bool MoveByPx(const GGeoPoint<float>& delta);
    bool SetMinXY(NmPoint min) override;
    bool SetMaxXY(NmPoint max) override;
    virtual bool SetIdX(long id) { return x_.SetId(id); }
    virtual bool SetIdY(long id) { return y_.SetId(id); }
    virtual bool SetIdZ(long id) { return z_.SetId(id); }
    virtual bool SetValueZ(double z, bool fromParameter);
    // Writes every changed coordinate, linear over its span, to the view.
    virtual bool SendChangedToControl();

    // ---- Shape ----
    double GetDistance(NmPoint p) override;
    // Also needs the point inside the layer's range.
    bool IsAttached() const override;
    // Shows the point exactly while it is enabled.
    bool SetEnabled(bool on) override;
    // The on/off value follows the selection.
    bool SetSelected(bool on) override;
    bool HasParameter(long id) const override;
    bool UpdateFromAllParameters() override;
    bool UpdateFromParameter(long id) override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDrag(const HotSpot& hotSpot, NmPoint p) override;
    bool MouseUp(const HotSpot& hotSpot, bool inside) override;
    bool OptionClick(NmPoint p, const GModifier& modifiers) override;
    void Draw(GPort& port) override;

protected:
    virtual void DrawHandle(GPort& port);
    virtual void DrawArrows(GPort& port);
    void DrawGuides(GPort& port);
    void DrawValueTip(GPort& port);
    // The handle's and arrows' style: the state's, or the hover colours.
    void StyleHandle(GPath& path) const;
    // A diamond of the point's radius around it, drawn in the path's style;
    // nothing where the style shows neither a fill nor a line.
    void DrawDiamond(GPort& port, GPath& path);
    // The coordinates themselves, for points that move in their own way.
    GAGValue& MutableValueX() { return x_; }
    GAGValue& MutableValueY() { return y_; }

private:
    void InitValues(const Binding& binding, double x, double y);
    // One axis of SetValueXY: true when the coordinate was set directly.
    bool MoveAxis(GAGValue& value, double target, bool allowed, double& delta, bool fromParameter, bool& result);

    float radius_ = 0.0f;
    uint8_t guideMask_ = 0;
    std::string labelX_;
    std::string labelY_;
    long tipMode_ = 1;
    long tipPlacement_ = 0;
    bool arrows_ = true;
    GAGValue x_;
    GAGValue y_;
    GAGValue z_;
};

// A point drawn as a diamond instead of a circle.
class GAGVsPointDiamond : public GAGVsPoint {
public:
    using GAGVsPoint::GAGVsPoint;
    static GAGVsPointDiamond* Create(GAGLayer* layer, long id, const Binding& binding, float radius, double x,
                                     double y, uint8_t moveMask = 15, uint8_t guideMask = 0);

protected:
    void DrawHandle(GPort& port) override;
};
