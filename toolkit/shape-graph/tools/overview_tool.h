#pragma once
// A navigator strip: a thumbnail of the graph's whole content and a
// selection rectangle that stands for the part the graph's coordinate
// system shows. Dragging the selection scrolls, dragging its edges zooms,
// and a part may zoom by the drag's length instead, each with its own
// cursor. The tool reads and writes zoom and scroll through the values the
// coordinate system is bound to: 1 is set to 0 when a drag starts, 2 and 3
// zoom x and y, 4 and 5 scroll x and y.

#include <map>
#include <utility>

#include "toolkit/shape-graph/core/points.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/shape-graph/tools/mouse_shape_handler.h"

class ZUZToOverview : public ZUZTool, public ZUZMouseShapePairHandler {
public:
    // Hit parts.
    static constexpr long kPartStrip = 0x10000001;
    static constexpr long kPartBody = 0x10000010;
    static constexpr long kPartLeft = 0x10000100;
    static constexpr long kPartTop = 0x10000200;
    static constexpr long kPartRight = 0x10000400;
    static constexpr long kPartBottom = 0x10000800;
    static constexpr long kPartTopLeft = 0x10000300;
    static constexpr long kPartTopRight = 0x10000600;
    static constexpr long kPartBottomLeft = 0x10000900;
    static constexpr long kPartBottomRight = 0x10000c00;

    // What a movement along one axis does.
    static constexpr unsigned long kMoveNothing = 0;
    static constexpr unsigned long kMoveLeftEdge = 0x1;
    static constexpr unsigned long kMoveRightEdge = 0x10;
    static constexpr unsigned long kZoomX = 0x11;
    static constexpr unsigned long kScrollX = 0x110000;
    static constexpr unsigned long kMoveTopEdge = 0x100;
    static constexpr unsigned long kMoveBottomEdge = 0x1000;
    static constexpr unsigned long kZoomY = 0x1100;
    static constexpr unsigned long kScrollY = 0x11000000;

    // Zoom steps by this fraction per pixel of movement.
    static constexpr double kZoomPerPixel = 0.02;
    // Movement an axis needs, while the other is locked, to unlock.
    static constexpr float kUnlockDistance = 3;

    struct TGeometry {
        GGeoRect<float> area;
        GGeoRect<float> selection;
        float cornerSize = 0;
    };

    struct TBehavior {
        unsigned long onMoveX = 0;
        unsigned long onMoveY = 0;
        float unlockX = 0;
        float unlockY = 0;
    };

    ZUZToOverview(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& start, const GRP<ZUZValue>& zoomX,
                  const GRP<ZUZValue>& zoomY, const GRP<ZUZValue>& scrollX, const GRP<ZUZValue>& scrollY);
    static GRP<ZUZToOverview> Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& start,
                                     const GRP<ZUZValue>& zoomX, const GRP<ZUZValue>& zoomY,
                                     const GRP<ZUZValue>& scrollX, const GRP<ZUZValue>& scrollY);

    bool SetBehavior(long part, unsigned long onMoveX, unsigned long onMoveY, float unlockX, float unlockY);
    TBehavior GetBehavior(long part) const;
    // The strip, in the tool's own pixels; the selection follows it.
    bool SetPxRectArea(const GGeoRect<float>& area);
    bool SetCornerSize(float size);
    // Clamped into the area.
    bool SetPxRectSelection(const GGeoRect<float>& selection);
    const TGeometry& GetGeometry() const { return geometry_; }
    ZUZCoPointXY GetZoom() const;
    bool SetZoom(const ZUZCoPointXY& zoom);
    bool SetAxisEnabled(bool x, bool y);
    bool IsAxisEnabledX() const { return axisEnabledX_; }
    bool IsAxisEnabledY() const { return axisEnabledY_; }
    // Values follow the selection; false when nothing changed.
    bool ApplySelection(GGeoRect<float> s, unsigned long code);
    // The selection follows the coordinate system.
    bool UpdateSelection();
    const GRP<GImage>& GetImage() const { return image_; }

    GGeoRect<float> GetPxRect() const override;
    bool SetImage(const GRP<GImage>& image) override;
    Pair HitTest(const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZTouch(const Pair& hit, const ZUZPxPoint& p, long mode) override;
    GGeoRect<float> OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside) override;
    GGeoRect<float> OnZUZOptionClick(const Pair& hit, const ZUZPxPoint& p, const GModifier& modifiers) override;
    GGeoRect<float> OnValueChanged(bool force, long valueId) override;
    bool SetMouseShape(const Pair& hit, const GModifier& modifiers, bool buttonDown) override;
    bool Draw(GPort& port, const GGeoRect<float>& rect) override;

private:
    bool IsAvailable(long part) const;
    Pair Available(long part) const;
    GGeoRect<float> Clamped(GGeoRect<float> r) const;
    GGeoRect<float> Moved(const GGeoRect<float>& r) const;
    // One axis' step of a drag on the selection s; true when a value
    // changed.
    bool Step(unsigned long code, float delta, GGeoRect<float>& s);
    // Unlocks the axes the offset from the press has moved far enough.
    void Unlock(const TBehavior& b, const ZUZPxPoint& offset);

    TGeometry geometry_;
    std::map<long, TBehavior> behaviors_;
    bool axisEnabledX_ = false;
    bool axisEnabledY_ = false;
    ZUZCoPointXY pressZoom_{1.0, 1.0};
    GGeoRect<float> pressSelection_;
    GRP<GImage> image_;
};
