// An image meter redrawn alone goes straight into the root's screen image,
// as DrawBarStraight draws through the port: the kept background put back,
// level 0's picture revealed from the scale's zero end up to its hold and
// at its marker, and every level's colour parts over it. A tick of such a
// meter moves little more than the picture's end, so everything it does
// beside those pixels is kept to what decides them.

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/images/blitter.h"
#include "toolkit/images/image_opacity.h"

namespace {

// A part in whole pixels, as CopyBar takes it: its corner and its size
// truncated.
GGeoRect<long> WholePart(const GView::Rect& r) {
    const long x = static_cast<long>(r.left), y = static_cast<long>(r.top);
    return GGeoRect<long>(x, y, x + static_cast<long>(r.Width()), y + static_cast<long>(r.Height()));
}

// Whether two areas together make one rectangle, the same rows side by
// side or the same columns one over the other, meeting or overlapping;
// where they do, it goes into joined.
bool JoinAreas(const GGeoRect<long>& a, const GGeoRect<long>& b, GGeoRect<long>& joined) {
    if (a.top == b.top && a.bottom == b.bottom && std::max(a.left, b.left) <= std::min(a.right, b.right)) {
        joined = GGeoRect<long>(std::min(a.left, b.left), a.top, std::max(a.right, b.right), a.bottom);
        return true;
    }
    if (a.left == b.left && a.right == b.right && std::max(a.top, b.top) <= std::min(a.bottom, b.bottom)) {
        joined = GGeoRect<long>(a.left, std::min(a.top, b.top), a.right, std::max(a.bottom, b.bottom));
        return true;
    }
    return false;
}

// An area of the picture into the image at its own place moved by (x, y):
// copied where it is known opaque (source over of an opaque pixel gives
// the pixel), blended otherwise.
void PutPart(GImage* bar, const GGeoRect<long>& part, bool opaque, const GRP<GImage>& image, long x, long y) {
    if (opaque && GBlitter::CopyRect(image.Get(), bar, part.left + x, part.top + y, part.left, part.top,
                                     part.Width(), part.Height()))
        return;
    bar->Blit(image, part.left + x, part.top + y, part.left, part.top, part.Width(), part.Height());
}

// Whether any level has a colour that changes the pixels it is laid over:
// an image meter's colour parts start wholly transparent, and with none
// showing, the levels' layout and their fills would change no pixel.
bool AnyColourShows(const std::vector<std::unique_ptr<GLevelMeter::GLevel>>& levels, const GSpanRows& rows) {
    for (const auto& level : levels)
        for (const GRGB& colour : level->colours)
            if (!GSpanRowsLeavePixels(colour, rows)) return true;
    return false;
}

}  // namespace

// The parts each as CopyBar puts it, bar first. Where they lie side by
// side, as they do when the levels rise and the marker sits on the hold,
// and both are opaque, they go in as one copy of the rectangle they make,
// read for opacity at every drawing as each part would be: the pixels are
// the same.
void GLevelMeterImageBar::PutRevealedInto(GImage* bar, const TRevealed& parts, const GGeoRect<long>& area,
                                          const GRP<GImage>& image, long x, long y) {
    GGeoRect<long> barPart = WholePart(parts.bar), markerPart, joined;
    const bool hasBar = GGeoRect<long>::Intersect(barPart, barPart, area);
    const bool hasMarker = parts.marker && GGeoRect<long>::Intersect(markerPart, WholePart(parts.markerRect), area);
    const bool plain = GIsPlainSourceOver(bar->GetFillMode());
    // A picture that is the screen image itself changes as its bar goes
    // in: its marker is read only after that.
    if (hasBar && hasMarker && plain && bar != image.Get() && JoinAreas(barPart, markerPart, joined) &&
        GImageAreaIsOpaque(*bar, joined))
        return PutPart(bar, joined, true, image, x, y);
    if (hasBar) PutPart(bar, barPart, plain && GImageAreaIsOpaque(*bar, barPart), image, x, y);
    if (hasMarker) PutPart(bar, markerPart, plain && GImageAreaIsOpaque(*bar, markerPart), image, x, y);
}

// DrawBarStraight's drawing with the port's arithmetic, straight into the
// root's screen image over the background put back there: the work image's
// area in the clip, the picture revealed into it, every level's colour
// parts over it.
bool GLevelMeterImageBar::DrawAloneIntoImage(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip) {
    if (typeid(*this) != typeid(GLevelMeterImageBar) || !DrawsOnlyItsLevels()) return false;
    // Every level is drawn, visible or not; a bevel draws lines. This class's
    // own level count is the list's.
    const auto& levels = Levels();
    for (const auto& level : levels)
        if (level->highlight != 0) return false;
    // Borrowed: the table keeps the picture through the drawing.
    GImage* const bar = PeekImage(kBarImage);
    if (bar) {
        const uint32_t mode = bar->GetFillMode().mode;
        if (mode != kModeNormal && mode != kModeSrcOver) return false;
    }
    TStraightTarget& target = straightTarget_;
    if (!BeginStraight(image, imageOrigin, clip, target) || !GetWorkPort()) return false;
    RestoreStraight(target);
    const GRP<GImage>& work = GetWorkImage();
    const GGeoPoint<float>& origin = target.origin;
    const GGeoRect<long> area = GImageAreaInClip(origin, target.portClip, work->GetWidth(), work->GetHeight());
    if (area.IsEmpty()) return true;
    const Rect& meter = GetMeterRect();
    // DrawPicture's reveal, this class's own: the scale's ends as
    // ValueToPixels gives them here.
    if (const GLevel* first = levels.empty() ? nullptr : levels.front().get(); first && bar) {
        const float minPx = std::floor(GLevelMeterBar::ValueToPixels(GetMin(), false));
        const float maxPx = std::floor(GLevelMeterBar::ValueToPixels(GetMax(), false));
        const TRevealed parts = IsVertical() ? RevealedVertical(*first, 0, meter.Width(), minPx, maxPx)
                                             : RevealedHorizontal(*first, 0, meter.Height(), minPx, maxPx);
        PutRevealedInto(bar, parts, area, image, target.ox, target.oy);
    }
    if (!AnyColourShows(levels, target.rows)) return true;
    const float left = origin.x - target.offsetX, top = origin.y - target.offsetY;
    const Rect levelClip((left + float(area.left)) + target.offsetX, (top + float(area.top)) + target.offsetY,
                         (left + float(area.right)) + target.offsetX, (top + float(area.bottom)) + target.offsetY);
    FillLevelsInto(target.rows, static_cast<long>(target.offsetX + (left + meter.left)),
                   static_cast<long>(target.offsetY + (top + meter.top)), levelClip, true, 0.0f);
    return true;
}
