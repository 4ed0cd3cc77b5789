#pragma once
// The image-only sibling of the two-thumb range slider: the same upper
// (value 0) and lower (value 1) limits in 0..127 on two straight tracks,
// the same thumb, band and pushing rules, but its band image is drawn
// round a reference line: a column round the upper thumb between the two
// thumbs, and beside the column the span from the reference line to the
// thumbs. Without both thumb images it takes no press.
//
// Images by index: 0 thumb of value 0, 1 thumb of value 1, 2 band; 3 to 5
// are kept for the creator and not drawn.

#include <string>

#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/range_slider_tracks.h"

class GSliderRange2 : public GControl {
public:
    enum GPart : long { kUpperThumb = 1, kLowerThumb = 2, kBand = 3 };
    static constexpr long kImageCount = GRangeImages::kCount;

    GSliderRange2(GView* parent, const TInfo& info, long tag, const GGeoPoint<float>& top0,
                  const GGeoPoint<float>& bottom0, const GGeoPoint<float>& top1, const GGeoPoint<float>& bottom1,
                  const GGeoPoint<float>& referencePoint);
    ~GSliderRange2() override;

    // Image index (0 to 5) becomes the image; other indexes are ignored.
    void SetImage(long index, const GRP<GImage>& image) { images_.Set(index, image); }
    // Nothing is stored when the record does not decode.
    void SetImage(long index, const GResFormatImagePNG* resource) { images_.Set(index, resource); }
    void SetImage(long index, const char* name) { images_.Set(index, name); }
    // Index 0 sets the upper thumb's offset, any other the lower one's.
    virtual void SetThumbOffset(const GGeoPoint<float>& offset, long index);
    virtual void SetBandHalfWidth(long halfWidth);

    const GGeoPoint<float>& GetThumbPos(long id) const { return id == 0 ? thumbPos0_ : thumbPos1_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    // During a band drag the lower limit, a line feed and the upper limit.
    std::string GetToolTipText(long id) const override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    void PlaceThumbs();
    Point ImagePos(long id) const;
    // The image's rectangle at its place, less the given rows at its bottom.
    bool HitsThumb(long id, const Point& p, float rowsLeftOut) const;
    void DrawBand(const GRP<GImage>& canvas);

    GRangeImages images_;
    GGeoPoint<float> thumbPos0_, thumbPos1_;
    GRangeTracks tracks_;
    GGeoPoint<float> referencePoint_;
    float fraction0_ = 0, fraction1_ = 0;
    GGeoPoint<float> thumbOffset0_, thumbOffset1_;
    long bandHalfWidth_ = 8;
};
