#pragma once
// The level meter drawn as coloured bars: the levels lie along one axis of
// a meter rectangle (vertical bars grow from the bottom edge upward,
// horizontal ones from the left edge; reversed ones from the top or the
// right edge), each a bar up to its hold, in its second colour beyond the
// threshold, with an optional bevel and a marker at its second hold.
//
// The meter draws off screen: what lies behind it is captured into a
// background image, and every redraw copies that into a work image, draws
// the bars there and puts the result into the port in one step, so a
// falling hold never makes the parent redraw. The background is captured
// afresh whenever the meter is activated again, so that a meter shown again
// over a changed parent shows the new picture.
//
// The meter remembers what its last complete drawing showed. While nothing
// but the holds moved since, a redraw request invalidates only the bands
// of rows (or columns) around the old and new ends of the bars and the old
// and new markers: drawn clipped to them, the meter leaves the pixels a
// full redraw would. Main thread only.

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/drawing/rect_equal_at_once.h"
#include "toolkit/drawing/span_rows.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/images/image.h"

class GPort;

class GLevelMeterBar : public GLevelMeter {
public:
    // The float rectangles of one level, in meter-rectangle coordinates.
    struct TLevelParts {
        bool bar = false;  // the part below the threshold
        Rect first;
        bool beyond = false;  // the part beyond the threshold
        Rect second;
        bool marker = false;
        Rect markerRect;
        bool markerBeyond = false;  // the marker takes the beyond colour
    };

    GLevelMeterBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical, long valueCount);
    ~GLevelMeterBar() override;

    GLevelMeterBar* SetVertical(bool vertical);
    bool IsVertical() const { return (orientation_ & 1u) != 0; }
    // Fall rates set before keep their value: they are spans, which the
    // direction does not change.
    bool SetReversed(bool reversed);
    bool IsReversed() const { return (direction_ & 1u) != 0; }
    // Kept inside the view's frame; false when the kept rectangle is the one stored.
    bool SetMeterRect(const Rect& rect);
    bool SetMeterRect(float left, float top, float right, float bottom) {
        return SetMeterRect(Rect(left, top, right, bottom));
    }
    const Rect& GetMeterRect() const { return meterRect_; }

    // Positions count from the meter rectangle's top-left corner; a
    // relative conversion (a span) leaves out the vertical flip and the
    // reversal. An empty range or a meter without extent puts every value at
    // the zero end.
    // The bar's own layout calls it by name, so that a tick's many
    // conversions go without a call each.
    float NormalizedToPixels(float x, bool relative) const override {
        const float width = meterRect_.Width(), height = meterRect_.Height();
        if (GetMax() - GetMin() == 0.0f) {
            if (relative) return 0.0f;
            if (IsVertical()) return IsReversed() ? 0.0f : height;
            return IsReversed() ? width : 0.0f;
        }
        if (relative) return (IsVertical() ? height : width) * x;
        if (IsReversed()) x = 1.0f - x;
        return IsVertical() ? height * (1.0f - x) : width * x;
    }
    float PixelsToNormalized(float px, bool relative) const override;
    virtual float ValueToPixels(float v, bool relative) const;
    virtual float PixelsToValue(float px, bool relative) const;

    // Where the parts of a level lie for the cross range start .. start + extent.
    TLevelParts LayoutLevel(const GLevel& level, float crossStart, float crossExtent) const {
        float holdPx, thrPx;
        return LayoutLevel(level, crossStart, crossExtent, holdPx, thrPx);
    }

    // Renders what lies behind the meter into the kept background; asked
    // only while there is none.
    virtual void CaptureBackground();
    virtual void DrawLevelHorizontal(GPort* port, GLevel* level, float crossStart, float crossExtent);
    virtual void DrawLevelVertical(GPort* port, GLevel* level, float crossStart, float crossExtent);
    // The activation hook: active drops the captured background, so that
    // the next drawing captures what lies behind the meter then.
    virtual void SetActive(bool active);

    void Draw(GPort* port) override;
    bool RestoreKeptBackground(GPort* port) override;
    // A plain bar meter that would draw straight into the port puts its
    // kept background and its levels straight into the root's screen image
    // instead, with the same pixels; false leaves the drawing to the port.
    bool DrawAloneIntoImage(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip) override;

    const GRP<GImage>& GetBackground() const { return background_; }
    const GRP<GImage>& GetWorkImage() const { return work_; }

