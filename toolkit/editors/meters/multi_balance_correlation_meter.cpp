#include "toolkit/editors/meters/multi_balance_correlation_meter.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/core/capture_behind.h"

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

}  // namespace

GFXMultiBalanceCorrelationMeter::GFXMultiBalanceCorrelationMeter(GView* parent, const TInfo& info, const Point& centre,
                                                                 float radius)
    : GView(parent, info), centre_(centre), radius_(radius) {}

bool GFXMultiBalanceCorrelationMeter::ClearChannels() {
    const bool had = !channels_.empty();
    channels_.clear();
    return had;
}

bool GFXMultiBalanceCorrelationMeter::RemoveChannel(unsigned long key) { return channels_.erase(key) > 0; }

GFXMultiBalanceCorrelationMeter::TChannel GFXMultiBalanceCorrelationMeter::GetChannel(unsigned long key) const {
    const auto it = channels_.find(key);
    return it == channels_.end() ? TChannel() : it->second;
}

bool GFXMultiBalanceCorrelationMeter::SetChannel(unsigned long key, const TChannel& channel) {
    return channels_.insert_or_assign(key, channel).second;
}

GRP<GBalanceCorrelationMeter> GFXMultiBalanceCorrelationMeter::CreateBalanceMeter(const Point& p, const Point& q,
                                                                                  float markerLength) {
    GBalanceCorrelationMeter::TGeometry geometry;
    geometry.p = p;
    geometry.q = q;
    geometry.markerLength = markerLength;
    return GRP<GBalanceCorrelationMeter>(new GBalanceCorrelationMeter(geometry));
}

bool GFXMultiBalanceCorrelationMeter::AddBalanceMeter(unsigned long key, const GRP<GBalanceCorrelationMeter>& meter) {
    if (!meter) return false;
    return meters_.insert_or_assign(key, meter).second;
}

GRP<GBalanceCorrelationMeter> GFXMultiBalanceCorrelationMeter::GetBalanceMeter(unsigned long key) const {
    const auto it = meters_.find(key);
    return it == meters_.end() ? GRP<GBalanceCorrelationMeter>() : it->second;
}

bool GFXMultiBalanceCorrelationMeter::ClearBalanceMeters() {
    const bool had = !meters_.empty();
    meters_.clear();
    return had;
}

bool GFXMultiBalanceCorrelationMeter::RemoveBalanceMeter(unsigned long key) { return meters_.erase(key) > 0; }

float GFXMultiBalanceCorrelationMeter::GetPairBalance(unsigned long key) const {
    const GRP<GBalanceCorrelationMeter> meter = GetBalanceMeter(key);
    return meter ? meter->GetBalance() : 0.0f;
}

float GFXMultiBalanceCorrelationMeter::GetPairCorrelation(unsigned long key) const {
    const GRP<GBalanceCorrelationMeter> meter = GetBalanceMeter(key);
    return meter ? meter->GetCorrelation() : 0.0f;
}

float GFXMultiBalanceCorrelationMeter::GetPairHold(unsigned long key) const {
    const GRP<GBalanceCorrelationMeter> meter = GetBalanceMeter(key);
    return meter ? meter->GetHold() : 0.0f;
}

bool GFXMultiBalanceCorrelationMeter::SetPairBalance(unsigned long key, float v) {
    const GRP<GBalanceCorrelationMeter> meter = GetBalanceMeter(key);
    return meter && meter->SetBalance(v);
}

bool GFXMultiBalanceCorrelationMeter::SetPairCorrelation(unsigned long key, float v) {
    const GRP<GBalanceCorrelationMeter> meter = GetBalanceMeter(key);
    return meter && meter->SetCorrelation(v);
}

bool GFXMultiBalanceCorrelationMeter::SetPairHold(unsigned long key, float v) {
    const GRP<GBalanceCorrelationMeter> meter = GetBalanceMeter(key);
    return meter && meter->SetHold(v);
}

bool GFXMultiBalanceCorrelationMeter::SetBalanceVector(float magnitude, float angleDegrees) {
    const bool changed = magnitude != magnitude_ || angleDegrees != angle_;
    magnitude_ = magnitude;
    angle_ = angleDegrees;
    return changed;
}

GView::Point GFXMultiBalanceCorrelationMeter::DotPosition() const {
    const float a = angle_ * kRadiansPerDegree, r = radius_ * magnitude_;
    return Point(centre_.x + r * std::cos(a), centre_.y - r * std::sin(a));
}

void GFXMultiBalanceCorrelationMeter::RebuildImages(bool) {
    const Rect& frame = GetFrame();
    const long width = static_cast<long>(frame.Width()), height = static_cast<long>(frame.Height());
    if (width <= 0 || height <= 0) return;
    // What lies behind the view, captured once: the picture need not cover
    // the whole view, and every frame goes to the screen in one piece.
    if (!background_) {
        background_ = GCaptureBehind(*this);
        if (!background_) return;
    }
    work_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
}

bool GFXMultiBalanceCorrelationMeter::PrepareImages() {
    if (!work_) RebuildImages(true);
    return work_ && background_;
}

void GFXMultiBalanceCorrelationMeter::Draw(GPort* port) {
    if (!port || !PrepareImages()) return;
    GPortSaver saver(port);
    work_->Fill(GRGB(0, 0, 0, 0));
    GRP<GPort> workPort = GPort::CreateForImage(work_);
    if (!workPort) return;
    const GMode over(kModeSrcOver, kChannelsAll, 255);
    workPort->GILine::SetMode(over);
    workPort->GIFill::SetMode(over);
    workPort->DrawImage(background_.Get(), 0, 0, 0, 0, background_->GetWidth(), background_->GetHeight());
    if (GRP<GImage> picture = GetImage(kBackgroundImage)) {
        const Point at = GetImageOffset(kBackgroundImage);
        workPort->DrawImage(picture.Get(), long(at.x), long(at.y), 0, 0, picture->GetWidth(), picture->GetHeight());
    }
    if (GetImage(kDotImage)) {
        // The dot's own offset places its picture round the point.
        const Point at = DotPosition(), offset = GetImageOffset(kDotImage);
        DrawImageFrameInPort(workPort.Get(), {at.x + offset.x, at.y + offset.y}, kDotImage, 0, 0);
    }
    for (auto& [key, meter] : meters_) meter->Draw(workPort.Get());
    port->DrawImage(work_.Get(), 0, 0, 0, 0, work_->GetWidth(), work_->GetHeight());
}
