#pragma once
// The port over a host's drawing target. It cannot set single pixels: it
// only puts finished images on the target, at their position and scaled by
// the port's scale, so a view tree is rendered into an image first and the
// image is drawn through this port. The host (a window of the platform
// layer) implements the target.

#include "toolkit/drawing/port.h"

class GPlatformImage;

// What a host's drawing target does with finished images. Its coordinates
// have the origin at the top left, as the toolkit's do.
class GPlatformTarget {
public:
    enum Interpolation : int { kInterpolationNone = 1, kInterpolationHigh = 3 };

    virtual ~GPlatformTarget() = default;
    virtual void SetInterpolationQuality(int quality) = 0;
    // The image scaled into the area with its top-left corner at (x, y).
    virtual void DrawImage(float x, float y, float width, float height, const GPlatformImage& image) = 0;
};

class GContextPort : public GPort {
public:
    explicit GContextPort(GPlatformTarget* target) : target_(target) {}
    ~GContextPort() override = default;

    // Only DrawDrawable reaches the target; the rest draw nothing.
    void DrawImage(GImage* image, long x, long y, long sx, long sy, long w, long h) override;
    void DrawDrawable(GImage* image, float factor) override;
    GRP<GImage> CopyImage(const GGeoRect<float>&) override;
    void PutFillPixel(long, long, const GRGB*) override {}
    void PutLinePixel(long, long, const GRGB*) override {}
    void DrawSystemText(long, long, const char*) override {}
    GGeoPoint<float> GetSize() const override { return {0, 0}; }

    GPlatformTarget* GetTarget() const { return target_; }

private:
    GPlatformTarget* target_;
};
