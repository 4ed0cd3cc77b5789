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

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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
    float NormalizedToPixels(float x, bool relative) const override;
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
    bool PrepareImages();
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

    // Whether DrawAloneIntoImage's straight drawing gives this meter's
    // pixels: it repeats the plain bar's drawing and the plain image bar's,
    // so a subclass that draws anything otherwise says false.
    virtual bool HasStraightDrawing() const { return true; }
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
    // NormalizedToPixels along the axis (not relative), for every end of
    // every level of the meter: At gives the same value by the same steps.
    struct TAxisPlaces;
    TAxisPlaces AxisPlaces() const;
    void RememberDrawing();
    // Only the levels' holds, where the settings are known to be as drawn.
    void RememberHolds();

    bool DrawStraight(GPort* port, bool backgroundInPort);
    // PrepareImages where an image is missing or no longer fits the frame.
    bool PrepareImagesAfresh();
    // Where the scale's ends and the threshold lie, which every level's
    // layout needs: a meter of several levels works them out once.
    struct TScalePixels {
        float minPx, maxPx, thrPx;
    };
    TScalePixels ScalePixels() const;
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
    void BevelBeyond(GPort* port, const Rect& r, const GRGB& colour, long h, bool vertical);
    // The level's bar, the part beyond its threshold and its marker, across
    // a horizontal or a vertical meter.
    void DrawLevel(GPort* port, GLevel* level, float crossStart, float crossExtent, bool vertical);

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
    // The drawing straight into the root's screen image (DrawAloneIntoImage)
    // lives in the .cpp files, with what it keeps between drawings.
    friend struct GLevelMeterBarStraight;
    struct TStraightState;
    std::unique_ptr<TStraightState> straight_;
    // A level moved since the last settling of the dirty rectangle.
    bool bandPending_ = false;
    // The band the root's update pass asked for, with the settings found
    // as drawn, for the drawing that follows it; any drawing takes it.
    bool bandSettled_ = false;
    Rect settledBand_;
};
