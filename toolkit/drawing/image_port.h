#pragma once
// The port that draws into an image: every pixel primitive reads and writes
// the image's pixels through the port's blend modes, and images and areas
// are blitted in and copied out. A view tree is drawn into an image this way
// before the finished image goes to the screen.

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

class GImagePort : public GPort {
public:
    explicit GImagePort(GImage* image);
    explicit GImagePort(const GRP<GImage>& image);
    ~GImagePort() override = default;

    void DrawImage(GImage* image, long x, long y, long sx, long sy, long w, long h) override;
    void DrawDrawable(GImage* image, float factor) override;
    // An empty rectangle copies the whole image; null when the area misses it.
    GRP<GImage> CopyImage(const GGeoRect<float>& rect) override;
    bool CanCopyImage(const GGeoRect<float>& rect) override;
    void PutFillPixel(long x, long y, const GRGB* colour) override;
    void PutLinePixel(long x, long y, const GRGB* colour) override;
    // Plain colours in the Normal and SrcOver modes over all four channels of
    // a four-byte image go in whole rows; everything else is left to the
    // pixel calls. A subclass that changes PutFillPixel or PutLinePixel
    // should turn these off too.
    bool PutFillSpan(long x, long y, long count, const GRGB& colour) override;
    bool PutLineSpan(long x, long y, long count, const GRGB& colour) override;
    // Whole rows through the fill span; refused wherever that span is.
    bool PutFillRows(long x, long y, long count, long rows, const GRGB& colour) override;
    // The image's rows wherever the spans above are taken.
    bool GetSpanRows(bool line, GSpanRows& rows) const override;
    // A colour of no weight in the Normal and SrcOver modes.
    bool LeavesPixelsAlone(const GRGB& colour, bool line) const override;
    void DrawSystemText(long, long, const char*) override {}
    GGeoPoint<float> GetSize() const override;
    virtual void GetPixel(long x, long y, GRGB& colour) const;

    // Lets go of the image and, when that leaves the port without one, takes
    // a copy of the source instead.
    bool SetImageCopy(const GRP<GImage>& source);
    const GRP<GImage>& GetImage() const { return image_; }

private:
    bool PutSpan(long x, long y, long count, const GRGB& colour, const GMode& mode);
    // The rectangle, in port coordinates, as it lies on the image.
    GGeoRect<long> ImageArea(const GGeoRect<float>& rect) const;

    GRP<GImage> image_;
    bool flag_ = true;
};
