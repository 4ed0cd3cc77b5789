#pragma once
// One tap of a multi-tap delay on its tap graph: a head marker above the
// tap area (a click switches the graph's per-tap switch), a stem through it
// at the tap's time, and a thumb below it by which the time is dragged. The
// line keeps no audio state: time, mute, switch, use and selection are
// values of the graph, reached through value handlers 0 to 4; the two
// subclasses add the sound parameter shown along the stem (handlers 5-7).

#include <string>

#include "toolkit/shape-graph/shapes/shape.h"
#include "toolkit/views/controls/image_array_mixin.h"

class ZUZGraphMultiTapDelay;

class ZUZShLineMultiTapDelay : public ZUZShape, public GImageArrayMixin {
public:
    static constexpr long kPartHead = 0x1000;
    static constexpr long kPartThumb = 0x10000;
    static constexpr long kPartStem = 0x100000;
    static constexpr long kPartLow = 0x1000000;
    static constexpr long kPartHigh = 0x2000000;
    static constexpr long kPartBand = 0x4000000;
    static constexpr long kHandlerX = 0, kHandlerMute = 1, kHandlerSwitch = 2, kHandlerUse = 3, kHandlerSelected = 4;
    static constexpr long kImageHead = 0, kImageThumb = 1, kImageThumbHover = 2;
    static constexpr long kStemStyle = 1, kGraphStemStyle = 3;
    // The theme cursor over a thumb while taps are being copied.
    static constexpr long kCopyCursor = 248;
    // The most negative double: no level value.
    static constexpr double kNoLevel = -1.7976931348623157e308;

    // Pixel offsets of the parts from the anchor, the pixel position of
    // (time, 1.0): the top edge of the graph's tap area at the tap's time.
    struct TGeometry {
        GGeoRect<float> head, stem, thumb;
        uint32_t frameRow = 0;
    };

    ~ZUZShLineMultiTapDelay() override;

    // The graph this line is a child of; null outside a tap graph.
    ZUZGraphMultiTapDelay* GetGraph() const;
    const TGeometry& GetGeometry() const { return geometry_; }
    bool SetGeometry(const TGeometry& geometry);
    long GetGridPositionValueId() const { return gridPositionValueId_; }
    void SetGridPositionValueId(long id) { gridPositionValueId_ = id; }
    bool IsMarked() const { return marked_; }
    void SetMarked(bool marked) { marked_ = marked; }
    bool IsDrawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    void SetGraphDrawing(bool on) { graphDrawing_ = on; }
    bool IsTogglePending() const { return toggleOffPending_; }
    // The value behind a handler's first slot; null when either is missing.
    GRP<ZUZValue> HandlerValue(long handler) const;

    // In use (the Visible bit), drawn, and shown by the framework.
    bool IsVisible() const override;
    bool IsSelected() const override;
    // Sets the Visible bit; tells the graph when anything changed.
    bool SetVisible(bool visible);
    bool SetSelected(bool selected) override;
    bool IsNearPoint(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& rect) const override;
    ZUZCoPointXY GetCoPosition() const override;
    // The time goes through handler 0; the framework's position follows
    // only when the time changed.
    GGeoRect<float> SetCoPosition(const ZUZCoPointXY& position) override;
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    bool UpdateValueRect() override;

    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnValueHandlerChanged(bool force, long handlerId, long valueId) override;
    bool OnZUZUpdateCursor(const ZUZHotSpot& hit, const GModifier& modifiers, bool down) override;
    bool DrawBody(GPort& port, const GGeoRect<float>& rect) override;

    virtual bool CopyValuesFrom(const ZUZShLineMultiTapDelay& other);
    bool HasHeadPart() const { return (GetPartMask() & kPartHead) != 0; }
    bool HasThumbPart() const { return (GetPartMask() & kPartThumb) != 0; }
    bool HasStemPart() const { return (GetPartMask() & kPartStem) != 0; }
    // The line of a part in the present state; a muted tap's level parts
    // are drawn at a third of their opacity.
    GILine GetPartLine(long part) const;
    virtual double GetLowLevel() const { return kNoLevel; }
    virtual double GetHighLevel() const { return kNoLevel; }
    virtual bool HasLowPart() const { return false; }
    virtual bool HasHighPart() const { return false; }
    virtual std::string GetTipText(const ZUZHotSpot& hit) const;

protected:
    // group 2, id the tap index; the five values of handlers 0 to 4.
    ZUZShLineMultiTapDelay(const std::string& name, ZUZObject* parent, long id, const GRP<ZUZValue>& x,
                           const GRP<ZUZValue>& stateM, const GRP<ZUZValue>& stateX, const GRP<ZUZValue>& visible,
                           const GRP<ZUZValue>& selected);
    // The pixel anchor; false without a coordinate system.
    bool Anchor(ZUZPxPoint& anchor) const;
    // The value-axis position of a point, in pixels of the parent system.
    float YToPx(double y) const;
    // A vertical segment of a part's line at the anchor's column.
    bool DrawSegment(GPort& port, const GILine& line, float x, float y1, float y2) const;
    bool IsOptionAlone() const;

private:
    bool DrawHead(GPort& port, const ZUZPxPoint& anchor);
    bool DrawStem(GPort& port, const ZUZPxPoint& anchor);
    bool DrawThumb(GPort& port, const ZUZPxPoint& anchor);
    bool IsDisplayedTap() const;

    TGeometry geometry_;
    bool toggleOffPending_ = false;
    long gridPositionValueId_ = -1;
    bool marked_ = false;
    bool drawn_ = true;
    bool graphDrawing_ = false;
};
