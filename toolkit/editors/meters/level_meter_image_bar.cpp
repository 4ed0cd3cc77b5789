#include "toolkit/editors/meters/level_meter_image_bar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/editors/meters/level_meter_level.h"

GLevelMeterImageBar::GLevelMeterImageBar(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                         bool vertical, long valueCount)
    : GLevelMeterBar(parent, info, levelCount, scaleMode, vertical, valueCount) {
    if (GLevel* first = GetLevelObject(0)) {
        for (GRGB& colour : first->colours) colour = GRGB(0, 0, 0, 0);
    }
}

GRP<GPort> GLevelMeterImageBar::PortOnto(const GRP<GImage>& target) {
    GRP<GPort> port = target.Get() == GetWorkImage().Get() && GetWorkPort() ? GRP<GPort>(GetWorkPort())
                                                                            : GPort::CreateForImage(target);
    if (port) port->SetOrigin({0, 0});
    return port;
}

void GLevelMeterImageBar::CopyBar(GImage* bar, const GRP<GImage>& target, const Rect& r) {
    const long x = static_cast<long>(r.left), y = static_cast<long>(r.top);
    GGeoRect<long> part(x, y, x + static_cast<long>(r.Width()), y + static_cast<long>(r.Height()));
    const bool intoWork = target.Get() == GetWorkImage().Get();
    if (intoWork && !GGeoRect<long>::Intersect(part, part, workArea_)) return;
    if (intoWork && straightPort_) {
        // The port's origin is the work image's corner.
        straightPort_->DrawImage(bar, part.left, part.top, part.left, part.top, part.Width(), part.Height());
        return;
    }
    bar->Blit(target, part.left, part.top, part.left, part.top, part.Width(), part.Height());
}

// Only the part of the work image that reaches the port is made: a tick
// that redraws a band leaves the rest of the meter as it is.
bool GLevelMeterImageBar::BeginWorkArea(const GPort& port) {
    const GRP<GImage>& work = GetWorkImage();
    const GRP<GImage>& background = GetBackground();
    // An empty area leaves the work area as it is outside a drawing.
    const GGeoRect<long> area = GImageAreaInClip(port, work->GetWidth(), work->GetHeight());
    if (area.IsEmpty()) return false;
    workArea_ = area;
    if (workArea_ == GGeoRect<long>(0, 0, work->GetWidth(), work->GetHeight())) {
        work->Copy(*background);
    } else {
        const GMode blend = background->GetFillMode();
        background->SetFillMode(GMode(kModeSrc, 255));
        background->Blit(work, workArea_.left, workArea_.top, workArea_.left, workArea_.top, workArea_.Width(),
                         workArea_.Height());
        background->SetFillMode(blend);
    }
    GetWorkPort()->SetClipRect(Rect(float(workArea_.left), float(workArea_.top), float(workArea_.right),
                                    float(workArea_.bottom)));
    return true;
}

void GLevelMeterImageBar::EndWorkArea() {
    const GRP<GImage>& work = GetWorkImage();
    workArea_ = GGeoRect<long>(0, 0, work->GetWidth(), work->GetHeight());
    GetWorkPort()->SetClipRect(Rect(0, 0, float(work->GetWidth()), float(work->GetHeight())));
}

void GLevelMeterImageBar::Highlight(const GRP<GImage>& target, const Rect& r, uint8_t h) {
    GRP<GPort> port = PortOnto(target);
    if (!port) return;
    GPortSaver saver(port.Get());
    port->GILine::SetMode(GMode(kModeSrc, kChannelsAll, 255));
    port->GILine::SetWidth(1.0f);
    port->GILine::SetColor(GRGB(h, 255, 255, 255));
    port->DrawLine(r.left, r.top, r.left, r.bottom, false);
    port->DrawLine(r.left, r.top, r.right, r.top, false);
    port->GILine::SetColor(GRGB(h, 0, 0, 0));
    port->DrawLine(r.left, r.bottom, r.right, r.bottom, false);
    port->DrawLine(r.right, r.top, r.right, r.bottom, false);
}

GLevelMeterImageBar::TRevealed GLevelMeterImageBar::RevealedHorizontal(const GLevel& level, float a, float b,
                                                                      float minPx, float maxPx) const {
    const float width = GetMeterRect().Width();
    // A horizontal meter never reveals its last column, but always its first.
    const float lo = std::min(1.0f, width - 1.0f), hi = std::max(1.0f, width - 1.0f);
    const float holdPx = std::clamp(std::floor(GLevelMeterBar::NormalizedToPixels(level.GetHold(), false)), lo, hi);
    TRevealed parts;
    parts.bar = MakeRect(holdPx, a, minPx, a + b);
    if (level.showHold2 && level.GetHold2() > 0) {
        const float hold2Px =
            std::clamp(std::floor(GLevelMeterBar::NormalizedToPixels(level.GetHold2(), false)), lo, hi);
        const float far = std::max(maxPx, minPx);
        const float w = hold2Px < far ? hold2Px + level.hold2Width : hold2Px - level.hold2Width;
        parts.marker = true;
        parts.markerRect = MakeRect(hold2Px, a, w, a + b);
    }
    return parts;
}

