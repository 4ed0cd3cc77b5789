#pragma once
// The sub-bass graph: the curve graph with curves 0 and 1 only, each with a
// band (a centre and a width in pixels) whose columns its fill shows
// stronger and whose box it draws in the curve's frame colour, curve 0's
// box in the upper half of the graph and curve 1's in the lower half.

#include "toolkit/editors/graphs/fx_graph_curve.h"

class GFXGraphSubBass : public GFXGraphCurve {
public:
    // Both bands span the whole width, centred; curve 0's frame is orange,
    // curve 1's blue.
    GFXGraphSubBass(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphSubBass() override = default;

    // Curve 0 or 1 only (others are ignored): the band's width or centre
    // becomes that fraction of the graph rectangle's width, in pixels from
    // its left edge. True when it changed; the view is not redrawn.
    bool SetBandWidth(float fraction, long curve);
    bool SetBandCentre(float fraction, long curve);
    // 0 for a curve other than 0 or 1.
    float GetBandWidth(long curve) const;
    float GetBandCentre(long curve) const;

protected:
    void DrawCurves(GPort& port) override;

private:
    struct Band {
        float width = 0;
        float centre = 0;
    };
    static bool IsBandCurve(long curve) { return curve == 0 || curve == 1; }
    void DrawBandBox(GPort& port, long curve, long left, long right);

    Band bands_[2];
};
