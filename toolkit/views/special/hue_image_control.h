#pragma once
// A one-value display that shows a picture whose hue follows the value:
// the picture recoloured to the hue of the colour that lies between two
// colours at the value's normalised position. It has no part to press.
// The recoloured copies are cached by the image layer under the picture's
// name and the hue, so values of one hue share one copy.

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/control.h"

class GHueImageControl : public GControl {
public:
    // Sender id 0, value 0 over [0, 0] until a parameter binds it.
    GHueImageControl(GView* parent, const TInfo& info);
    ~GHueImageControl() override = default;

    // The picture and the tile row shown of a multi-image; the shown copy
    // follows at the next value change. False for no picture, or for the
    // same picture and row.
    bool SetImage(const GRP<GImage>& image, long row);
    // The colours at the normalised values 0 and 1; the first byte is the
    // opacity.
    void SetColors(const GRGB& atMinimum, const GRGB& atMaximum);

    const GRP<GImage>& GetSourceImage() const { return source_; }
    const GRP<GImage>& GetShownImage() const { return shown_; }

    void Draw(GPort* port) override;

protected:
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    GRGB atMinimum_;
    GRGB atMaximum_;
    GRP<GImage> source_;
    GRP<GImage> shown_;
    long row_ = 0;
};
