// A tick of many meters asks each one to redraw a band of a few rows. Through
// a port that costs a port set up for the meter, the kept background drawn
// as an image, the meter's drawing with its port state saved and put back,
// and every level part filled as a clipped rectangle: far more than the
// pixels themselves. A plain bar meter whose drawing would go straight into
// the port (an opaque background, no bevel) instead puts its background and
// its level parts straight into the root's screen image, with the port
// path's arithmetic step for step, so that the pixels are the same.
// Everything else keeps the port path.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <typeinfo>

#include "toolkit/drawing/clip_pixels_at_once.h"
#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/drawing/rect_pieces_outside.h"
#include "toolkit/drawing/span_rows.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_bar_layout.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/images/image_rect_copy.h"
#include "toolkit/views/core/root_view.h"

namespace {

using Rect = GView::Rect;

long Trunc(float v) { return static_cast<long>(v); }

// Where a meter's level parts go in the image: its clip's pixels (both
// edges of each axis included) already cut to the image, and the address of
// the image's row 0 with the step from a row to the next one down. Every
// part of every level is cut to the same clip and image: cutting the clip
// to the image once gives the same pixels as cutting each part to both
// (the cuts are maxima and minima of the same edges), and an address from
// row 0 and the step is the one GetPtrInside gives, whichever way the
// image stores its rows.
struct TFillTarget {
    uint8_t* row0;
    std::ptrdiff_t step;
    long pixelBytes;
    GGeoRect<long> pixels;
};

// False where the image has no pixels, which no part could fill.
[[gnu::always_inline]] inline bool MakeFillTarget(const GImage& image, const GGeoRect<long>& clipPixels,
                                                  TFillTarget& target) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
    target.row0 = image.GetPtrInside(0, 0);
    if (!target.row0) return false;
    target.step = image.GetRowStep();
    target.pixelBytes = image.GetBytesPerPixel();
    target.pixels = GGeoRect<long>(std::max(clipPixels.left, 0L), std::max(clipPixels.top, 0L),
                                   std::min(clipPixels.right, long{image.GetWidth()} - 1),
                                   std::min(clipPixels.bottom, long{image.GetHeight()} - 1));
    return true;
}

// The pixels a port's FillRect of `r` gives in the image, its origin at
// (ox, oy): cut to the target's pixels, both edges included.
[[gnu::always_inline]] inline bool PartPixels(const TFillTarget& target, const Rect& r, long ox, long oy,
                                              GGeoRect<long>& pixels) {
    return GFillRectPixels(GGeoRect<long>(Trunc(r.left), Trunc(r.top), Trunc(r.right), Trunc(r.bottom)), ox, oy,
                           target.pixels, pixels);
}

// Those pixels blended as the port blends them in source over. Inlined
// into FillLevelsInto's three calls a level: the calls cost a tick of many
// small parts more than the code it adds.
[[gnu::always_inline]] inline void BlendPartInto(const GSpanRows& spanRows, const TFillTarget& target,
                                                 const GGeoRect<long>& pixels, const GRGB& colour) {
    uint8_t* start = target.row0 + pixels.top * target.step + pixels.left * target.pixelBytes;
    // A single row never steps on: the step is taken only between rows.
    GBlendSpanRows(start, target.step, pixels.right - pixels.left + 1, pixels.bottom - pixels.top + 1, colour,
                   spanRows);
}

}  // namespace

// What the port path checks before it draws straight: an opaque kept
// background, a work image that would be put in as it is, and levels drawn
// with plain fills only.
inline bool GLevelMeterBar::CanDrawAloneIntoImage() const {
    if (!backgroundOpaque_ || !background_ || !work_) return false;
    const GMode workMode = work_->GetFillMode();
    if (workMode.mode != kModeNormal && workMode.mode != kModeSrcOver) return false;
    if (workMode.channels != kChannelsAll || workMode.opacity != 255) return false;
    for (const auto& level : Levels())
        if (level->visible && level->highlight != 0) return false;
    return true;
}

