#pragma once
// A control with two thumbs on two straight tracks that edit an upper
// limit (value 0) and a lower limit (value 1), each in 0..127, value 0
// never below value 1. A thumb is dragged alone, or the band between the
// two is dragged and both move keeping their distance. Thumbs are drawn
// from two images, or as small triangles when there are none; a bar image
// fills the band.
//
// Images by index: 0 thumb of value 0, 1 thumb of value 1, 2 band bar;
// 3 to 5 are kept for the creator and not drawn.

#include <string>

#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/range_slider_tracks.h"

class GSliderRange : public GControl {
public:
    enum GPart : long { kUpperThumb = 1, kLowerThumb = 2, kBand = 3 };
    static constexpr long kImageCount = GRangeImages::kCount;

    GSliderRange(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& top0,
                 const GGeoPoint<float>& bottom0, const GGeoPoint<float>& top1, const GGeoPoint<float>& bottom1);
    ~GSliderRange() override;

    virtual void SetThumbOffset(const GGeoPoint<float>& offset, bool second);
    void SetThumbColour(const GRGB& colour, bool second);
    // Image index (0 to 5) becomes the image, replacing the one before; an
    // index outside that range is ignored.
    void SetImage(long index, const GRP<GImage>& image) { images_.Set(index, image); }
    // Nothing is stored when the record does not decode.
    void SetImage(long index, const GResFormatImagePNG* resource) { images_.Set(index, resource); }
    void SetImage(long index, const char* name) { images_.Set(index, name); }

    // Where the thumbs were put by the last drawing.
    const GGeoPoint<float>& GetThumbPos(long id) const { return id == 0 ? thumbPos0_ : thumbPos1_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    // Fine drags (1) at half speed; mode 2 a third of a pixel per step of
    // the track.
    float GetMouseScale(long id, long mode) override;
    // During a band drag the lower limit, a line feed and the upper limit.
    std::string GetToolTipText(long id) const override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    void PlaceThumbs();
    bool HasThumbImages() const { return images_[0] && images_[1]; }
    GHotSpot HitTestImages(const Point& p);
    GHotSpot HitTestTriangles(const Point& p);
    GHotSpot HitBand(const Point& p);
    void DrawBand(const GRP<GImage>& canvas, const GMode& mode);
    void DrawTriangles(const GRP<GImage>& canvas);

    GRangeImages images_;
    GGeoPoint<float> thumbPos0_, thumbPos1_;
    GRangeTracks tracks_;
    float fraction0_ = 0, fraction1_ = 0;
    GGeoPoint<float> thumbOffset0_, thumbOffset1_;
    bool pushing_ = false;
    GRGB thumbColour0_{255, 0, 255, 0}, thumbColour1_{255, 0, 255, 0};
};
