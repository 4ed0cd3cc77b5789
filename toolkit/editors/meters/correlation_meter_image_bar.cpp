#include "toolkit/editors/meters/correlation_meter_image_bar.h"

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/capture_behind.h"

GCorrelationMeterImageBar::GCorrelationMeterImageBar(GView* parent, const TInfo& info) : GCorrelationMeter(parent, info) {}

void GCorrelationMeterImageBar::CaptureBackground() {
    background_ = GCaptureBehind(*this);
}

void GCorrelationMeterImageBar::RebuildImages(bool) {
    if (!background_) CaptureBackground();
    if (!background_) return;
    work_ = GImage::CreateBlank(background_->GetWidth(), background_->GetHeight(), kPixelFormatARGB);
}

bool GCorrelationMeterImageBar::PrepareImages() {
    const Rect& frame = GetFrame();
    const bool resized = background_ && (background_->GetWidth() != static_cast<long>(frame.Width()) ||
                                         background_->GetHeight() != static_cast<long>(frame.Height()));
    if (resized) background_.Reset();
    if (!work_ || resized) RebuildImages(true);
    return work_ && background_;
}

GRP<GPort> GCorrelationMeterImageBar::BeginFrame() {
    if (!PrepareImages()) return {};
    work_->Copy(*background_);
    GRP<GPort> workPort = GPort::CreateForImage(work_);
    if (!workPort) return {};
    const GMode over(kModeSrcOver, kChannelsAll, 255);
    workPort->GILine::SetMode(over);
    workPort->GIFill::SetMode(over);
    return workPort;
}

void GCorrelationMeterImageBar::EndFrame(GPort* port) {
    port->DrawImage(work_.Get(), 0, 0, 0, 0, work_->GetWidth(), work_->GetHeight());
}

void GCorrelationMeterImageBar::DrawHoldRange(GPort* port, float height) {
    if (!(GetFlags() & kHoldRange)) return;
    const float low = MarkerX(GetLowestHold()), high = MarkerX(GetHighestHold());
    port->GIFill::SetColor(holdColour);
    port->FillRect(Rect(std::min(low, high), 0.0f, std::max(low, high), height));
}
