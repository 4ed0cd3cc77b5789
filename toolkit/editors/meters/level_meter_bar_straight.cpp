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
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/drawing/rect_pieces_outside.h"
#include "toolkit/drawing/rect_rounding.h"
#include "toolkit/drawing/span_rows.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_bar_layout.h"
#include "toolkit/editors/meters/level_meter_bar_straight.h"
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

// The parts a drawing filled, while every one is opaque and they make one
// rectangle together: single, with that rectangle (half-open) in rect, or
// empty while none was filled. A part inside the rectangle leaves it as it
// is; one that makes a rectangle with it (GJoinRects) widens it; any other
// ends the cover, and Add answers false.
struct TOpaqueCover {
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

}  // namespace

// What the port path checks before it draws straight: an opaque kept
// background, a work image that would be put in as it is, and levels drawn
// with plain fills only.
inline bool GLevelMeterBarStraight::CanDrawAloneIntoImage(const GLevelMeterBar& meter) {
    if (!meter.backgroundOpaque_ || !meter.background_ || !meter.work_) return false;
    const GMode workMode = meter.work_->GetFillMode();
    if (workMode.mode != kModeNormal && workMode.mode != kModeSrcOver) return false;
    if (workMode.channels != kChannelsAll || workMode.opacity != 255) return false;
    for (const auto& level : meter.Levels())
        if (level->visible && level->highlight != 0) return false;
    return true;
}

