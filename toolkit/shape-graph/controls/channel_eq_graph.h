#pragma once
// The eight-band channel EQ graph. On top of the multi-band control it
// shows the plug-in's analyzer curve (child 1) with level labels of its
// own, and keeps two side strips beside the grid in which vertical drags
// change the display range (left, and right while the analyzer is off) or
// the analyzer's top level (right while it is on).
//
// Children: 0 the summed curve, 1 the analyzer curve, 2 to 9 the band
// curves, 10 to 17 the band handles; the grid tool is kind 5, id 0, and its
// grid rectangle bounds the strips.

#include <map>
#include <memory>
#include <string>

#include "toolkit/shape-graph/controls/graph_vivu_ru.h"
#include "toolkit/shape-graph/controls/multi_band_eq.h"
#include "toolkit/shape-graph/tools/grid_tool.h"

class ZUZGraphChannelEQ : public ZUZCtMultiBandEQ, public GraphVivuRU {
public:
    static constexpr long kPartLeftStrip = 257;
    static constexpr long kPartRightStrip = 258;
    static constexpr long kValueDisplayRange = 5;
    static constexpr long kValueAnalyzerTop = 6;
    static constexpr long kValueAnalyzer = 7;
    static constexpr long kAnalyzerLine = -3;
    static constexpr long kStyleStrip = 1;

    ZUZGraphChannelEQ(GView* parent, long id, const Rect& frame, const std::string& name);
    ~ZUZGraphChannelEQ() override;

    bool IsAnalyzerOn() const;
    // The analyzer curve shown or hidden, and the grid's right-hand level
    // labels the other way round.
    bool ShowAnalyzer(bool on);
    ZUZToGrid* GetGrid() const;

    // The analyzer's level labels; a label under an index is replaced.
    ZUZToGrid::TLabel* CreateLabel(long index, const std::string& text);
    ZUZToGrid::TLabel* FindLabel(long index) const;
    bool RemoveLabel(long index);
    bool RemoveAllLabels();

    GRP<ZUZShCustomLine_XY> GetBandLine(long id) const override;
    GRP<ZUZShPoint_XY> GetBandPoint(long band) const override;

    // GraphVivuRU.
    bool SetBandPoints(long id, long count, const float* xs, const float* ys) override {
        return ZUZCtMultiBandEQ::SetBandPoints(id, count, xs, ys);
    }
    long GetActionBandID() const override { return ZUZCtMultiBandEQ::GetActionBandID(); }
    GRP<GImage> GetFrameImage(int32_t format) override { return RenderToImage(format); }
    bool ShowSumBandOnly(bool only) override;

    // Toolkit and graph hooks.
    GHotSpot HitTestHotSpot(const Point& local) override;
    void Draw(GPort* port) override;
    bool DrawOverChildren(GPort& port, const GGeoRect<float>& area) override;

protected:
    long GetLastBandIndex() const override { return 7; }
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    static bool IsStrip(long part) { return part == kPartLeftStrip || part == kPartRightStrip; }

    std::map<long, std::unique_ptr<ZUZToGrid::TLabel>> labels_;
    long dragStartValue_ = 0;
};
