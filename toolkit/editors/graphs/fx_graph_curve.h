#pragma once
// The response-curve graph of the effect editors: up to eight curves, each
// one y offset in pixels per x pixel of the graph, that the editor computes
// and hands over after every parameter change. Each curve is drawn from its
// origin as a half-transparent fill between the origin's row and the curve,
// then as an opaque line. Behind the curves lies a gradient background
// shared by every graph with the same overlay (image 1), or what lies
// beneath the view; the overlay (image 0: frame, scale, labels) goes on top.
// The graph is composed off screen and put into the port in one step.
//
// The editor keeps the pointer and redraws the view itself: the setters
// never redraw.

#include <cstdint>
#include <memory>

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGraphCurve : public GControl, public GImageArrayMixin {
public:
    static constexpr long kSlotCount = 8;
    static constexpr GRGB kDefaultFrameColour{255, 63, 114, 90};
    static constexpr GRGB kDefaultCurveColour{255, 196, 254, 228};

    // One value over [0, 0]; every curve origin at the centre of the bounds.
    GFXGraphCurve(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphCurve() override = default;

    void SetGraphRect(const Rect& r);
    const Rect& GetGraphRect() const { return graphRect_; }
    // On after construction: the view draws itself during drag feedback and
    // lays its curves over the gradient background. Editors switch it off
    // to show the curves over what lies beneath the view instead.
    void SetDirectDraw(bool on) { directDraw_ = on; }
    bool IsDirectDraw() const { return directDraw_; }
    bool UseDirectDragDraw() const override { return directDraw_; }

    // Copies count values into the slot (0 to 7; others are ignored). The
    // same count reuses the slot's array; 0 removes the curve.
    void SetCurve(const long* values, long count, long slot);
    long GetCurveCount(long slot) const;
    // Null for an empty slot or one outside 0 to 7.
    const int32_t* GetCurve(long slot) const;

    // Slots outside 0 to 7 are ignored and read as the defaults.
    void SetCurveOrigin(long slot, const Point& origin);
    Point GetCurveOrigin(long slot) const;
    void SetCurveColour(long slot, const GRGB& colour);
    GRGB GetCurveColour(long slot) const;
    // The colour of the band box the sub-bass graph draws for the curve.
    void SetFrameColour(long slot, const GRGB& colour);
    GRGB GetFrameColour(long slot) const;

    void Draw(GPort* port) override;

protected:
    // Finds or makes the gradient background once the overlay is known.
    void HandleOpened() override;
    // Draws the curves into the composition; the origin is where the
    // port's origin is left.
    virtual void DrawCurves(GPort& port);
    // The half-transparent fill of a curve, stronger on the columns
    // [strongFrom, strongTo]; then its line. Leaves the port's origin at
    // the curve's origin.
    void DrawCurve(GPort& port, long slot, long strongFrom, long strongTo);

    static bool IsSlot(long slot) { return slot >= 0 && slot < kSlotCount; }

private:
    struct Curve {
        std::unique_ptr<int32_t[]> values;
        long count = 0;
        Point origin;
        GRGB colour = kDefaultCurveColour;
        GRGB frameColour = kDefaultFrameColour;
    };

    Point BoundsCentre() const;
    void ComposeBackground(const GRP<GImage>& composition) const;

    Rect graphRect_;
    Curve curves_[kSlotCount];
    bool directDraw_ = true;
};
