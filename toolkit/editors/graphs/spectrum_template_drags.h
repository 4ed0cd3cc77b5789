#pragma once
// The arithmetic of the spectrum-matching EQ view's drags, in the integer
// steps of the bound values. Heights are pixel rows (y downward); every
// share of a range is cut toward zero, as a step is whole.

#include <cmath>

namespace spectrum_template_drags {

// The step of a position within a layer's range: `offset` is the position
// less the range's lower end, in layer units spanning 1.
inline long StepAt(double offset, long minValue, long steps) {
    return minValue + static_cast<long>(std::trunc(offset * static_cast<double>(steps)));
}

// A scale drag: one grid height upward walks the value's whole range.
inline long ScaleDragValue(long valueAtPress, long steps, float pressY, float mouseY, float gridHeight) {
    if (!(gridHeight > 0.0f)) return valueAtPress;
    return valueAtPress + static_cast<long>(std::trunc(static_cast<float>(steps) * (pressY - mouseY) / gridHeight));
}

// The gain of a curve edit: as a scale drag, from the anchor.
inline long GainDragValue(long anchorValue, float anchorY, float mouseY, float gridHeight, long steps) {
    if (!(gridHeight > 0.0f)) return anchorValue;
    return anchorValue + static_cast<long>(std::trunc((anchorY - mouseY) / gridHeight * static_cast<float>(steps)));
}

// The width of a curve edit, twice as quick: upward lowers the step of a
// boost's Q (wider) and raises a cut's (narrower), so either way the curve
// beside the band rises with the hand.
inline long QDragValue(long anchorValue, float anchorY, float mouseY, float gridHeight, long steps, bool boost) {
    if (!(gridHeight > 0.0f)) return anchorValue;
    const float direction = boost ? -1.0f : 1.0f;
    const float share = 2.0f * (anchorY - mouseY) / gridHeight;
    return anchorValue + static_cast<long>(std::trunc(share * static_cast<float>(steps) * direction));
}

}  // namespace spectrum_template_drags
