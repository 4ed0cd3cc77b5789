#pragma once
// An overview curve with one x range picked out: the part of the curve
// inside the range is drawn in a highlight colour and the range itself is
// shaded, so the user sees which stretch of a long signal a neighbouring
// zoomed view shows. The points are filled by the owner as for any custom
// curve.

#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/images/rgb.h"

class GAGAsEnvelopeCurve : public GAGAsCustom {
public:
    GAGAsEnvelopeCurve();
    GAGAsEnvelopeCurve(GAGLayer* layer, long id, unsigned long kind = kKind);

    // Each setter keeps start <= end: a start above the end (an end below
    // the start) is refused. True when the bound changed.
    bool SetHighlightStart(double x);
    bool SetHighlightEnd(double x);
    double GetHighlightStart() const { return highlightStart_; }
    double GetHighlightEnd() const { return highlightEnd_; }
    GRGB GetHighlightColor() const { return highlightColour_; }
    // Refused (false) when red, green and blue are those already held: the
    // alpha alone is no change.
    bool SetHighlightColor(const GRGB& colour);
    // The highlight colour inside [start, end), the line colour elsewhere.
    GRGB ColorAt(double x) const;

    void Draw(GPort& port) override;

private:
    void SetDefaultHighlight();
    // Draws the points from `from` while their x stays below `boundary`;
    // answers the index of the first point not drawn.
    size_t DrawPiece(GPort& port, size_t from, double boundary);
    void ShadeRange(GPort& port);

    double highlightStart_ = 0.0;
    double highlightEnd_ = 0.0;
    GRGB highlightColour_;
};