// Inlined into the bar's own drawing; the image bar calls Begin.
[[gnu::always_inline]] inline bool GLevelMeterBarStraight::BeginInto(GLevelMeterBar& meter, const GRP<GImage>& image,
                                                                     const GView::Point& imageOrigin,
                                                                     const Rect& clip, Target& target) {
    if (!image || image->GetFormat() != kPixelFormatARGB) return false;
    // A press keeps the pixels under the control from the port.
    if (meter.IsTracking() || meter.UseDirectDragDraw() || meter.GetBackgroundImage()) return false;
    const GBaseView* root = meter.GetRoot();
    if (!root || root->GetScale() != 1.0f || root->IsRenderingSingleView()) return false;
    // The port path prepares the images when it puts the background back.
    if (!meter.PrepareImages() || !CanDrawAloneIntoImage(meter)) return false;
    // The port's origin and clip, as the root's port over the screen image
    // and the view's SetupPort make them (offset, then point, as the port
    // adds them).
    target.offsetX = -imageOrigin.x;
    target.offsetY = -imageOrigin.y;
    target.origin = {target.offsetX + meter.GetFrame().left, target.offsetY + meter.GetFrame().top};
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

TLevelMeterStraightTarget* GLevelMeterBarStraight::Begin(GLevelMeterBar& meter, const GRP<GImage>& image,
                                                          const GView::Point& imageOrigin, const Rect& clip) {
    Target& target = meter.straight_->target;
    return BeginInto(meter, image, imageOrigin, clip, target) ? &target : nullptr;
}

// The kept background inside the clip, as PutBackground draws the image
// through the port: the area of the picture the clip meets, in whole
// pixels, put in as it is.
inline void GLevelMeterBarStraight::PutBackgroundInto(GLevelMeterBar& meter, const GRP<GImage>& image, long ox,
                                                      long oy, const Rect& portClip, const GGeoPoint<float>& origin,
                                                      const GGeoRect<long>& cut) {
    const GRP<GImage>& background = meter.background_;
    const GGeoRect<long> area = GImageAreaInClip(origin, portClip, static_cast<long>(background->GetWidth()),
                                                 static_cast<long>(background->GetHeight()));
    if (area.IsEmpty()) return;
    // The area lies inside the background, which GImageAreaInClip cut it to,
    // and so does every piece of it. A piece the image's clip leaves nothing
    // of copies nothing, as putting the whole area back would there.
    if (cut.left < cut.right && cut.top < cut.bottom && GCopyImageRectTakes(image.Get(), background.Get())) {
        GForEachPieceOutside(GGeoRect<long>(area.left + ox, area.top + oy, area.right + ox, area.bottom + oy), cut,
                             [&](const GGeoRect<long>& piece) {
                                 GCopyImageAreaInside(image.Get(), background.Get(), piece.left, piece.top,
                                                      piece.left - ox, piece.top - oy, piece.Width(),
                                                      piece.Height());
                             });
        return;
    }
    if (GCopyImageAreaInside(image.Get(), background.Get(), area.left + ox, area.top + oy, area.left, area.top,
                             area.Width(), area.Height()))
        return;
    const GMode blend = background->GetFillMode();
    background->SetFillMode(GMode(kModeSrc, 255));
    background->Blit(image, area.left + ox, area.top + oy, area.left, area.top, area.Width(), area.Height());
    background->SetFillMode(blend);
}

// Inlined into the bar's own drawing; the image bar calls Restore.
[[gnu::always_inline]] inline void GLevelMeterBarStraight::RestoreInline(GLevelMeterBar& meter, const Target& target,
                                                                         const GGeoRect<long>& cut) {
    PutBackgroundInto(meter, *target.image, target.ox, target.oy, target.portClip, target.origin, cut);
    const Rect clipInView(target.portClip.left - target.origin.x, target.portClip.top - target.origin.y,
                          target.portClip.right - target.origin.x, target.portClip.bottom - target.origin.y);
    meter.NoteDrawingIn(&clipInView, true);
}

void GLevelMeterBarStraight::Restore(GLevelMeterBar& meter, const Target& target, const GGeoRect<long>& cut) {
    RestoreInline(meter, target, cut);
}


// The scale places of the straight drawings follow from the settings kept
// with them and nothing else. The settings are compared bit for bit: a new
// value of any of them, even one equal to the old (zero of the other sign),
// works the places out again.
const GLevelMeterBar::TScalePixels& GLevelMeterBarStraight::ScalePixels(GLevelMeterBar& meter) {
    GLevelMeterBar::TStraightState::TScaleMemo& memo = meter.straight_->scaleMemo;
    const uint32_t min = std::bit_cast<uint32_t>(meter.GetMin()), max = std::bit_cast<uint32_t>(meter.GetMax()),
                   threshold = std::bit_cast<uint32_t>(meter.GetThreshold());
    if (!memo.valid || memo.min != min || memo.max != max || memo.threshold != threshold ||
        !GSameRectAtOnce(memo.meterRect, meter.meterRect_) || memo.orientation != meter.orientation_ ||
        memo.direction != meter.direction_)
        memo = {true, min, max, threshold, meter.meterRect_, meter.orientation_, meter.direction_, meter.ScalePixels()};
    return memo.scale;
}

// Below a few rows of a narrow meter, putting the whole band back costs less
// than the steps that would spare it.
bool GLevelMeterBarStraight::RisesOverMostOfBand(const GLevelMeterBar& meter, const Target& target) {
    constexpr float kLeastPixels = 128.0f;
    const Rect& clip = target.portClip;
    return (clip.right - clip.left) * (clip.bottom - clip.top) >= kLeastPixels && HoldsRoseSinceDrawn(meter);
}

bool GLevelMeterBarStraight::HoldsRoseSinceDrawn(const GLevelMeterBar& meter) {
    const auto& levels = meter.Levels();
    const auto& drawnLevels = meter.drawnLevels_;
    if (!meter.drawnValid_ || drawnLevels.size() != levels.size()) return false;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->GetHold() < drawnLevels[i].hold || levels[i]->GetHold2() < drawnLevels[i].hold2)
            return false;
    return true;
}

bool GLevelMeterBar::DrawAloneIntoImage(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip) {
    return GLevelMeterBarStraight::DrawAlone(*this, image, imageOrigin, clip);
}

