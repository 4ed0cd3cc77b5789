#pragma once
// A small knob of two stacked images and a mirrored pair of pointers.
// Dragging the lower image up or down changes value 0, the upper image
// value 1. Round (29, 28) at radius 25 the knob shows value 0 as two red
// pointers that sweep from the top in opposite directions (to 315 and to
// 225 degrees), and value 1 as the width of a translucent band round each
// pointer. Values 2 and 3 follow values 0 and 1, so that the mirrored
// pointer and band keep values of their own.
//
// Images: 0 the upper image at (7, 5), 1 the lower at (7, 27); each a
// multi-image whose column is 1 while it is dragged, else 0.

#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"

class GMirrorKnob : public GSliderRadial, public GImageArrayMixin {
public:
    enum GPart : long { kLowerPart = 1, kUpperPart = 2 };
    enum GImageId : long { kUpperImage = 0, kLowerImage = 1 };
    static constexpr GRGB kPointerColour{255, 255, 0, 0};
    static constexpr GRGB kBandColour{192, 57, 110, 100};
    // The look of both images while the knob is disabled.
    static constexpr uint32_t kDisabledMode = kModeValue;
    static constexpr uint8_t kDisabledOpacity = 140;

    GMirrorKnob(GView* parent, const TInfo& info, unsigned long tag);
    ~GMirrorKnob() override = default;

    long GetUpperPressed() const { return upperPressed_; }
    long GetLowerPressed() const { return lowerPressed_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    void UpdateValuePos(bool notify, bool edit, bool force, long id) override;

private:
    // The value a vertical drag of dy pixels (up positive) reaches from the
    // press: the whole range spans 150 pixels, the press at the start
    // value's place in it.
    long DraggedValue(long id, float dy) const;
    void DrawImages(const GRP<GImage>& canvas);
    void DrawBands(const GRP<GPort>& port);
    void DrawPointer(GPort& port, long record);

    long upperPressed_ = 0;
    long lowerPressed_ = 0;
    // The disabled look was put on the images and must come off again.
    bool disabledLook_ = false;
};
