#pragma once
// The graph control of an equaliser with several bands. Each band is a
// curve (dragged for frequency and gain) and a handle (dragged for Q), both
// children of the control's root; the child with id 0 is the summed curve.
// The plug-in computes every curve and pushes it in. The control decides
// which switched-on band is nearest the mouse (the action band, control
// value 2 holds it plus one), emphasises it and dims the others, and shows
// or hides bands as their on values and the master switch (value 1) change.

#include <map>
#include <string>

#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/shapes/point_xy.h"

class ZUZCtMultiBandEQ : public ZUZControl {
public:
    static constexpr long kValueMasterSwitch = 1;
    static constexpr long kValueActionBand = 2;
    static constexpr long kSumLine = -2;
    // Emphasis modes: nothing shown, hovering, dragging.
    static constexpr long kFadeNone = 0;
    static constexpr long kFadeHover = 1;
    static constexpr long kFadeDrag = 2;
    // Style 1 of a band shape is drawn; style 0 holds its reference look.
    static constexpr long kStyleReference = 0;
    static constexpr long kStyleDrawn = 1;

    struct TBand {
        long onValueId = 0;
        GRP<ZUZShCustomLine_XYFGQ> line;
        GRP<ZUZShPoint_XY> point;
        // Pixels between the handle and the mouse at the last hover test.
        float distance = 0;

        GGeoRect<float> FadeLine(float level);
        GGeoRect<float> FadePoint(float level);
    };

    ZUZCtMultiBandEQ(GView* parent, long id, const Rect& frame, const std::string& name);
    ~ZUZCtMultiBandEQ() override;

    // True when the index was new; an earlier record under it is replaced.
    bool AddBand(long band, const GRP<ZUZShCustomLine_XYFGQ>& line, const GRP<ZUZShPoint_XY>& point,
                 long onValueId);
    bool RemoveBand(long band);
    bool RemoveAllBands();
    TBand* FindBand(long band);
    size_t CountBands() const { return bands_.size(); }

    // The band's curve (-2 the summed curve); null for anything else.
    virtual GRP<ZUZShCustomLine_XY> GetBandLine(long band) const;
    virtual GRP<ZUZShPoint_XY> GetBandPoint(long band) const;
    // Value 2 less one: -1 with no band under the mouse.
    virtual long GetActionBandID() const;
    // Replaces a curve's points (value space of the curve's system); false
    // without a curve or for no points, and then nothing changes.
    virtual bool SetBandPoints(long band, long count, const double* xs, const double* ys);
    bool SetBandPoints(long band, long count, const float* xs, const float* ys);

    GGeoRect<float> FadeBands(long mode);
    bool IsBandOn(const TBand& band) const;

    // Toolkit and graph hooks.
    GHotSpot HitTestHotSpot(const Point& local) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    // 0.3 with shift alone, else 1.
    float GetMouseScale(long id, long mode) override;

protected:
    // The largest band index the accessors answer for.
    virtual long GetLastBandIndex() const { return 3; }
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    // Steps of the hover test before the tree's own: picks the nearest
    // switched-on band, writes value 2, leaves only that band enabled and
    // answers a handle to re-enable after the tree's test (or null).
    GRP<ZUZShPoint_XY> ChooseActionBand(const Point& local);
    void Invalidate(const GGeoRect<float>& area);
    void ShowBands(long id);
    bool IsOn(long valueId) const;

    std::map<long, TBand> bands_;
};
