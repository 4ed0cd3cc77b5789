#pragma once
// Separable two-pass resampling: every destination pixel is a weighted sum
// of source pixels under a reconstruction kernel, first along rows, then
// along columns. GImgScale is the operator form the plane sets use for
// their output scaling; GResizeImage and GScaleImage resize one image in
// place. Grey and colour images are resampled; float images are not.

#include <cstdint>

#include "toolkit/images/image_operator.h"

// The seven kernels and their supports (half-widths in source pixels).
enum class GResampleKernel { kBox, kTriangle, kBell, kBSpline, kHermite, kLanczos3, kMitchell };

struct GResampleFilter {
    GResampleKernel kernel = GResampleKernel::kMitchell;
    float support = 2.0f;
    // The operator evaluates Hermite and the B-spline in double precision;
    // the in-place resize keeps every kernel in single precision.
    bool doublePrecision = false;
};

float GResampleKernelValue(GResampleKernel kernel, float x, bool doublePrecision);
float GResampleSupport(GResampleKernel kernel);

// Resamples source into destination (both grey or both colour, the
// destination already at its final size). Grey pixels are written with the
// given mode, colour pixels with Src over all channels. False when memory
// runs out or the kinds differ or are not resampled.
bool GResample(const GImage& source, GImage& destination, const GResampleFilter& filter, const GMode& greyMode);

class GImgScale : public GImgOperator {
public:
    enum TType : int32_t { kBox = 0, kTriangle = 1, kBell = 2, kBSpline = 3, kHermite = 4, kLanczos3 = 5 };

    GImgScale(float horizontal, float vertical, TType type);

    GRP<GImage> CreateDest(long width, long height, int32_t format) override;
    bool Process1() override;

    // Any value other than 0..5 selects Mitchell-Netravali.
    static GResampleFilter FilterFor(int32_t type);

private:
    float horizontal_;
    float vertical_;
    int32_t type_;
};

// 0 Hermite, 1 box, 2 triangle, 3 bell, 4 B-spline, 5 Lanczos, 6 and above Mitchell.
GResampleFilter GResizeFilterFor(unsigned filter);
// Resizes the image in place; nothing when the new width or height is below
// 2. A float image becomes a blank image of the new size.
void GResizeImage(GImage& image, long width, long height, unsigned filter);
// Nothing for a factor within 1e-10 of 0; otherwise the rounded-up size.
void GScaleImage(GImage& image, float factor, unsigned filter);
