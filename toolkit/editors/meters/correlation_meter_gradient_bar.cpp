#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"

#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

namespace {

// How much darker a marker's outline is than the marker.
constexpr long kOutlineDarker = 100;

}  // namespace

GCorrelationMeterGradientBar::GCorrelationMeterGradientBar(GView* parent, const TInfo& info)
    : GCorrelationMeterImageBar(parent, info) {}

void GCorrelationMeterGradientBar::RebuildImages(bool all) {
    GCorrelationMeterImageBar::RebuildImages(all);
    BuildGradient();
}

void GCorrelationMeterGradientBar::BuildGradient() {
    const Rect bounds = GetBounds();
    const long width = static_cast<long>(bounds.Width());
    const long height = static_cast<long>(bounds.Height() - topInset - bottomInset);
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image) return;
    image->Fill(GRGB(0, 0, 0, 0));
    if (GRP<GPort> port = GPort::CreateForImage(image)) {
        GPath path(Rect(0, 0, float(width), float(height)));
        path.GILine::SetWidth(0);
        if (GRP<GGradient> gradient = GGradient::Create()) {
            gradient->SetStop(gradientStartColour, 0, 0.0f);
            gradient->SetStop(gradientEndColour, 1, 1.0f);
            gradient->SetType(kGradientHorizontal);
            gradient->SetInterpolation(0);
            path.GIFill::SetGradient(gradient);
            path.Draw(port.Get());
        }
    }
    image->SetName(kGradientName);
    image->SetPosition(0, topInset);
    SetImage(kGradientImage, image, 0);
}

void GCorrelationMeterGradientBar::DrawMarker(GPort* port, float value, const GRGB& colour, float height) {
    // The dark outline first, so that the line in the marker's own colour
    // stays visible inside it.
    const float x = MarkerX(value);
    port->GILine::SetWidth(1.0f);
    port->GILine::SetColor(colour.Darker(kOutlineDarker));
    port->FrameRect(Rect(x - 1.0f, 0.0f, x + 1.0f, height));
    port->GILine::SetColor(colour);
    port->DrawLine(x, 0.0f, x, height, false);
}

void GCorrelationMeterGradientBar::DrawMarks(GPort* port, float height) {
    if (!(GetFlags() & kHoldRange)) return;
    DrawHoldRange(port, height);
    if (GetFlags() & kLowestMarker) DrawMarker(port, GetLowestLatched(), lowestMarkerColour, height);
    if (GetFlags() & kHighestMarker) DrawMarker(port, GetHighestLatched(), highestMarkerColour, height);
}

void GCorrelationMeterGradientBar::DrawNeedle(GPort* port, float height) {
    // A vertical line as wide as the needle: a rectangle centred on the value.
    const float x = MarkerX(GetCorrelation());
    port->GIFill::SetColor(needleLineColour);
    port->FillRect(Rect(x - needleWidth * 0.5f, 0.0f, x + needleWidth * 0.5f, height));
    port->GIFill::SetColor(needleCoreColour);
    port->FillRect(Rect(x - 1.0f, 0.0f, x, height));
}

void GCorrelationMeterGradientBar::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    GRP<GPort> workPort = BeginFrame();
    if (!workPort) return;
    if (GRP<GImage> gradient = GetImage(kGradientImage))
        workPort->DrawImage(gradient.Get(), 0, static_cast<long>(topInset), 0, 0, gradient->GetWidth(), gradient->GetHeight());
    const float height = GetBounds().Height();
    DrawMarks(workPort.Get(), height);
    DrawNeedle(workPort.Get(), height);
    EndFrame(port);
}
