#pragma once
// Inside the meters' .cpp files only: a bar meter redrawn alone puts its
// kept background and its levels straight into the root's screen image
// (GLevelMeterBar::DrawAloneIntoImage and GLevelMeterImageBar's), with the
// pixels the port path would put there.

#include <cstdint>

#include "toolkit/drawing/span_rows.h"
#include "toolkit/editors/meters/level_meter_bar.h"

// The image, the port's offset, origin (whole pixels) and clip as the
// root's port would have them, and the image's rows for source over.
struct TLevelMeterStraightTarget {
    const GRP<GImage>* image = nullptr;
    float offsetX = 0.0f, offsetY = 0.0f;
    GGeoPoint<float> origin;
    long ox = 0, oy = 0;
    GView::Rect portClip;
    GSpanRows rows;
};

// What the straight drawings keep with the meter between drawings: the
// target, which Begin sets afresh, and the scale's places while the
// settings they follow from stay as they were.
struct GLevelMeterBar::TStraightState {
    TLevelMeterStraightTarget target;
    struct TScaleMemo {
        bool valid = false;
        uint32_t min = 0, max = 0, threshold = 0;
        Rect meterRect;
        uint32_t orientation = 0, direction = 0;
        TScalePixels scale{};
    } scaleMemo;
};

struct GLevelMeterBarStraight {
    using Rect = GView::Rect;
    using Target = TLevelMeterStraightTarget;

    // Checks what drawing straight needs and works out the meter's target;
    // null, with nothing drawn, where the port path must draw.
    static Target* Begin(GLevelMeterBar& meter, const GRP<GImage>& image, const GView::Point& imageOrigin,
                         const Rect& clip);
    // The kept background put back, and the drawing noted, as the port path
    // does before the meter draws. The cut (half-open, in the image's
    // pixels; empty for none) is an area the drawing then covers with
    // opaque pixels whatever lies under them: the background need not go
    // there, and does not.
    static void Restore(GLevelMeterBar& meter, const Target& target, const GGeoRect<long>& cut = GGeoRect<long>());
    // The levels' parts filled into the target's rows, the meter
    // rectangle's corner at (ox, oy): as DrawLevels fills the visible ones
    // over the cross extent less crossShrink, or every one with everyLevel.
    static void FillLevelsInto(GLevelMeterBar& meter, const GSpanRows& spanRows, long ox, long oy, const Rect& clip,
                               bool everyLevel, float crossShrink);
    // Whether a drawing into the target is a rising bar's over a band of
    // some size: every level's holds where they were at the remembered
    // drawing or beyond, so that its new parts cover nearly all of the
    // band, and the background is left out under them.
    static bool RisesOverMostOfBand(const GLevelMeterBar& meter, const Target& target);

    // The meter's own drawing (GLevelMeterBar::DrawAloneIntoImage).
    static bool DrawAlone(GLevelMeterBar& meter, const GRP<GImage>& image, const GView::Point& imageOrigin,
                          const Rect& clip);

private:
    // Whether DrawAloneIntoImage can stand for the port path: a drawing
    // that would go straight into the port, with plain fills only.
    static bool CanDrawAloneIntoImage(const GLevelMeterBar& meter);
    static bool BeginInto(GLevelMeterBar& meter, const GRP<GImage>& image, const GView::Point& imageOrigin,
                          const Rect& clip, Target& target);
    static void RestoreInline(GLevelMeterBar& meter, const Target& target, const GGeoRect<long>& cut);
    // The kept background's rows inside the port's clip (image pixels)
    // straight into the image, the meter's corner at (ox, oy) = origin.
    static void PutBackgroundInto(GLevelMeterBar& meter, const GRP<GImage>& image, long ox, long oy,
                                  const Rect& portClip, const GGeoPoint<float>& origin, const GGeoRect<long>& cut);
    // The meter's ScalePixels, kept while the settings they follow from stay
    // as they were.
    static const GLevelMeterBar::TScalePixels& ScalePixels(GLevelMeterBar& meter);
    static bool HoldsRoseSinceDrawn(const GLevelMeterBar& meter);
    // FillLevelsInto's walk, with the parts filled followed in a cover or not.
    template <bool kFollowCover, class TCover>
    static void FillLevels(GLevelMeterBar& meter, const GSpanRows& spanRows, long ox, long oy, const Rect& clip,
                           bool everyLevel, float crossShrink, TCover* cover);
};
