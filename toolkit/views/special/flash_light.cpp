#include "toolkit/views/special/flash_light.h"

GFlashLight::GFlashLight(GView* parent, const TInfo& info, long intervalMs, bool running)
    : GView(parent, info), GTimerMixin(static_cast<int32_t>(intervalMs), running) {}

void GFlashLight::SetLight(bool on, bool flash, bool redraw) {
    if (!IsRunning()) frame_ = on ? 1 : 0;
    if (flash && !IsRunning())
        Start();
    else if (!flash && IsRunning())
        Stop();
    if (redraw) Invalidate();
}

void GFlashLight::Draw(GPort* port) {
    if (port != nullptr) DrawImageFrameInPort(port, {0, 0}, 0, frame_, 0);
}

// The last column of a strip is never part of the cycle.
void GFlashLight::OnTimer() {
    const GRP<GImage> image = GetImage(0);
    if (!image) return;
    const long limit = image->GetTilingKind() == kTilingTiled ? image->GetTileColumns() - 2 : -2;
    frame_ = frame_ + 1 > limit ? 0 : frame_ + 1;
    Invalidate();
}
