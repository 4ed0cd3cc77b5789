#pragma once
// A bar meter that shows level 0 by revealing a picture of the full-scale
// bar (image 2 of its image table, as large as the meter) from the zero end
// of the scale up to the hold, with a bevel and a revealed hold marker. The
// other levels, and level 0's colour parts, are drawn as colour bars on
// top; level 0's colours start transparent, so its colour parts show only
// when the owner gives it colours. At least one column (or row) of the
// picture is always shown. Main thread only.

#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GLevelMeterImageBar : public GLevelMeterBar, public GImageArrayMixin {
public:
    // The image id of the full-scale bar picture.
    static constexpr long kBarImage = 2;

    GLevelMeterImageBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                        long valueCount);
    ~GLevelMeterImageBar() override = default;

    // Reveal the bar picture for the level into the target (the work image
    // while drawing) over the cross range start .. start + extent.
    virtual void DrawImageHorizontal(const GRP<GImage>& target, GLevel* level, float crossStart, float crossExtent);
    virtual void DrawImageVertical(const GRP<GImage>& target, GLevel* level, float crossStart, float crossExtent);

    void Draw(GPort* port) override;
    // As DrawBarStraight draws through the port, straight into the root's
    // screen image; false leaves the drawing to the port.
    bool DrawAloneIntoImage(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip) override;

protected:
    // A port onto the target with its origin at the image's corner: the
    // work port while drawing, else a new one (null when none opens).
    GRP<GPort> PortOnto(const GRP<GImage>& target);
    const GImage* LevelPicture() const override { return PeekImage(kBarImage); }

private:
    // Where level 0 reveals the picture over the cross range a .. a + b:
    // the bar from the scale's zero end up to the hold and, where the
    // second hold shows, its marker. minPx and maxPx are the scale's ends,
    // whole pixels.
    struct TRevealed {
        Rect bar;
        bool marker = false;
        Rect markerRect;
    };
    TRevealed RevealedHorizontal(const GLevel& level, float a, float b, float minPx, float maxPx) const;
    TRevealed RevealedVertical(const GLevel& level, float a, float b, float minPx, float maxPx) const;
    // The revealed parts copied from the picture into target, the bar's
    // highlight over it.
    void DrawRevealed(const GRP<GImage>& target, const GLevel& level, const TRevealed& parts);
    // The revealed parts as they go straight into the root's screen image,
    // cut to area (work image pixels), as CopyBar puts each into it: the
    // picture's areas, each copied where it is known opaque. A picture that
    // is the screen image itself is read for opacity only as each part goes
    // in (readAtPut), since the parts before it change it.
    struct TRevealPlan {
        GGeoRect<long> parts[2];
        bool opaque[2] = {false, false};
        int count = 0;
        bool readAtPut = false;
    };
    void PlanRevealed(GImage* bar, const TRevealed& parts, const GGeoRect<long>& area, const GRP<GImage>& image,
                      TRevealPlan& plan) const;
    // Kept with the meter, as the straight target is, rather than cleared
    // on the stack at every drawing.
    TRevealPlan revealPlan_;
    // The planned parts into the image, the work image's corner at (x, y).
    void PutRevealedInto(GImage* bar, const TRevealPlan& plan, const GRP<GImage>& image, long x, long y);
    // Where the plan copies opaque pixels of the picture whatever lies
    // under them, in the image's pixels (half-open): its largest such part,
    // or the empty rectangle.
    static GGeoRect<long> RevealedCover(GImage* bar, const TRevealPlan& plan, const GRP<GImage>& image, long x,
                                        long y);
    // Sets the part of the work image a drawing makes, with the background
    // copied in and the work port clipped to it; false when it is empty.
    bool BeginWorkArea(const GPort& port);
    void EndWorkArea();
    // The picture and the levels straight into the port, when that gives
    // the pixels the work image would put there; false when the work image
    // is needed.
    bool DrawBarStraight(GPort* port, bool backgroundInPort);
    // Level 0's picture into the work image (or the straight port).
    void DrawPicture();
    void DrawAllLevels(GPort* port);
    void CopyBar(GImage* bar, const GRP<GImage>& target, const Rect& r);
    void Highlight(const GRP<GImage>& target, const Rect& r, uint8_t h);

    // In work-image pixels; outside a drawing, as large as any image.
    GGeoRect<long> workArea_{0, 0, 1L << 30, 1L << 30};
    // While drawing straight, the port that takes what the work image would.
    GPort* straightPort_ = nullptr;
};