GLevelMeterImageBar::TRevealed GLevelMeterImageBar::RevealedVertical(const GLevel& level, float a, float b,
                                                                    float minPx, float maxPx) const {
    const float height = GetMeterRect().Height();
    // A vertical meter can show its full height.
    const float lo = std::min(0.0f, height - 1.0f), hi = std::max(0.0f, height - 1.0f);
    const float holdPx = std::clamp(std::floor(GLevelMeterBar::NormalizedToPixels(level.GetHold(), false)), lo, hi);
    TRevealed parts;
    parts.bar = MakeRect(a, minPx, a + b, holdPx);
    if (level.showHold2 && level.GetHold2() > 0) {
        const float hold2Px =
            std::clamp(std::floor(GLevelMeterBar::NormalizedToPixels(level.GetHold2(), false)), lo, hi);
        const float near = std::min(minPx, maxPx);
        const float v = hold2Px > near ? hold2Px - level.hold2Width : hold2Px + level.hold2Width;
        parts.marker = true;
        parts.markerRect = MakeRect(a, hold2Px, a + b, v);
    }
    return parts;
}

void GLevelMeterImageBar::DrawImageHorizontal(const GRP<GImage>& target, GLevel* level, float a, float b) {
    if (!level) return;
    DrawRevealed(target, *level,
                 RevealedHorizontal(*level, a, b, std::floor(ValueToPixels(GetMin(), false)),
                                    std::floor(ValueToPixels(GetMax(), false))));
}

void GLevelMeterImageBar::DrawImageVertical(const GRP<GImage>& target, GLevel* level, float a, float b) {
    if (!level) return;
    DrawRevealed(target, *level,
                 RevealedVertical(*level, a, b, std::floor(ValueToPixels(GetMin(), false)),
                                  std::floor(ValueToPixels(GetMax(), false))));
}

void GLevelMeterImageBar::DrawRevealed(const GRP<GImage>& target, const GLevel& level, const TRevealed& parts) {
    // Borrowed: the table keeps the picture through the drawing.
    GImage* const bar = PeekImage(kBarImage);
    if (!target || !bar) return;
    CopyBar(bar, target, parts.bar);
    if (level.highlight != 0) Highlight(target, parts.bar, level.highlight);
    if (parts.marker) CopyBar(bar, target, parts.markerRect);
}

void GLevelMeterImageBar::DrawPicture() {
    const Rect& meter = GetMeterRect();
    GLevel* first = GetLevelObject(0);
    if (!first) return;
    if (IsVertical()) DrawImageVertical(GetWorkImage(), first, 0, meter.Width());
    else DrawImageHorizontal(GetWorkImage(), first, 0, meter.Height());
}

// Every level, visible or not, over the full cross extent.
void GLevelMeterImageBar::DrawAllLevels(GPort* port) {
    const Rect& meter = GetMeterRect();
    for (long i = 0; i < GetLevelCount(); ++i) {
        if (IsVertical()) DrawLevelVertical(port, GetLevelObject(i), 0, meter.Width());
        else DrawLevelHorizontal(port, GetLevelObject(i), 0, meter.Height());
    }
}

// Over an opaque background the work image ends opaque and replaces the
// port's pixels inside its area: the background, the picture and the
// levels drawn there in the same order give the same pixels without the
// two copies. The clip becomes that area, whole pixels as the work image
// puts them. A highlight draws into the work image by itself, and a meter
// that draws more than its levels may do so too: those keep the work image,
// as does a picture in a mode that could leave it translucent.
bool GLevelMeterImageBar::DrawBarStraight(GPort* port, bool backgroundInPort) {
    const GLevel* first = GetLevelObject(0);
    if (!DrawsOnlyItsLevels() || (first && first->highlight != 0) || !CanDrawStraight(port)) return false;
    // Only a picture blended over the background keeps the work image opaque.
    if (const GImage* bar = PeekImage(kBarImage)) {
        const uint32_t mode = bar->GetFillMode().mode;
        if (mode != kModeNormal && mode != kModeSrcOver) return false;
    }
    const GRP<GImage>& work = GetWorkImage();
    const GGeoRect<long> area = GImageAreaInClip(*port, work->GetWidth(), work->GetHeight());
    if (area.IsEmpty()) return true;
    const GGeoPoint<float> origin = port->GetOrigin(), offset = port->GetOffset();
    const float left = origin.x - offset.x, top = origin.y - offset.y;
    const Rect clip = port->GetClipRect();
    port->SetClipRect({left + float(area.left), top + float(area.top), left + float(area.right),
                       top + float(area.bottom)});
    if (!backgroundInPort) PutBackground(port);
    // The picture goes in with the port's origin at the work image's corner.
    workArea_ = area;
    straightPort_ = port;
    DrawPicture();
    straightPort_ = nullptr;
    EndWorkArea();
    const GMode over(kModeSrcOver, kChannelsAll, 255);
    port->GILine::SetMode(over);
    port->GIFill::SetMode(over);
    const Rect& meter = GetMeterRect();
    port->SetOrigin({left + meter.left, top + meter.top});
    DrawAllLevels(port);
    port->SetClipRect({clip.left - offset.x, clip.top - offset.y, clip.right - offset.x, clip.bottom - offset.y});
    return true;
}

void GLevelMeterImageBar::Draw(GPort* port) {
    if (!port) return;
    const bool overRestored = TakeRestored(port);
    GPortSaver saver(port);
    // Unlike the plain bars, nothing at all is drawn without a work port.
    if (!PrepareImages() || !GetWorkPort()) {
        ForgetDrawing();
        return;
    }
    NoteDrawing(port, overRestored);
    if (DrawBarStraight(port, overRestored)) return;
    if (!BeginWorkArea(*port)) return;
    DrawPicture();
    GPort* work = GetWorkPort();
    const GMode over(kModeSrcOver, kChannelsAll, 255);
    work->GILine::SetMode(over);
    work->GIFill::SetMode(over);
    const Rect& meter = GetMeterRect();
    work->SetOrigin({meter.left, meter.top});
    DrawAllLevels(work);
    FinishWork(port);
    EndWorkArea();
}