protected:
    void HandleActiveChanged(bool active) override { SetActive(active); }
    void HandleVisibilityChanged(bool shown) override;

    // Captures the background when there is none and makes sure the work
    // image and its port match it; false when there is nothing to draw with.
    // Inline where both images already fit the frame, as on every tick.
    bool PrepareImages() {
        const Rect& frame = GetFrame();
        const long width = static_cast<long>(frame.Width()), height = static_cast<long>(frame.Height());
        if (background_ && background_->GetWidth() == width && background_->GetHeight() == height && work_ &&
            work_->GetWidth() == width && work_->GetHeight() == height)
            return true;
        return PrepareImagesAfresh();
    }
    // The work image with the background copied in, and its port with the
    // meter's drawing modes and the origin at the meter rectangle; null when
    // the meter cannot draw.
    GPort* BeginWork();
    void DrawLevels(GPort* port, float crossShrink);
    // Puts the work image into the destination port.
    void FinishWork(GPort* port);
    GPort* GetWorkPort() const { return workPort_.Get(); }
    // Whether drawing the background and the levels straight into the port
    // gives the work image's pixels there; false when the work image is
    // needed.
    bool CanDrawStraight(GPort* port) const;
    // The kept background into the port as it is, inside the port's clip.
    void PutBackground(GPort* port);

    // Whether moving a hold changes only the pixels near its old and new
    // places; a meter that draws more than its levels answers false and is
    // redrawn whole on every request.
    virtual bool DrawsOnlyItsLevels() const { return true; }
    // The picture the levels reveal, part of what a drawing depends on.
    virtual const GImage* LevelPicture() const { return nullptr; }
    // Marks the meter dirty; the bands are worked out once, when the root
    // settles the dirty rectangle, however many levels moved before.
    void RedrawLevels() override;
    void SettleDirtyRect() override;
    // Whether the root put the kept background into this port right before
    // this drawing; answered once per drawing.
    bool TakeRestored(const GPort* port) { return std::exchange(restoredInto_, nullptr) == port; }
    // Called by a drawing into the port once the images are prepared. Only
    // a drawing over the background the root restored in the screen image
    // is known to be what the screen shows: it is remembered when the
    // port's clip takes in every pixel that changed since the last
    // remembered drawing. Any other drawing forgets, so that the next
    // request redraws the whole meter.
    void NoteDrawing(const GPort* port, bool overRestored);
    // The same with the port's clip in view coordinates; null where the
    // port draws at another scale than 1.
    void NoteDrawingIn(const Rect* clipInView, bool overRestored);

    // A drawing straight into the root's screen image (DrawAloneIntoImage):
    // the image, the port's offset, origin (whole pixels) and clip as the
    // root's port would have them, and the image's rows for source over.
    struct TStraightTarget {
        const GRP<GImage>* image = nullptr;
        float offsetX = 0.0f, offsetY = 0.0f;
        GGeoPoint<float> origin;
        long ox = 0, oy = 0;
        Rect portClip;
        GSpanRows rows;
    };
    // The target of the drawing straight into the screen image, kept with
    // the meter: made afresh on the stack, it was cleared whole for every
    // meter of every tick (a string store costing as much as the checks
    // that fill it), and BeginStraight sets every field before it answers
    // true.
    TStraightTarget straightTarget_;
    // Checks what drawing straight needs and works out the target; false,
    // with nothing drawn, where the port path must draw.
    bool BeginStraight(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip, TStraightTarget& target);
    // The kept background put back, and the drawing noted, as the port path
    // does before the meter draws. The cut (half-open, in the image's
    // pixels; empty for none) is an area the drawing then covers with
    // opaque pixels whatever lies under them: the background need not go
    // there, and does not.
    void RestoreStraight(const TStraightTarget& target, const GGeoRect<long>& cut = GGeoRect<long>());
    // The levels' parts filled into the target's rows, the meter
    // rectangle's corner at (ox, oy): as DrawLevels fills the visible ones
    // over the cross extent less crossShrink, or every one with everyLevel.
    void FillLevelsInto(const GSpanRows& spanRows, long ox, long oy, const Rect& clip, bool everyLevel,
                        float crossShrink);
    // Whether a drawing into the target is a rising bar's over a band of
    // some size: every level's holds where they were at the remembered
    // drawing or beyond, so that its new parts cover nearly all of the
    // band, and the background is best left out under them. Below a few
    // rows of a narrow meter, putting the whole band back costs less than
    // the steps that would spare it.
    bool RisesOverMostOfBand(const TStraightTarget& target) const {
        constexpr float kLeastPixels = 128.0f;
        const Rect& clip = target.portClip;
        return (clip.right - clip.left) * (clip.bottom - clip.top) >= kLeastPixels && HoldsRoseSinceDrawn();
    }
    bool HoldsRoseSinceDrawn() const;
    void ForgetDrawing() {
        drawnValid_ = false;
        bandSettled_ = false;
    }