bool GLevelMeterBarStraight::DrawAlone(GLevelMeterBar& meter, const GRP<GImage>& image,
                                       const GView::Point& imageOrigin, const Rect& clip) {
    Target& target = meter.straight_->target;
    if (!meter.HasStraightDrawing() || !BeginInto(meter, image, imageOrigin, clip, target)) return false;
    const GRP<GImage>& background = meter.background_;
    const Rect& meterRect = meter.meterRect_;
    const GGeoPoint<float>& origin = target.origin;
    const float offsetX = target.offsetX, offsetY = target.offsetY;
    const Rect picture(origin.x, origin.y, origin.x + static_cast<float>(background->GetWidth()),
                       origin.y + static_cast<float>(background->GetHeight()));
    Rect inside;
    if (!Rect::Intersect(inside, target.portClip, picture)) {
        RestoreInline(meter, target, GGeoRect<long>());
        return true;
    }
    // The clip and the origin as DrawStraight sets them, through the offset.
    const Rect levelClip((inside.left - offsetX) + offsetX, (inside.top - offsetY) + offsetY,
                         (inside.right - offsetX) + offsetX, (inside.bottom - offsetY) + offsetY);
    const long ox = Trunc(offsetX + ((origin.x - offsetX) + meterRect.left));
    const long oy = Trunc(offsetY + ((origin.y - offsetY) + meterRect.top));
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
    if (RisesOverMostOfBand(meter, target) && GCopyImageRectTakes(target.image->Get(), background.Get())) {
        TOpaqueCover cover;
        FillLevels<true>(meter, target.rows, ox, oy, levelClip, false, 1.0f, &cover);
        if (cover.single) {
            RestoreInline(meter, target, cover.rect);
            return true;
        }
    }
    RestoreInline(meter, target, GGeoRect<long>());
    FillLevels<false, TOpaqueCover>(meter, target.rows, ox, oy, levelClip, false, 1.0f, nullptr);
    return true;
}

// The levels' parts as DrawLevels (visible levels, the cross extent less
// crossShrink) or, with everyLevel, every level fills them through the
// port, its origin at the meter rectangle's corner (ox, oy).
void GLevelMeterBarStraight::FillLevelsInto(GLevelMeterBar& meter, const GSpanRows& spanRows, long ox, long oy,
                                            const Rect& clip, bool everyLevel, float crossShrink) {
    FillLevels<false, TOpaqueCover>(meter, spanRows, ox, oy, clip, everyLevel, crossShrink, nullptr);
}

template <bool kFollowCover, class TCover>
void GLevelMeterBarStraight::FillLevels(GLevelMeterBar& meter, const GSpanRows& spanRows, long ox, long oy,
                                        const Rect& clip, bool everyLevel, float crossShrink, TCover* cover) {
    using GLevel = GLevelMeter::GLevel;
    const Rect& meterRect = meter.meterRect_;
    const float crossExtent = (meter.IsVertical() ? meterRect.Width() : meterRect.Height()) - crossShrink;
    const GLevelMeterBar::TScalePixels& scale = ScalePixels(meter);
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
    for (const auto& level : meter.Levels()) {
        if (!everyLevel && !level->visible) continue;
        const GRGB* colours = level->colours;
        // An image meter's colour parts start wholly transparent.
        if (!GSpanRowsChangeAny(colours, std::size(level->colours), spanRows)) continue;
        float holdPx;
        const GLevelMeterBar::TLevelParts parts =
            GLayOutLevelParts(meter, *level, 0, crossExtent, scale.minPx, scale.maxPx, scale.thrPx, holdPx);
        if (parts.bar && !fill(parts.first, colours[GLevel::kBarColour])) return;
        if (parts.beyond && !fill(parts.second, colours[GLevel::kBarColour2])) return;
        if (parts.marker &&
            !fill(parts.markerRect, colours[parts.markerBeyond ? GLevel::kMarkerColour2 : GLevel::kMarkerColour]))
            return;
    }
}
