// An image meter redrawn alone goes straight into the root's screen image,
// as DrawBarStraight draws through the port: the kept background put back,
// level 0's picture revealed from the scale's zero end up to its hold and
// at its marker, and every level's colour parts over it. A tick of such a
// meter moves little more than the picture's end, so everything it does
// beside those pixels is kept to what decides them.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/drawing/rect_pieces_outside.h"
#include "toolkit/editors/meters/level_meter_bar_straight.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/images/blitter.h"
#include "toolkit/images/image_rect_copy.h"
#include "toolkit/images/image_opacity.h"

namespace {

// A part in whole pixels, as CopyBar takes it: its corner and its size
// truncated.
GGeoRect<long> WholePart(const GView::Rect& r) {
    const long x = static_cast<long>(r.left), y = static_cast<long>(r.top);
    return GGeoRect<long>(x, y, x + static_cast<long>(r.Width()), y + static_cast<long>(r.Height()));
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
        if (GSpanRowsChangeAny(level->colours, std::size(level->colours), rows)) return true;
    return false;
}

}  // namespace

// The parts each as CopyBar puts it, bar first. Where they lie side by
// side, as they do when the levels rise and the marker sits on the hold,
// and both are opaque, they go in as one copy of the rectangle they make,
// read for opacity at every drawing as each part would be: the pixels are
// the same. Inlined into the one drawing that plans: a tick's every image
// meter.
[[gnu::always_inline]] inline void GLevelMeterImageBar::PlanRevealed(GImage* bar, const TRevealed& parts,
                                                                      const GGeoRect<long>& area,
                                                                      const GRP<GImage>& image,
                                                                      TRevealPlan& plan) const {
    plan.count = 0;
    GGeoRect<long> barPart = WholePart(parts.bar), markerPart, joined;
    const bool hasBar = GGeoRect<long>::Intersect(barPart, barPart, area);
    const bool hasMarker = parts.marker && GGeoRect<long>::Intersect(markerPart, WholePart(parts.markerRect), area);
    const bool plain = GIsPlainSourceOver(bar->GetFillMode());
    // A picture that is the screen image itself changes as its bar goes
    // in: its marker is read only after that.
    plan.readAtPut = bar == image.Get();
    if (hasBar && hasMarker && plain && !plan.readAtPut && GJoinRects(barPart, markerPart, joined) &&
        GImageAreaIsOpaque(*bar, joined)) {
        plan.parts[plan.count] = joined;
        plan.opaque[plan.count++] = true;
        return;
    }
    const auto add = [&](const GGeoRect<long>& part) {
        plan.parts[plan.count] = part;
        plan.opaque[plan.count++] = plain && !plan.readAtPut && GImageAreaIsOpaque(*bar, part);
    };
    if (hasBar) add(barPart);
    if (hasMarker) add(markerPart);
}

[[gnu::always_inline]] inline void GLevelMeterImageBar::PutRevealedInto(GImage* bar, const TRevealPlan& plan,
                                                                         const GRP<GImage>& image, long x, long y) {
    const bool plain = GIsPlainSourceOver(bar->GetFillMode());
    for (int i = 0; i < plan.count; ++i) {
        const GGeoRect<long>& part = plan.parts[i];
        const bool opaque = plan.readAtPut ? plain && GImageAreaIsOpaque(*bar, part) : plan.opaque[i];
        PutPart(bar, part, opaque, image, x, y);
    }
}

// An opaque part goes in by GCopyImageRect, which, from a corner inside
// the picture, copies the part's pixels that lie in the picture to the
// same place moved by (x, y), wherever the image's clip lets it.
GGeoRect<long> GLevelMeterImageBar::RevealedCover(GImage* bar, const TRevealPlan& plan, const GRP<GImage>& image,
                                                  long x, long y) {
    GGeoRect<long> cover;
    if (plan.readAtPut || !GCopyImageRectTakes(image.Get(), bar)) return cover;
    const GGeoRect<long> picture(0, 0, bar->GetWidth(), bar->GetHeight());
    long coverArea = 0;
    for (int i = 0; i < plan.count; ++i) {
        GGeoRect<long> inPicture;
        const GGeoRect<long>& part = plan.parts[i];
        if (!plan.opaque[i] || part.left < 0 || part.top < 0 || !GGeoRect<long>::Intersect(inPicture, part, picture))
            continue;
        const long area = inPicture.Width() * inPicture.Height();
        if (area <= coverArea) continue;
        cover = GGeoRect<long>(inPicture.left + x, inPicture.top + y, inPicture.right + x, inPicture.bottom + y);
        coverArea = area;
    }
    return cover;
}

// DrawBarStraight's drawing with the port's arithmetic, straight into the
// root's screen image over the background put back there: the work image's
// area in the clip, the picture revealed into it, every level's colour
// parts over it.
bool GLevelMeterImageBar::DrawAloneIntoImage(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip) {
    if (!HasStraightDrawing() || !DrawsOnlyItsLevels()) return false;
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
    const GLevelMeterBarStraight::Target* begun = GLevelMeterBarStraight::Begin(*this, image, imageOrigin, clip);
    if (!begun || !GetWorkPort()) return false;
    const GLevelMeterBarStraight::Target& target = *begun;
    const GRP<GImage>& work = GetWorkImage();
    const GGeoPoint<float>& origin = target.origin;
    const GGeoRect<long> area = GImageAreaInClip(origin, target.portClip, work->GetWidth(), work->GetHeight());
    const Rect& meter = GetMeterRect();
    // DrawPicture's reveal, this class's own: the scale's ends as
    // ValueToPixels gives them here. It is planned before the background
    // goes back, from the picture alone, so that where a rising bar's
    // picture goes in opaque the background need not go first.
    TRevealPlan& plan = revealPlan_;
    plan.count = 0;
    const GLevel* first = levels.empty() ? nullptr : levels.front().get();
    if (!area.IsEmpty() && first && bar) {
        const float minPx = std::floor(GLevelMeterBar::ValueToPixels(GetMin(), false));
        const float maxPx = std::floor(GLevelMeterBar::ValueToPixels(GetMax(), false));
        const TRevealed parts = IsVertical() ? RevealedVertical(*first, 0, meter.Width(), minPx, maxPx)
                                             : RevealedHorizontal(*first, 0, meter.Height(), minPx, maxPx);
        PlanRevealed(bar, parts, area, image, plan);
    }
    GLevelMeterBarStraight::Restore(*this, target,
                                    plan.count > 0 && GLevelMeterBarStraight::RisesOverMostOfBand(*this, target)
                                        ? RevealedCover(bar, plan, image, target.ox, target.oy)
                                        : GGeoRect<long>());
    if (area.IsEmpty()) return true;
    if (plan.count > 0) PutRevealedInto(bar, plan, image, target.ox, target.oy);
    if (!AnyColourShows(levels, target.rows)) return true;
    const float left = origin.x - target.offsetX, top = origin.y - target.offsetY;
    const Rect levelClip((left + float(area.left)) + target.offsetX, (top + float(area.top)) + target.offsetY,
                         (left + float(area.right)) + target.offsetX, (top + float(area.bottom)) + target.offsetY);
    GLevelMeterBarStraight::FillLevelsInto(*this, target.rows, static_cast<long>(target.offsetX + (left + meter.left)),
                                           static_cast<long>(target.offsetY + (top + meter.top)), levelClip, true,
                                           0.0f);
    return true;
}
