#pragma once
// The compact channel EQ graph: four equal columns, one per band, and no
// band curves or handles. Hovering a column selects its band (value 13),
// dragging moves the band's frequency with the horizontal and its gain with
// the vertical mouse position over the whole graph, and an option-click
// resets both. Its only shapes are the summed curve (child 0) and the
// analyzer curve (child 1).
//
// Gains map onto the top four fifths of the height: the lowest fifth lies
// below the gain range.

#include <string>

#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/controls/graph_vivu_ru.h"
#include "toolkit/shape-graph/shapes/custom_line.h"

class ZUZGraphChannelEQ_Corbella : public ZUZControl, public GraphVivuRU {
public:
    static constexpr long kBandCount = 4;
    static constexpr long kPartFirstBand = 257;
    static constexpr long kValueActionBand = 13;
    static constexpr long kValueAnalyzer = 14;
    static constexpr long kSumLine = -2;
    static constexpr long kAnalyzerLine = -3;

    ZUZGraphChannelEQ_Corbella(GView* parent, long id, const Rect& frame, const std::string& name);
    ~ZUZGraphChannelEQ_Corbella() override;

    // The object part keeps its reference; the caller takes none.
    virtual ZUZShCustomLine_XY* GetBandLine(long id) const;
    bool IsBandOn(long band) const;
    GGeoPoint<float> PxToT(const ZUZPxPoint& px) const;
    ZUZPxPoint TToPx(const GGeoPoint<float>& t) const;
    GGeoRect<float> GetBandRect(long band) const;
    bool SetBandArea(const GGeoRect<float>& area);
    const GGeoRect<float>& GetBandArea() const { return bandArea_; }

    // GraphVivuRU.
    bool SetBandPoints(long id, long count, const float* xs, const float* ys) override;
    long GetActionBandID() const override { return GetValue(kValueActionBand) - 1; }
    GRP<GImage> GetFrameImage(int32_t format) override { return RenderToImage(format); }
    bool ShowSumBandOnly(bool /*only*/) override { return false; }

    // Toolkit and graph hooks.
    GHotSpot HitTestHotSpot(const Point& local) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
    // 0.2 with shift alone, else 1.
    float GetMouseScale(long id, long mode) override;
    bool DrawBack(GPort& port, const GGeoRect<float>& area) override;
    bool DrawFront(GPort& port, const GGeoRect<float>& area) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    static bool IsBandPart(long part) { return part >= kPartFirstBand && part < kPartFirstBand + kBandCount; }
    bool Hover(const Point& local, long kind);
    void InvalidateArea(const GGeoRect<float>& area);

    GGeoRect<float> bandArea_;
};