// Inlined into this class's drawing; the image bar calls BeginStraight.
[[gnu::always_inline]] inline bool GLevelMeterBar::BeginStraightInline(const GRP<GImage>& image,
                                                                       const Point& imageOrigin, const Rect& clip,
                                                                       TStraightTarget& target) {
    if (!image || image->GetFormat() != kPixelFormatARGB) return false;
    // A press keeps the pixels under the control from the port.
    if (IsTracking() || UseDirectDragDraw() || GetBackgroundImage()) return false;
    const GBaseView* root = GetRoot();
    if (!root || root->GetScale() != 1.0f || root->IsRenderingSingleView()) return false;
    // The port path prepares the images when it puts the background back.
    if (!PrepareImages() || !CanDrawAloneIntoImage()) return false;
    // The port's origin and clip, as the root's port over the screen image
    // and the view's SetupPort make them (offset, then point, as the port
    // adds them).
    target.offsetX = -imageOrigin.x;
    target.offsetY = -imageOrigin.y;
    target.origin = {target.offsetX + GetFrame().left, target.offsetY + GetFrame().top};
    target.ox = Trunc(target.origin.x);
    target.oy = Trunc(target.origin.y);
    if (target.origin.x != static_cast<float>(target.ox) || target.origin.y != static_cast<float>(target.oy))
        return false;
    target.portClip = Rect(clip.left + target.offsetX, clip.top + target.offsetY, clip.right + target.offsetX,
                           clip.bottom + target.offsetY);
    target.image = &image;
    // What GSpanRowsForMode makes of source over, all channels, at full
    // opacity in an ARGB image (checked above): rows blended at once.
    target.rows.image = image.Get();
    target.rows.originX = 0;
    target.rows.originY = 0;
    target.rows.opacity = 255;
    target.rows.alphaOnly = false;
    return true;
}

bool GLevelMeterBar::BeginStraight(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip,
                                   TStraightTarget& target) {
    return BeginStraightInline(image, imageOrigin, clip, target);
}

// The kept background inside the clip, as PutBackground draws the image
// through the port: the area of the picture the clip meets, in whole
// pixels, put in as it is.
inline void GLevelMeterBar::PutBackgroundInto(const GRP<GImage>& image, long ox, long oy, const Rect& portClip,
                                              const GGeoPoint<float>& origin, const GGeoRect<long>& cut) {
    const GGeoRect<long> area = GImageAreaInClip(origin, portClip, static_cast<long>(background_->GetWidth()),
                                                 static_cast<long>(background_->GetHeight()));
    if (area.IsEmpty()) return;
    // The area lies inside the background, which GImageAreaInClip cut it to,
    // and so does every piece of it. A piece the image's clip leaves nothing
    // of copies nothing, as putting the whole area back would there.
    if (cut.left < cut.right && cut.top < cut.bottom && GCopyImageRectTakes(image.Get(), background_.Get())) {
        GForEachPieceOutside(GGeoRect<long>(area.left + ox, area.top + oy, area.right + ox, area.bottom + oy), cut,
                             [&](const GGeoRect<long>& piece) {
                                 GCopyImageAreaInside(image.Get(), background_.Get(), piece.left, piece.top,
                                                      piece.left - ox, piece.top - oy, piece.Width(),
                                                      piece.Height());
                             });
        return;
    }
    if (GCopyImageAreaInside(image.Get(), background_.Get(), area.left + ox, area.top + oy, area.left, area.top,
                             area.Width(), area.Height()))
        return;
    const GMode blend = background_->GetFillMode();
    background_->SetFillMode(GMode(kModeSrc, 255));
    background_->Blit(image, area.left + ox, area.top + oy, area.left, area.top, area.Width(), area.Height());
    background_->SetFillMode(blend);
}

// Inlined into this class's drawing; the image bar calls RestoreStraight.
[[gnu::always_inline]] inline void GLevelMeterBar::RestoreStraightInline(const TStraightTarget& target,
                                                                         const GGeoRect<long>& cut) {
    PutBackgroundInto(*target.image, target.ox, target.oy, target.portClip, target.origin, cut);
    const Rect clipInView(target.portClip.left - target.origin.x, target.portClip.top - target.origin.y,
                          target.portClip.right - target.origin.x, target.portClip.bottom - target.origin.y);
    NoteDrawingIn(&clipInView, true);
}

void GLevelMeterBar::RestoreStraight(const TStraightTarget& target, const GGeoRect<long>& cut) {
    RestoreStraightInline(target, cut);
}

// The parts a drawing filled, while every one is opaque and they make one
// rectangle together: single, with that rectangle (half-open) in rect, or
// empty while none was filled. A part inside the rectangle leaves it as it
// is; one that makes a rectangle with it (GJoinRects) widens it; any other
// ends the cover, and Add answers false.
struct GLevelMeterBar::TOpaqueCover {
    GGeoRect<long> rect;
    bool single = true;
    bool Add(const GGeoRect<long>& part) {
        if (rect.left >= rect.right) {
            rect = part;
            return true;
        }
        if (rect.left <= part.left && rect.top <= part.top && part.right <= rect.right && part.bottom <= rect.bottom)
            return true;
        GGeoRect<long> joined;
        single = GJoinRects(rect, part, joined);
        if (single) rect = joined;
        return single;
    }
};

bool GLevelMeterBar::HoldsRoseSinceDrawn() const {
    const auto& levels = Levels();
    if (!drawnValid_ || drawnLevels_.size() != levels.size()) return false;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->GetHold() < drawnLevels_[i].hold || levels[i]->GetHold2() < drawnLevels_[i].hold2)
            return false;
    return true;
}

