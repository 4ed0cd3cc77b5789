#pragma once
// The multiband graph: a row of up to four bands whose levels (their top
// edges, values 0 to 3) and crossovers (the right edges of the first three
// bands, values 4 to 6) the user drags. Each band shows its response as a
// curve through three shape points, sampled into anti-aliased horizontal
// lines; the band last dragged is framed in white and the values of the
// bands, or of the crossovers while one is dragged, are written below the
// graph. Image 0 of the image table is the overlay, image 1 the background.
//
// Only values 0 to 2 exist after construction; the editor adds the others
// it needs (SetValueRange) before it lays the bands out.

#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGraphMB : public GControl, public GImageArrayMixin {
public:
    static constexpr long kMaxBands = 4;
    // A band's level spans this many pixels below the graph's top edge,
    // whatever the graph's height.
    static constexpr float kLevelSpan = 150.0f;

    struct GBand {
        Rect rect;  // relative to the graph rectangle's top-left corner
        long id = 0;
        Point shape[3];  // the curve's inner points, each coordinate in 0..1
    };

    GFXGraphMB(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphMB() override = default;

    void SetGraphRect(const Rect& r);
    const Rect& GetGraphRect() const { return graphRect_; }
    // Lays out count bands from the current values; a count outside 0 to 4
    // is held to that range.
    void SetBandCount(long count);
    long GetBandCount() const { return bandCount_; }
    // Each coordinate is held to 0..1; a band outside the four is ignored.
    void SetBandShape(long band, float x1, float x2, float x3, float y1, float y2, float y3);
    // The first band whose id is id; 0 when none is.
    long FindBand(long id) const;
    const GBand& GetBand(long band) const { return bands_[band < 0 || band >= kMaxBands ? 0 : band]; }
    long GetActiveBand() const { return activeBand_; }

    bool UseDirectDragDraw() const override { return true; }
    bool IsEditing() const override { return true; }
    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;

protected:
    void HandleOpened() override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    bool HitsCrossover(long band, const Point& local) const;
    void ReadPressCrossovers();
    void TrackLevel(long id);
    void TrackCrossover(long id);
    bool SetFromMouse(long value, long id);
    // Sets a neighbouring crossover to value when it lies on the far side
    // of the press value, else back to the press value.
    void PushCrossover(long id, long value, bool pushUp);
    void RedrawActiveBandIfMoved();

    // Drawing (fx_graph_mb_draw.cpp).
    void DrawBands(const GRP<GPort>& port) const;
    void DrawBandCurve(GPort& port, const GBand& band, const GRGB& colour) const;
    void DrawBandFrame(GPort& port, const GBand& band, const GRGB& colour, bool active) const;
    bool DrawLabels(GPort& port) const;

    GRP<GImage> cache_;
    Rect graphRect_;
    long bandCount_ = 0;
    long activeBand_ = 0;
    long drawnActiveBand_ = -1;
    GBand bands_[kMaxBands];
    long pressCrossovers_[3] = {-1, -1, -1};
};
