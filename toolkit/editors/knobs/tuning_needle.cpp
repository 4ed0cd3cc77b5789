#include "toolkit/editors/knobs/tuning_needle.h"

#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control_look.h"

GFXTuningNeedle::GFXTuningNeedle(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre,
                                 float radius, float startAngle, float endAngle, long direction)
    : GFXKnob(parent, info, id, centre, radius, startAngle, endAngle, direction), valueText_(gDefaultText) {}

GFXTuningNeedle::~GFXTuningNeedle() = default;

GIText GFXTuningNeedle::ShownTextStyle() const {
    GIText style = valueText_;
    if (!IsEnabled()) {
        GRGB colour = style.GetTextColor();
        colour.a = kDisabledTextAlpha;
        style.SetColor(colour);
    }
    return style;
}

void GFXTuningNeedle::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    if (!DrawArcAndThumb(canvas, AngleTile())) return;
    const GGeoRect<float> box{kTextLeft, kTextTop, kTextRight, kTextBottom};
    const GIText style = ShownTextStyle();
    const std::string text = GetValueText(0);
    // With a font the text joins the composed picture, so the screen never
    // shows the knob without it; without one the port's font draws it over.
    if (style.GetTextFont() != 0) {
        if (GRP<GPort> imagePort = GPort::CreateForImage(canvas)) {
            imagePort->GIText::Assign(style);
            imagePort->DrawText(box, {0, 0}, text);
        }
        GControlDrawCanvas(port, canvas);
        return;
    }
    GControlDrawCanvas(port, canvas);
    if (!port) return;
    GPortSaver saver(port);
    // The port draws in control coordinates, as the canvas did.
    port->GIText::Assign(style);
    port->DrawText(box, {0, 0}, text);
}
