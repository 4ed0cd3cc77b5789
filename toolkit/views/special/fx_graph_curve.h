#pragma once
// The response-curve graphs of the effect editors keep up to eight curves,
// each one pixel y position per x pixel of the graph, that their editor
// computes and hands over; the graph draws them in its own chapter. The
// sub-bass graph adds two pairs of x markers, the spectral gate a table of
// the parameter indexes it shows.

#include <cstdint>
#include <memory>

#include "toolkit/views/controls/control.h"

class GFXGraphCurve : public GControl {
public:
    static constexpr long kSlotCount = 8;

    GFXGraphCurve(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphCurve() override = default;

    void SetGraphRect(const Rect& r);
    const Rect& GetGraphRect() const { return graphRect_; }
    void SetDirectDraw(bool on) { directDraw_ = on; }
    bool IsDirectDraw() const { return directDraw_; }
    // Drawn by itself during drag feedback while direct drawing is on.
    bool UseDirectDragDraw() const override { return directDraw_; }

    // Copies count values into the slot (0 to 7; others are ignored). The
    // same count reuses the slot's array; 0 removes the curve. The setters
    // do not redraw.
    void SetCurve(const long* values, long count, long slot);
    long GetCurveCount(long slot) const;
    // Null for an empty slot or one outside 0 to 7.
    const int32_t* GetCurve(long slot) const;

private:
    struct Curve {
        std::unique_ptr<int32_t[]> values;
        long count = 0;
    };

    Rect graphRect_;
    Curve curves_[kSlotCount];
    bool directDraw_ = true;
};

class GFXGraphSubBass : public GFXGraphCurve {
public:
    using GFXGraphCurve::GFXGraphCurve;

    // Marker index 0 or 1 only: the marker becomes that fraction of the
    // graph's width, in pixels from its left edge.
    void SetMarkerA(float fraction, long index);
    void SetMarkerB(float fraction, long index);
    float GetMarkerA(long index) const { return index == 0 || index == 1 ? markersA_[index] : 0.0f; }
    float GetMarkerB(long index) const { return index == 0 || index == 1 ? markersB_[index] : 0.0f; }

private:
    float markersA_[2] = {0, 0};
    float markersB_[2] = {0, 0};
};

class GFXGraphSpectralGate : public GFXGraphCurve {
public:
    using GFXGraphCurve::GFXGraphCurve;

    // Always drawn by itself during drag feedback, whatever its flag.
    bool UseDirectDragDraw() const override { return true; }

    // Entries 1 to 7 only: the parameter index whose value the graph shows there.
    void SetParamSlot(long index, long paramIndex);
    // -1 for an entry never set or outside 1 to 7.
    long GetParamSlot(long index) const;

private:
    int32_t paramSlots_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
