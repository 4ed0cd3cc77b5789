#pragma once
// Shifts the hue, saturation and lightness of a colour image, in place or
// from a source into a new destination. Key-coloured source pixels keep the
// key colour, and only they: a shifted pixel that lands on it is darkened by
// one step.

#include "toolkit/images/image_operator.h"

class GImgColor : public GImgOperator {
public:
    // Hue shift in degrees, saturation change in percent, lightness shift.
    GImgColor(int32_t hueShift, int32_t saturationPercent, int32_t lightnessShift);

    // Always a colour image, whatever format is asked.
    GRP<GImage> CreateDest(long width, long height, int32_t format) override;
    bool Process0() override;
    bool Process1() override;

    GRGB Shift(const GRGB& colour) const;

private:
    int32_t hueShift_;
    int32_t saturationPercent_;
    int32_t lightnessShift_;
};
