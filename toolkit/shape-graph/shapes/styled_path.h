#pragma once
// A path carrying a part's line and fill styles, and the test whether those
// styles would leave any mark at all.

#include "toolkit/drawing/attributes.h"
#include "toolkit/views/drawing/path.h"

inline bool ZUZStylesDraw(const GILine& line, const GIFill& fill) {
    return (line.GetLineWidth() > 0 && line.GetLineColor().a != 0) ||
           (fill.GetFillColor().a != 0 && fill.GetFillOnWord() != 0);
}

inline GPath ZUZStyledPath(const GILine& line, const GIFill& fill) {
    GPath path;
    static_cast<GILine&>(path) = line;
    static_cast<GIFill&>(path) = fill;
    return path;
}
