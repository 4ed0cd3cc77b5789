#pragma once
// What the two-thumb range sliders share: an upper limit (value 0) and a
// lower limit (value 1) on two straight tracks, each running from its top
// (the maximum) to its bottom (the minimum), the thumbs placed along them,
// drags of one thumb or of the band between them, the coupling that keeps
// value 0 at or above value 1, and the table of their six images.

#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"

struct GRangeTracks {
    GGeoPoint<float> top0, bottom0, top1, bottom1;

    const GGeoPoint<float>& Top(long id) const { return id == 0 ? top0 : top1; }
    const GGeoPoint<float>& Bottom(long id) const { return id == 0 ? bottom0 : bottom1; }
};

// The thumb of the value along its track (fraction 0 at the top). A value
// whose range is empty keeps the fraction and position it had.
void GRangeThumbPlace(const GControl& control, const GRangeTracks& tracks, long id, float& fraction,
                      GGeoPoint<float>& position);

// The value under y on the track of the id: floor(max + (min - max) c +
// 0.5) with c the position of y from the top; false for a track without
// height.
bool GRangeValueAtY(const GControl& control, const GRangeTracks& tracks, long id, float y, long& value);

// Moves both values so that the band's centre goes to y, keeping their
// distance: against the top value 0 stays at its maximum, against the
// bottom value 1 at its minimum. Sets pushing while it sets them, so that
// the coupling keeps out of the way.
void GRangeTrackBand(GControl& control, const GRangeTracks& tracks, float y, bool& pushing);

// A drag of the thumb of value id to y: the value under y is set as a mouse
// edit. True when the value changed.
bool GRangeDragThumb(GControl& control, const GRangeTracks& tracks, long id, float y);

// After a change of value id: when value 0 fell below value 1, the other
// value follows the changed one.
void GRangeCouple(GControl& control, long id, bool invalidate, bool notify, bool force);

// A range slider's images by index. A setter leaves the table as it is for
// an index outside it, or for a record or name that gives no image.
class GRangeImages {
public:
    static constexpr long kCount = 6;

    void Set(long index, const GRP<GImage>& image);
    void Set(long index, const GResFormatImagePNG* resource);
    void Set(long index, const char* name);
    const GRP<GImage>& operator[](long index) const { return images_[index]; }

private:
    GRP<GImage> images_[kCount];
};
