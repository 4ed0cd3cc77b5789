#pragma once
// Lines that connect two rows of positions: for each entry i a line drops
// from the top to height y1 at the first row's position, slants from there
// to the second row's position at height y2, and drops on to the bottom
// (for instance the band centres before and after a formant shift). Rows
// are given as fractions 0..1 of the width. Image 0, when set, is drawn
// over the lines.

#include <vector>

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

class GZELLCurveView : public GView, public GImageArrayMixin {
public:
    static constexpr float kDefaultY1 = 10.0f;
    static constexpr float kDefaultY2 = 30.0f;

    GZELLCurveView(GView* parent, const TInfo& info);
    ~GZELLCurveView() override;

    // Row 0 or 1 (others are ignored) takes the fractions scaled to the
    // width; a count of 0 or less leaves the row empty.
    void SetRow(const float* values, long count, unsigned long row);
    const std::vector<float>& GetRow(unsigned long row) const { return rows_[row > 1 ? 1 : row]; }
    void SetRowHeights(float y1, float y2);
    float GetY1() const { return y1_; }
    float GetY2() const { return y2_; }
    // The bounds as they stand, held to those it was made with.
    Rect GetDrawRect() const;

    void Draw(GPort* port) override;

private:
    Rect frame_;
    std::vector<float> rows_[2];
    float y1_ = kDefaultY1;
    float y2_ = kDefaultY2;
};
