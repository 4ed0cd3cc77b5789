#include "toolkit/editors/meters/level_meter_gradient_bar.h"

#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

GLevelMeterGradientBar::GLevelMeterGradientBar(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                               bool vertical, long valueCount)
    : GLevelMeterImageBar(parent, info, levelCount, scaleMode, vertical, valueCount) {}

void GLevelMeterGradientBar::SetActive(bool active) {
    GLevelMeterImageBar::SetActive(active);
    if (active) BuildBarImage();
}

void GLevelMeterGradientBar::BuildBarImage() {
    const Rect& meter = GetMeterRect();
    const long width = static_cast<long>(meter.right) - static_cast<long>(meter.left);
    const long height = static_cast<long>(meter.bottom) - static_cast<long>(meter.top);
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    // Without an image the old picture stays.
    if (!image) return;
    if (GRP<GPort> port = GPort::CreateForImage(image)) {
        image->Fill(GRGB(0, 0, 0, 0));
        // The picture covers the meter from its own corner: the meter draws
        // it in meter-rectangle coordinates.
        GPath path(Rect(0, 0, float(width), float(height)));
        path.GILine::SetWidth(0);
        GRP<GGradient> gradient = GGradient::Create();
        if (gradient) {
            gradient->SetStop(gradientColour2, 0, 0.0f);
            gradient->SetStop(gradientColour1, 1, 1.0f);
            gradient->SetType(IsVertical() ? kGradientVertical : kGradientHorizontal);
            gradient->SetInterpolation(0);
            path.GIFill::SetGradient(gradient);
            path.Draw(port.Get());
        }
    }
    image->SetName("LevelMeter_GradientScala");
    SetImage(kBarImage, image, 0);
}
