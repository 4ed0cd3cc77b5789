#include "toolkit/views/controls/range_slider_tracks.h"

#include "toolkit/views/controls/lerp.h"

namespace {

using Point = GGeoPoint<float>;

}  // namespace

void GRangeThumbPlace(const GControl& control, const GRangeTracks& tracks, long id, float& fraction,
                      Point& position) {
    const float min = static_cast<float>(control.GetMinValue(id)), max = static_cast<float>(control.GetMaxValue(id));
    if (min == max) return;
    fraction = (static_cast<float>(control.GetValue(id)) - max) / (min - max);
    const Point& top = tracks.Top(id);
    const Point& bottom = tracks.Bottom(id);
    position = {top.x + fraction * (bottom.x - top.x), top.y + fraction * (bottom.y - top.y)};
}

bool GRangeValueAtY(const GControl& control, const GRangeTracks& tracks, long id, float y, long& value) {
    const float height = tracks.Bottom(id).y - tracks.Top(id).y;
    if (height == 0) return false;
    const float c = (y - tracks.Top(id).y) / height;
    const float min = static_cast<float>(control.GetMinValue(id)), max = static_cast<float>(control.GetMaxValue(id));
    value = GFloorToLong(max + (min - max) * c + 0.5f);
    return true;
}

void GRangeTrackBand(GControl& control, const GRangeTracks& tracks, float y, bool& pushing) {
    const float height = tracks.bottom0.y - tracks.top0.y;
    if (height == 0) return;
    const long max0 = control.GetMaxValue(0), min1 = control.GetMinValue(1), max1 = control.GetMaxValue(1);
    const float f = static_cast<float>(max0) +
                    static_cast<float>(control.GetMinValue(0) - max0) * (y - tracks.top0.y) / height;
    const float g = static_cast<float>(control.GetValue(0) - control.GetValue(1));
    const float h = g / 2;
    const long distance = GFloorToLong(g + 0.5f);
    long value0 = 0, value1 = 0;
    if (f + h >= static_cast<float>(max0)) {
        value0 = max0;
        value1 = max1 - distance;
    } else if (f - h > static_cast<float>(min1)) {
        value0 = GFloorToLong(f + h + 0.5f);
        value1 = GFloorToLong(f - h + 0.5f);
    } else {
        value1 = min1;
        value0 = min1 + distance;
    }
    pushing = true;
    control.SetValue(value0, false, true, false, 0, GControl::kMouseEdit);
    control.SetValue(value1, false, true, false, 1, GControl::kMouseEdit);
    pushing = false;
}

void GRangeCouple(GControl& control, long id, bool invalidate, bool notify, bool force) {
    if (control.GetValue(0) >= control.GetValue(1)) return;
    const long follower = id == 1 ? 0 : 1;
    control.SetValue(control.GetValue(id == 1 ? 1 : 0), invalidate, notify, force, follower, GControl::kMouseEdit);
}

bool GRangeDragThumb(GControl& control, const GRangeTracks& tracks, long id, float y) {
    long value = 0;
    return GRangeValueAtY(control, tracks, id, y, value) &&
           control.SetValue(value, false, true, false, id, GControl::kMouseEdit);
}

void GRangeImages::Set(long index, const GRP<GImage>& image) {
    if (index < 0 || index >= kCount) return;
    images_[index] = image;
}

void GRangeImages::Set(long index, const GResFormatImagePNG* resource) {
    if (resource == nullptr) return;
    if (GRP<GImage> image = GImage::CreateFromResource(resource)) Set(index, image);
}

void GRangeImages::Set(long index, const char* name) {
    if (name == nullptr) return;
    if (GRP<GImage> image = GImage::Create(name)) Set(index, image);
}