bool GLevelMeterBar::DrawAloneIntoImage(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip) {
    // Only this class's own drawing is repeated here; a subclass draws
    // otherwise.
    TStraightTarget& target = straightTarget_;
    if (typeid(*this) != typeid(GLevelMeterBar) || !BeginStraightInline(image, imageOrigin, clip, target))
        return false;
    const GGeoPoint<float>& origin = target.origin;
    const float offsetX = target.offsetX, offsetY = target.offsetY;
    const Rect picture(origin.x, origin.y, origin.x + static_cast<float>(background_->GetWidth()),
                       origin.y + static_cast<float>(background_->GetHeight()));
    Rect inside;
    if (!Rect::Intersect(inside, target.portClip, picture)) {
        RestoreStraightInline(target, GGeoRect<long>());
        return true;
    }
    // The clip and the origin as DrawStraight sets them, through the offset.
    const Rect levelClip((inside.left - offsetX) + offsetX, (inside.top - offsetY) + offsetY,
                         (inside.right - offsetX) + offsetX, (inside.bottom - offsetY) + offsetY);
    const long ox = Trunc(offsetX + ((origin.x - offsetX) + meterRect_.left));
    const long oy = Trunc(offsetY + ((origin.y - offsetY) + meterRect_.top));
    // A rising bar's new parts cover nearly all of its band. Where they are
    // opaque and make one rectangle together, as a bar, the part beyond its
    // threshold and its marker end to end do, they may go in first and the
    // background around them after: the pixels the background goes into
    // are those no part fills, so they are the same, and the background
    // goes back only where it shows. The first part that is not opaque or
    // leaves the rectangle stops that before it goes in, and the levels are
    // drawn again over the whole background, as any other tick draws them:
    // only opaque parts, which give the same pixels however often they go
    // in, were filled before. The background then goes in by byte copies
    // of the pieces around the parts, which the two images must allow.
    if (RisesOverMostOfBand(target) && GCopyImageRectTakes(target.image->Get(), background_.Get())) {
        TOpaqueCover cover;
        FillLevels<true>(target.rows, ox, oy, levelClip, false, 1.0f, &cover);
        if (cover.single) {
            RestoreStraightInline(target, cover.rect);
            return true;
        }
    }
    RestoreStraightInline(target, GGeoRect<long>());
    FillLevels<false>(target.rows, ox, oy, levelClip, false, 1.0f, nullptr);
    return true;
}

// The levels' parts as DrawLevels (visible levels, the cross extent less
// crossShrink) or, with everyLevel, every level fills them through the
// port, its origin at the meter rectangle's corner (ox, oy).
void GLevelMeterBar::FillLevelsInto(const GSpanRows& spanRows, long ox, long oy, const Rect& clip, bool everyLevel,
                                    float crossShrink) {
    FillLevels<false>(spanRows, ox, oy, clip, everyLevel, crossShrink, nullptr);
}

template <bool kFollowCover>
void GLevelMeterBar::FillLevels(const GSpanRows& spanRows, long ox, long oy, const Rect& clip, bool everyLevel,
                                float crossShrink, TOpaqueCover* cover) {
    const float crossExtent = (IsVertical() ? meterRect_.Width() : meterRect_.Height()) - crossShrink;
    const TScalePixels& scale = StraightScalePixels();
    TFillTarget target;
    if (!MakeFillTarget(*spanRows.image, GClipPixelsAtOnce(clip), target)) return;
    // Each part filled; with the cover followed, a part that would end it
    // is not, and the walk stops (false).
    const auto fill = [&](const Rect& r, const GRGB& colour) __attribute__((always_inline)) {
        if (GSpanRowsLeavePixels(colour, spanRows)) return true;
        GGeoRect<long> pixels;
        if (!PartPixels(target, r, ox, oy, pixels)) return true;
        if constexpr (kFollowCover) {
            if (!GSpanRowsReplacePixels(colour, spanRows)) {
                cover->single = false;
                return false;
            }
            if (!cover->Add(GGeoRect<long>(pixels.left, pixels.top, pixels.right + 1, pixels.bottom + 1)))
                return false;
        }
        BlendPartInto(spanRows, target, pixels, colour);
        return true;
    };
    for (const auto& level : Levels()) {
        if (!everyLevel && !level->visible) continue;
        const GRGB* colours = level->colours;
        // An image meter's colour parts start wholly transparent.
        if (!GSpanRowsChangeAny(colours, std::size(level->colours), spanRows)) continue;
        float holdPx;
        const TLevelParts parts =
            GLayOutLevelParts(*this, *level, 0, crossExtent, scale.minPx, scale.maxPx, scale.thrPx, holdPx);
        if (parts.bar && !fill(parts.first, colours[GLevel::kBarColour])) return;
        if (parts.beyond && !fill(parts.second, colours[GLevel::kBarColour2])) return;
        if (parts.marker &&
            !fill(parts.markerRect, colours[parts.markerBeyond ? GLevel::kMarkerColour2 : GLevel::kMarkerColour]))
            return;
    }
}