private:
    // What one level's drawing depended on.
    struct TDrawnLevel {
        float hold = 0.0f;
        float hold2 = 0.0f;
        GRGB colours[4];
        float hold2Width = 0.0f;
        uint8_t highlight = 0;
        bool visible = false;
        bool showHold = false;
        bool showHold2 = false;
    };
    // Everything but the holds is as it was at the remembered drawing.
    // Where it is, the band of what the holds' moves since changed goes
    // into band: in view coordinates, whole pixels, empty when no hold
    // moved. The settings are compared in the same walk over the levels.
    bool SameSettingsAsDrawn(Rect& band) const;
    // NormalizedToPixels along the axis (not relative) with its choices
    // made once: a tick places every end of every level of a meter with the
    // same ones. At gives the same value, worked out by the same steps.
    struct TAxisPlaces {
        bool flat;       // an empty range: every value at `fixed`
        bool reversed;
        bool vertical;
        float fixed;
        float extent;    // the height of a vertical meter, else the width
        float At(float x) const {
            if (flat) return fixed;
            if (reversed) x = 1.0f - x;
            return vertical ? extent * (1.0f - x) : extent * x;
        }
    };
    TAxisPlaces AxisPlaces() const {
        const float width = meterRect_.Width(), height = meterRect_.Height();
        const bool vertical = IsVertical(), reversed = IsReversed();
        const float fixed = vertical ? (reversed ? 0.0f : height) : (reversed ? width : 0.0f);
        return {GetMax() - GetMin() == 0.0f, reversed, vertical, fixed, vertical ? height : width};
    }
    void RememberDrawing();
    // Only the levels' holds, where the settings are known to be as drawn.
    void RememberHolds();

    bool DrawStraight(GPort* port, bool backgroundInPort);
    // BeginStraight and RestoreStraight as this class's own drawing takes
    // them, inlined there: the steps of a tick's every meter.
    bool BeginStraightInline(const GRP<GImage>& image, const Point& imageOrigin, const Rect& clip,
                             TStraightTarget& target);
    void RestoreStraightInline(const TStraightTarget& target, const GGeoRect<long>& cut);
    // FillLevelsInto's walk, with the parts filled followed in a cover
    // (TOpaqueCover) or not: a drawing that follows none spends nothing on
    // it.
    struct TOpaqueCover;
    template <bool kFollowCover>
    void FillLevels(const GSpanRows& spanRows, long ox, long oy, const Rect& clip, bool everyLevel, float crossShrink,
                    TOpaqueCover* cover);
    // PrepareImages where an image is missing or no longer fits the frame.
    bool PrepareImagesAfresh();
    // Whether DrawAloneIntoImage can stand for the port path: a drawing
    // that would go straight into the port, with plain fills only.
    bool CanDrawAloneIntoImage() const;
    // The kept background's rows inside the port's clip (image pixels)
    // straight into the image, the meter's corner at (ox, oy) = origin.
    void PutBackgroundInto(const GRP<GImage>& image, long ox, long oy, const Rect& portClip,
                           const GGeoPoint<float>& origin, const GGeoRect<long>& cut);
    // Where the scale's ends and the threshold lie, which every level's
    // layout needs: a meter of several levels works them out once.
    struct TScalePixels {
        float minPx, maxPx, thrPx;
    };
    TScalePixels ScalePixels() const;
    // The same for the straight drawings, kept from tick to tick: they run
    // for this class and the image bar alone, whose scale places follow
    // from the settings kept with them and nothing else. The settings are
    // compared bit for bit: a new value of any of them, even one equal to
    // the old (zero of the other sign), works the places out again.
    const TScalePixels& StraightScalePixels() {
        TScaleMemo& memo = scaleMemo_;
        const uint32_t min = std::bit_cast<uint32_t>(GetMin()), max = std::bit_cast<uint32_t>(GetMax()),
                       threshold = std::bit_cast<uint32_t>(GetThreshold());
        if (!memo.valid || memo.min != min || memo.max != max || memo.threshold != threshold ||
            !GSameRectAtOnce(memo.meterRect, meterRect_) || memo.orientation != orientation_ ||
            memo.direction != direction_)
            memo = {true, min, max, threshold, meterRect_, orientation_, direction_, ScalePixels()};
        return memo.scale;
    }
    // The layout, with the hold's and the threshold's places it found, which
    // the drawing of the bevels needs too.
    TLevelParts LayoutLevel(const GLevel& level, float crossStart, float crossExtent, float& holdPx,
                            float& thrPx) const {
        const TScalePixels scale = ScalePixels();
        thrPx = scale.thrPx;
        return LayoutLevel(level, crossStart, crossExtent, scale, holdPx);
    }
    TLevelParts LayoutLevel(const GLevel& level, float crossStart, float crossExtent, const TScalePixels& scale,
                            float& holdPx) const;
    void FillPart(GPort* port, const Rect& r, const GRGB& colour);
    void EdgeLine(GPort* port, float x0, float y0, float x1, float y1, const GRGB& colour);
    // The edges of the part below the threshold, highlight h.
    void BevelHorizontal(GPort* port, const Rect& r, const GRGB& colour, long h, float holdPx, float thrPx);
    void BevelVertical(GPort* port, const Rect& r, const GRGB& colour, long h, float holdPx, float thrPx);

    Rect meterRect_;
    GRP<GImage> background_;
    // Every pixel of the kept background is opaque.
    bool backgroundOpaque_ = false;
    // The port RestoreKeptBackground last put the background into, until
    // the next drawing.
    const GPort* restoredInto_ = nullptr;
    GRP<GImage> work_;
    // Kept with the work image: a redraw opens no new port.
    GRP<GPort> workPort_;
    uint32_t orientation_;
    uint32_t direction_ = 0;
    // Counts the captures, so that a drawing knows its background is new.
    uint64_t backgroundCaptures_ = 0;

    // The remembered drawing; kept with its capacity, so a tick allocates nothing.
    bool drawnValid_ = false;
    Rect drawnFrame_;
    Rect drawnMeterRect_;
    float drawnMin_ = 0.0f, drawnMax_ = 0.0f, drawnThreshold_ = 0.0f;
    uint32_t drawnOrientation_ = 0, drawnDirection_ = 0;
    uint64_t drawnCapture_ = 0;
    const GImage* drawnPicture_ = nullptr;
    std::vector<TDrawnLevel> drawnLevels_;
    struct TScaleMemo {
        bool valid = false;
        uint32_t min = 0, max = 0, threshold = 0;
        Rect meterRect;
        uint32_t orientation = 0, direction = 0;
        TScalePixels scale{};
    };
    TScaleMemo scaleMemo_;
    // A level moved since the last settling of the dirty rectangle.
    bool bandPending_ = false;
    // The band the root's update pass asked for, with the settings found
    // as drawn, for the drawing that follows it; any drawing takes it.
    bool bandSettled_ = false;
    Rect settledBand_;
};
