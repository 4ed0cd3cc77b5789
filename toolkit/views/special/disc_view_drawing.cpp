// How the disc looks: on a copy of what lay under it, the face as it
// stands, and during a turn the knob's thumb carried round with it.

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/special/background_canvas.h"
#include "toolkit/views/special/disc_view.h"

void GKV7Disc::DrawContent(GPort* port) {
    background_ = GCopyBackground(port, GetBounds());
    EnsureFace();
    GView::DrawContent(port);
}

bool GKV7Disc::EnsureFace() {
    if (face_) return true;
    const long width = static_cast<long>(std::ceil(GetFrame().Width()));
    const long height = static_cast<long>(std::ceil(GetFrame().Height()));
    face_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!face_) return false;
    face_->Fill(kFaceBackground, kChannelsAll);
    DrawImageInto(face_, 0);
    return true;
}

void GKV7Disc::Draw(GPort* port) {
    if (!background_ || !face_) return;
    GPortSaver saver(port);
    GRP<GImage> canvas = GImage::CreateLike(background_);
    if (!canvas) return;
    canvas->Copy(*background_);
    face_->SetPosition(0, 0);
    face_->DrawInto(canvas);
    GSliderRadial* knob = ThumbKnob();
    if (IsTurning() && thumbImage_ && knob != nullptr) {
        const Point at = Turned(thumbPoint_, angle_);
        const Point offset = knob->GetThumbOffset(0);
        thumbImage_->SetPosition(std::round(at.x) - offset.x, std::round(at.y) - offset.y);
        thumbImage_->DrawInto(canvas);
    }
    GDrawCanvas(port, canvas);
}
