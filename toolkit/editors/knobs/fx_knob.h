#pragma once
// The effect editors' knob: a rotary control whose thumb is a film strip
// (image 0, one tile per step of the turn) drawn at the thumb position, and
// an optional value arc (image 2, as large as the control) of which only
// the part between the start (or aux) angle and the value angle shows.
//
// Hot spots: a press on an opaque pixel of the thumb drags the thumb (1),
// one inside the inner hit radius drags vertically (12), one on the ring
// between the inner and the outer hit radius turns the knob round (13).
// The hit radii start at radius - 7 and radius + 5. Dragging is the knob
// base's. Images 0 to 3 follow the editor's colour scheme.
//
// An optional pointer line (line style of part 0) runs from the centre
// along the value angle to the second radius, or to the radius while no
// second radius is set. The default style has width 0: no line.

#include <vector>

#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/editors/knobs/prepared_arc.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GFXKnob : public GSliderRadial, public GImageArrayMixin, public GLineInfoMixin {
public:
    enum GImageId : long { kThumbImage = 0, kArcImage = 2 };

    // One value; the geometry runs from startAngle to endAngle in the
    // direction (0 clockwise, the angle decreasing; other counter-clockwise).
    GFXKnob(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre, float radius,
            float startAngle, float endAngle, long direction);
    ~GFXKnob() override;
    // With one reference added for the caller.
    static GRP<GFXKnob> Create(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre,
                               float radius, float startAngle, float endAngle, long direction);

    // The image table and the knob record both have image offsets; the
    // knob's images are placed by the table's.
    using GImageArrayMixin::GetImageOffset;
    using GImageArrayMixin::SetImageOffset;

    GHotSpot HitTestHotSpot(const Point& point) override;
    void Draw(GPort* port) override;
    // A press starts by drawing what lies under the knob again: what the
    // last press read of it is read anew.
    bool RenderToImage() override;
    using GSliderRadial::RenderToImage;

protected:
    void HandleStyleChanged(long style, long tag) override;
    void ApplyScale(float factor) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    // During a drag only the part of the knob between its last shown look
    // and the new one is drawn again, when that part is known.
    void InvalidateChangeForRedrawNow() override;
    void RedrawNowEnded() override { arcSameInRedraw_ = false; }

    // The thumb test: whether the point hits an opaque pixel of the thumb
    // in the tile at the normalised position; a hit stores the drag offset
    // from the thumb position.
    bool HitThumb(const Point& point, float tile);
    // The thumb's tile position from the value angle with offset over a
    // whole turn.
    float AngleTile() const;
    // Draws the lit part of the value arc and the thumb in the tile into the
    // canvas. False when no copy of the arc image could be made: the
    // control then draws nothing.
    bool DrawArcAndThumb(const GRP<GImage>& canvas, float thumbTile);
    // The pointer line of the current value angle onto the canvas.
    void DrawPointerLine(const GRP<GImage>& canvas);

private:
    // What a drawing of the knob shows that a value change moves: the value
    // angle, the thumb's and the pointer line's boxes, with what they are
    // drawn from (local coordinates).
    struct TLook {
        float valueAngle = 0;
        GGeoRect<float> thumb, line;
        long hotSpotState = 0;
        const GImage* thumbImage = nullptr;
        bool operator==(const TLook&) const = default;
    };
    TLook CurrentLook() const;
    // The part of the knob that differs between the shown look and now:
    // false when it is not known, and then the whole knob is drawn.
    // Compares the arc picture with what it was prepared from when the
    // value angle moved (`arcCompared`).
    bool ChangeSinceShown(const TLook& now, GGeoRect<float>& changed, bool& arcCompared) const;
    // The box of the pixels whose lit state differs between two value
    // angles: the sector between them along the turn, out to the pie's
    // reach, within the arc picture.
    GGeoRect<float> SweptSector(float fromAngle, float toAngle) const;
    // After a drawing: whether the screen now shows the look drawn
    // everywhere, given the part of the knob that was drawn.
    void NoteShownLook(const GGeoRect<long>& drawn);
    // The part of the knob the port draws into, in local whole pixels;
    // the whole knob, not `known`, for a port that scales its drawing.
    GGeoRect<long> LocalClip(GPort* port, bool& known) const;

    bool DrawThumb(const GRP<GImage>& canvas, float thumbTile);
    // The thumb's tile onto the target with the knob's corner at (dx, dy).
    void DrawThumbTile(const GRP<GImage>& target, float thumbTile, long dx, long dy);
    // The image the lit arc is cut from: kept from one drawing to the next,
    // so that a drag step allocates none, and cleared to what a new copy of
    // the arc picture holds. Null when a new copy must be made.
    GRP<GImage> TakeArcCopy();
    // Draws the arc picture, outside the pie that hides the unlit part,
    // onto the canvas in the very bytes that cutting a copy of it and
    // drawing that copy would give, without the copy. False, with the
    // canvas untouched, where that is not possible: the copy does it then.
    // The target may be another image with the knob's corner at (dx, dy).
    bool DrawLitArcDirectly(GImage& target, long dx, long dy, float litFrom, float litTo);
    // A drag step's drawing of the part `clip` (local pixels) straight onto
    // the port's image, over the pixels the root just put back from under
    // the knob, where those are what the canvas would begin with: the same
    // pixels without the canvas's two copies. False, with nothing drawn,
    // where that is not so.
    bool DrawOntoKeptBackground(GPort* port, const GGeoRect<long>& clip);
    // Whether the pixels kept from under the knob are the very bytes of the
    // background the canvas copies; compared once a press.
    bool KeptBackgroundIsCanvasBackground();
    // What lies under the knob, in an image kept from one drawing to the
    // next during a press, so that a drag step allocates none.
    GRP<GImage> TakeCanvas(const GGeoRect<long>& clip);
    // Whether the canvas just drawn is opaque without reading it: see the
    // definition. The background is read once a press.
    bool CanvasStaysOpaque();
    // What a press keeps of the background it read goes: the press began
    // (the background is drawn again) or ended.
    void EndPressDrawing();

    GRP<GImage> arcCopy_;
    GRP<GImage> canvas_;
    std::vector<GFXPixelRun> hiddenRuns_;
    GFXPreparedArc preparedArc_;
    // The background whose opacity was read in this press, held so that no
    // other image takes its address meanwhile.
    GRP<GImage> opacityReadFrom_;
    bool backgroundOpaque_ = false;
    // The kept pixels and the background last compared in this press, held
    // for the same reason, and whether they were the same.
    GRP<GImage> keptComparedFrom_, keptComparedTo_;
    bool keptIsBackground_ = false;
    // The look the screen shows of the knob during a press, from its last
    // drawing over the kept background; and the look and part of the knob
    // the last drag step asked to draw.
    TLook shown_, asked_;
    GGeoRect<float> askedArea_;
    bool shownKnown_ = false, askedKnown_ = false;
    // Within one RedrawNow: the arc picture was just found unchanged, so
    // its drawing need not compare it again.
    bool arcSameInRedraw_ = false;
};
