#include "toolkit/editors/meters/image_correlation_meter.h"

#include "toolkit/drawing/port.h"

GImageCorrelationMeter::GImageCorrelationMeter(GView* parent, const TInfo& info)
    : GCorrelationMeterImageBar(parent, info) {}

GView::Point GImageCorrelationMeter::NeedlePosition() const {
    const Point offset = GetImageOffset(kNeedleImage);
    return {MarkerX(GetCorrelation()) + offset.x, offset.y};
}

void GImageCorrelationMeter::DrawMarks(GPort* port, float height) {
    if (!(GetFlags() & kHoldRange)) return;
    DrawHoldRange(port, height);
    port->GILine::SetWidth(1.0f);
    if (GetFlags() & kLowestMarker) {
        const float x = MarkerX(GetLowestLatched());
        port->GILine::SetColor(lowestMarkerColour);
        port->DrawLine(x, 0.0f, x, height, false);
    }
    if (GetFlags() & kHighestMarker) {
        const float x = MarkerX(GetHighestLatched());
        port->GILine::SetColor(highestMarkerColour);
        port->DrawLine(x, 0.0f, x, height, false);
    }
}

void GImageCorrelationMeter::DrawNeedle(GPort* port, float height) {
    if (GetImage(kNeedleImage)) {
        DrawImageFrameInPort(port, NeedlePosition(), kNeedleImage, 0, 0);
        return;
    }
    const float x = MarkerX(GetCorrelation());
    port->GIFill::SetColor(needleCoreColour);
    port->FillRect(Rect(x - 1.0f, 0.0f, x + 1.0f, height));
}

void GImageCorrelationMeter::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    GRP<GPort> workPort = BeginFrame();
    if (!workPort) return;
    if (GRP<GImage> bar = GetImage(kBarImage)) {
        const Point at = GetImageOffset(kBarImage);
        workPort->DrawImage(bar.Get(), long(at.x), long(at.y), 0, 0, bar->GetWidth(), bar->GetHeight());
    }
    const float height = GetBounds().Height();
    DrawMarks(workPort.Get(), height);
    DrawNeedle(workPort.Get(), height);
    EndFrame(port);
}
