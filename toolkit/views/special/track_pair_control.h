#pragma once
// Four values shown as two pairs on two parallel, slanted tracks: values 0
// and 2 sit on the first track, 1 and 3 on the second, and each pair (A:
// 0 and 1, B: 2 and 3) is drawn as a segment across from one track to the
// other. A handle drags along its track; a segment's midpoint drags both
// values of its pair along together, or, pulled away from the middle line
// between the tracks, spreads them apart; four small value boxes drag up and
// down. The handles follow the values when the control is drawn, and presses
// find them where they were last drawn.
//
// Images: 0 an overlay over both pairs, 1 an overlay between pair B and A.

#include <array>

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/drawing/line.h"

class GTrackPairControl : public GControl, public GImageArrayMixin {
public:
    enum GPart : long { kHandlePart = 1, kPairPart = 2, kBoxPart = 3 };
    enum GImageId : long { kTopOverlay = 0, kMiddleOverlay = 1 };
    static constexpr GRGB kPairAColour{255, 255, 153, 0};
    static constexpr GRGB kPairBColour{255, 110, 255, 0};
    static constexpr GRGB kConnectorColour{255, 156, 95, 64};
    static constexpr GRGB kBandColour{255, 0, 0, 0};
    // Values 0 and 2 move on the first track, 1 and 3 on the second; the
    // middle line runs halfway between them.
    static constexpr GLine kFirstTrack{5, 79, 116, 4};
    static constexpr GLine kSecondTrack{60, 99, 134, 49};
    static constexpr GLine kMiddleLine{32.5f, 89, 125, 26.5f};

    GTrackPairControl(GView* parent, const TInfo& info, unsigned long tag);
    ~GTrackPairControl() override = default;

    // Where handle i and the midpoint of pair k were last drawn.
    const Point& GetHandle(long i) const { return handles_[static_cast<size_t>(i)]; }
    const Point& GetMidpoint(long pair) const { return midpoints_[static_cast<size_t>(pair)]; }
    const Rect& GetTextBox(long i) const { return boxes_[static_cast<size_t>(i)]; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    // The handles are placed when the control is drawn, not here.
    void UpdateValuePos(bool, bool, bool, long) override {}

private:
    static const GLine& TrackOf(long id) { return id == 0 || id == 2 ? kFirstTrack : kSecondTrack; }
    void PlaceHandles();
    long ValueAt(long id, float fraction) const;
    void TrackHandle(long id, const Point& p);
    void TrackPair(long pair, const Point& p);
    void TrackBox(long id, const Point& p);
    void DrawPair(const GRP<GPort>& port, long pair);
    void DrawTexts(const GRP<GImage>& canvas) const;

    Rect frame_;
    std::array<Point, 4> handles_;
    std::array<GLine, 2> segments_;
    std::array<Point, 2> midpoints_;
    std::array<float, 2> pressNorm_{};
    float pressCrossing_ = 0;
    std::array<Rect, 4> boxes_{Rect(11, 9, 24, 19), Rect(57, 9, 70, 19), Rect(11, 21, 24, 31),
                               Rect(57, 21, 70, 31)};
};
