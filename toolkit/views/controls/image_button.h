#pragma once
// Buttons drawn from images: either one image per state image under ids
// 0..6, or one tiled image under id 0 whose tile columns are the seven
// state images and whose tile rows are frames (SetFrameIndex 0 or more).
//
//   state images: 0 off, 1 pressed, 2 on, 3 dimmed off, 4 dimmed on,
//                 5 highlighted off, 6 highlighted on
//
// A disabled button shows the dimmed images, one in an inactive window too;
// a hovered one the highlighted images when its tiled image has them. Where
// the image is transparent (alpha below 192) a button whose hit rectangle
// is its frame lets clicks through to the views below it.
//
// GImageButton2 is a radio button: a press of the toggle kind always turns
// it on, never off; only a value set from outside (a group) turns it off.

#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GImageButton : public GButton, public GImageArrayMixin {
public:
    enum GStateImage : long {
        kImageOff = 0,
        kImagePressed = 1,
        kImageOn = 2,
        kImageDimmedOff = 3,
        kImageDimmedOn = 4,
        kImageHighlightedOff = 5,
        kImageHighlightedOn = 6,
    };
    // Bits of the highlight mode.
    enum GHighlightBit : long { kHighlightOnHover = 1, kHighlightAlways = 2 };
    // Separate images by id rather than tiles of image 0.
    static constexpr long kNoFrame = -1;

    GImageButton(GView* parent, const TInfo& info, long tag, long kind);

    void Draw(GPort* port) override;
    // point in root coordinates: the view tree's hit search asks it.
    bool ContainsPoint(const Point& point) override;
    bool IsPointInside(const Point& point, const GHotSpot& hotSpot) override;

    virtual long GetFrameIndex() const { return frameIndex_; }
    // Takes effect at the next drawing.
    virtual void SetFrameIndex(long index) { frameIndex_ = index; }
    // False when unchanged.
    virtual bool SetHighlightMode(long mode, bool redraw);
    long GetHighlightMode() const { return highlightMode_; }
    // Highlighted always, or hovered since the last press; and image 0 is
    // tiled with the highlighted columns.
    virtual bool UsesHighlightImages();
    // True when changed.
    virtual bool SetHoverFlag(bool on);
    bool GetHoverFlag() const { return hoverFlag_; }

    // The state image that the next drawing shows.
    long ChooseStateImage();

protected:
    bool HandleMouseMoved(const Point& point, long kind) override;
    // The highlight ends with a click.
    void TrackMouseBegin(const GHotSpot& hotSpot) override;

    // Draws a state image: image id = the state image when there are no
    // frames, else that tile column of image 0 in the row of the frame.
    void DrawStateImage(GPort* port, long image);
    // The dimmed state image of a disabled button: the image of that id
    // when there are no frames and it has one, else that tile column of
    // image 0 (the image whole when it has no tiles).
    void DrawDimmed(GPort* port);

    // The radio press and release of GImageButton2 and GLightButton2.
    void TrackRadioPress();
    void ReleaseRadioPress(const GHotSpot& hotSpot, bool inside);

private:
    // The alpha rule of clicks, point in local coordinates.
    bool TakesClickAt(const Point& point);
    long DimmedImage() const;

    long frameIndex_ = kNoFrame;
    long highlightMode_ = kHighlightOnHover;
    bool hoverFlag_ = false;
};

class GImageButton2 : public GImageButton {
public:
    using GImageButton::GImageButton;

protected:
    void TrackMouse(const GHotSpot&, bool, bool) override { TrackRadioPress(); }
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override {
        ReleaseRadioPress(hotSpot, inside);
    }
};
