#pragma once
// The multiband compressor's band graph: its bands side by side across the
// width, the crossovers between them as vertical edges, each band with a
// level line, a label tile and a meter bar that rises or falls from the
// middle. The user drags a crossover sideways, a level line up and down,
// or presses inside a band and drags it: sideways moves both its
// crossovers, up and down its level. A press inside a band stays undecided
// until it has moved further than the tolerance; the vertical direction is
// looked at first.
//
// Everything the graph shows is one of its values (crossovers and levels
// at their normalised value, x from the left, y from the bottom); the
// editor binds them to parameters. Band meters are fed from the editor's
// refresh and fall back to their rest value on the toolkit's idle pulse.
// Redraws go through the dirty-rectangle queue. Main thread only.
//
// Images: 0 the band labels (tile (0, i) for band i), 1 and 2 the handles
// at the left and right edge of a hovered band, 3 the handle of a hovered
// crossover, 4 the handle of a hovered level line; each is drawn with its
// image offset on the point it marks.

#include <memory>
#include <vector>

#include "toolkit/shape-graph/shapes/invalidation_mixin.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/idler_helper.h"
#include "toolkit/views/drawing/fill_info_mixin.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GFXGraphBrenzara : public GControl, public GInvalidationMixin, public GImageArrayMixin {
public:
    using Rect = GView::Rect;
    using Point = GView::Point;

    // Bits of a hot spot's part.
    enum PartBit : long {
        kCrossover = 1,    // the right edge of the hovered band
        kOtherEdge = 2,    // the other edge of a pressed band area
        kLevel = 4,        // the hovered band's level
        kRightLevel = 8,   // the level of the band right of the hit crossover
        kUndecided = 16,   // a band press whose direction is not yet known
    };
    static constexpr long kPartCount = 9;
    // Dirty rectangles merge into their bounding box.
    static constexpr float kMergeThreshold = 5.0f;

    // What a part of the press moves: a value id (-1 none) and where the
    // press lay from the value's position, in normalised coordinates.
    struct TPart {
        long id = -1;
        Point offset;
    };

    class TBand : public GIdlerHelper, public GLineInfoMixin, public GFillInfoMixin {
    public:
        TBand(GFXGraphBrenzara* owner, long onId, long levelId, long leftId, long rightId, float restValue);
        // The copy's crossovers start from the original's current ones; of
        // the styles only part 0, state 0 is taken: the lookup falls back to
        // it for every other part and state.
        TBand(const TBand& other);
        TBand& operator=(const TBand&) = delete;
        ~TBand() override = default;

        // With animate the value holds, then falls to the rest value.
        // True when the shown value changed.
        bool SetMeterValue(float value, bool animate);
        void SetMeterTiming(long holdMs, long fallMs);

        long onId = -1;
        long levelId = -1;
        long defaultLeftId = -1;
        long defaultRightId = -1;
        long leftId = -1;
        long rightId = -1;
        float GetMeterValue() const { return meterValue_; }
        float GetRestValue() const { return restValue_; }
        long GetDuration() const { return duration_; }
        float GetHoldFraction() const { return holdFraction_; }

    protected:
        void OnStep() override;
        bool OnBegin() override;
        void OnEnd() override;

    private:
        GFXGraphBrenzara* owner_;
        float meterValue_ = 0.0f;
        float restValue_ = 0.0f;
        float startValue_ = 0.0f;
        long duration_ = 0;
        float holdFraction_ = 0.0f;
    };

    // One value over [0, 0]; no bands, tolerance 0.
    GFXGraphBrenzara(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphBrenzara() override;

    // ---- Bands ----
    bool AddBand(const TBand& band);
    TBand* GetBand(long index);
    const TBand* GetBand(long index) const;
    long GetBandCount() const { return static_cast<long>(bands_.size()); }
    bool RemoveAllBands();
    // Normalised, or in pixels; empty for an index outside the list.
    Rect GetBandRect(long index, bool pixels) const;
    bool IsBandOn(long index) const;
    // The nearest bands that are on left and right of index, -1 for none.
    void FindActiveNeighbours(long index, long& left, long& right) const;
    // Feeds a band's meter; false for a missing band or an unchanged value.
    bool SetBandValue(long index, float value);
    bool ResetBandLinks();
    // Band to takes band from's edge that faces it; false for the same or
    // a missing band.
    bool LinkBands(long from, long to);

    // ---- Parts and geometry ----
    float GetTolerance() const { return tolerance_; }
    void SetTolerance(float pixels) { tolerance_ = pixels; }
    // Record 0 for an index outside 0 .. 8.
    const TPart& PartInfo(long part) const;
    long GetHoveredBand() const { return hoveredBand_; }
    Point XYPxToCo(const Point& pixel) const;
    Rect GetPartRect(long part) const;
    Rect GetValueRect(long id) const;

    // ---- Control ----
    // Invalidate() marks the whole frame at once; Invalidate(rect) queues
    // the area, as the editor's refresh does after feeding a band.
    using GView::Invalidate;
    using GInvalidationMixin::Invalidate;
    GHotSpot HitTestHotSpot(const Point& point) override;
    void InvalidateValue(long id) override;
    // The queue's way onto the screen.
    void InvalidateRect(const Rect& rect) override { GView::InvalidateRect(rect); }
    virtual void RequestRedraw();
    void Draw(GPort* port) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void UpdateValuePos(bool redraw, bool notify, bool force, long id) override;
    bool HandleMouseMoved(const Point& point, long kind) override;

private:
    float Level(long index) const;
    float Edge(long id, float border) const;
    Point NormalisedTolerance() const;
    GHotSpot HitCrossover(const Point& c, const Point& t);
    GHotSpot HitBand(const Point& c, const Point& t);
    Point TrackedPoint() const;
    void DecideDirection(GHotSpot& hotSpot, const Point& mouse, const Point& c);
    // Sets the values of the press's parts from the point; true when any changed.
    bool ApplyParts(long part, const Point& c, bool force);
    Rect Grown(Rect rect, long band) const;
    float ImageWidth(long id) const;

    // Through the queue, not GView's whole-frame invalidation.
    void Queue(const Rect& rect) { GInvalidationMixin::Invalidate(rect); }
    void DrawBand(GPort& port, long index, long hotSpotState);
    void DrawHandles(GPort& port);
    void DrawAnchored(GPort& port, const Point& at, long id);

    std::vector<std::unique_ptr<TBand>> bands_;
    float tolerance_ = 0.0f;
    TPart parts_[kPartCount];
    long hoveredBand_ = -1;
    Point pressPoint_;
};
