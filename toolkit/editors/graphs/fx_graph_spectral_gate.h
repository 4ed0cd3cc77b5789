#pragma once
// The spectral band gate's picture: a black field with a vertical band (its
// edges and centre on a frequency axis) and level lines, four marker images
// placed at the band's edges and above and below the band's level line, and
// the overlay (image 0) on top. Images 1 and 2 are the left and right level
// markers, 3 and 4 the upper and lower ones; until all four are set the
// graph draws nothing.
//
// The editor tells the graph the step counts of the parameters it shows
// once, then hands it the current values on every refresh.

#include <cstdint>

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGraphSpectralGate : public GControl, public GImageArrayMixin {
public:
    static constexpr long kFirstIndex = 1;
    static constexpr long kLastIndex = 7;
    static constexpr int32_t kDefaultStepCount = 127;

    // The markers of the values the graph shows.
    enum MarkerIndex : long {
        kLeftLevel = 1,
        kRightLevel = 2,
        kUpperMarker = 3,
        kLowerMarker = 4,
        kBandLevel = 5,
        kBandWidth = 6,
        kBandCentre = 7,
    };

    // One value over [0, 0]; every step count 127.
    GFXGraphSpectralGate(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphSpectralGate() override = default;

    bool UseDirectDragDraw() const override { return true; }

    // Index 1 to 7 only; others are ignored.
    void SetStepCount(long index, int32_t count);
    // 0 for an index outside 1 to 7.
    int32_t GetStepCount(long index) const;

    // Places a marker or the band from the editor's value v, with levels
    // on a scale of 120 steps of the marker image's height (h):
    //   1, 2  y of the left or right level marker = h (120 - v) / 120 + 4
    //   3     upper marker's offset above the band's level line = h (v - 100) / 120
    //   4     lower marker's offset below it = h (100 - v) / 120
    //   5     band level line = step count 5 - round((height - 1) v / 120)
    //   6     band half-width = (width - 1) v / 20000 (v in hertz)
    //   7     band centre = (width - 1) v / step count 7
    // An index outside 1 to 7, a marker index whose image is missing, or a
    // band centre over a step count of 0 changes nothing. True when
    // something changed; the view is not redrawn.
    bool SetMarkerValue(long index, int32_t value);

    // Position of image 1 to 4 in the picture; (0, 0) for other ids.
    Point GetMarkerPosition(long image) const;
    float GetUpperOffset() const { return upperOffset_; }
    float GetLowerOffset() const { return lowerOffset_; }
    float GetLevelLine() const { return levelLine_; }
    float GetBandHalfWidth() const { return bandHalfWidth_; }
    float GetBandCentre() const { return bandCentre_; }

    void Draw(GPort* port) override;

private:
    static bool IsIndex(long index) { return index >= kFirstIndex && index <= kLastIndex; }
    static bool Store(float& field, float value);
    bool HasAllMarkers() const;
    void PlaceMarkers(const GRP<GImage>& picture);
    void DrawLines(GPort& port) const;

    // Kept from the first drawing to the end: the view never changes size.
    GRP<GImage> picture_;
    Point markers_[5];
    int32_t stepCounts_[kLastIndex + 1];
    float upperOffset_ = 0;
    float lowerOffset_ = 0;
    float levelLine_ = 0;
    float bandHalfWidth_ = 0;
    float bandCentre_ = 0;
};
