#include "toolkit/editors/meters/level_meter_bar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/editors/meters/level_meter_bar_layout.h"
#include "toolkit/editors/meters/level_meter_bar_straight.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/images/image_opacity.h"
#include "toolkit/views/core/capture_behind.h"

GLevelMeterBar::GLevelMeterBar(GView* parent, const TInfo& info, long levelCount, long scaleMode, bool vertical,
                               long valueCount)
    : GLevelMeter(parent, info, levelCount, scaleMode, valueCount),
      meterRect_(GetBounds()),
      orientation_(vertical ? 1u : 0u),
      straight_(std::make_unique<TStraightState>()) {}

GLevelMeterBar::~GLevelMeterBar() {
    workPort_.Reset();
    work_.Reset();
    background_.Reset();
}

GLevelMeterBar* GLevelMeterBar::SetVertical(bool vertical) {
    orientation_ = (orientation_ & ~1u) | (vertical ? 1u : 0u);
    return this;
}

bool GLevelMeterBar::SetReversed(bool reversed) {
    direction_ = (direction_ & ~1u) | (reversed ? 1u : 0u);
    return true;
}

bool GLevelMeterBar::SetMeterRect(const Rect& rect) {
    const Rect& frame = GetFrame();
    const Rect kept(std::max(rect.left, 0.0f), std::max(rect.top, 0.0f), std::min(rect.right, frame.Width()),
                    std::min(rect.bottom, frame.Height()));
    // Compared as kept, so that asking for the same rectangle again is no change.
    if (kept == meterRect_) return false;
    meterRect_ = kept;
    return true;
}

// ---- Conversions ----

float GLevelMeterBar::NormalizedToPixels(float x, bool relative) const {
    return GLevelMeterBarPixels(*this, x, relative);
}

float GLevelMeterBar::PixelsToNormalized(float px, bool relative) const {
    const float extent = IsVertical() ? meterRect_.Height() : meterRect_.Width();
    if (GetMax() - GetMin() == 0.0f || extent == 0.0f) return 0.0f;
    float x = px / extent;
    if (relative) return x;
    if (IsVertical()) x = 1.0f - x;
    return IsReversed() ? 1.0f - x : x;
}

float GLevelMeterBar::ValueToPixels(float v, bool relative) const {
    return NormalizedToPixels(ValueToNormalized(v, relative), relative);
}

float GLevelMeterBar::PixelsToValue(float px, bool relative) const {
    return NormalizedToValue(PixelsToNormalized(px, relative), relative);
}

// ---- Images ----

namespace {

bool IsWhole(float v) { return v == static_cast<float>(static_cast<long>(v)); }

}  // namespace

void GLevelMeterBar::CaptureBackground() {
    if (background_) return;
    background_ = GCaptureBehind(*this);
    if (!background_) return;
    ++backgroundCaptures_;
    backgroundOpaque_ = GImageIsOpaque(*background_);
}

void GLevelMeterBar::SetActive(bool active) {
    // The parent may have changed while the meter was away: what lies
    // behind it is captured again at the next drawing, when the views
    // around it are shown.
    if (active) {
        background_.Reset();
        ForgetDrawing();
    }
}

void GLevelMeterBar::HandleVisibilityChanged(bool shown) {
    if (shown) {
        background_.Reset();
        ForgetDrawing();
    }
}

bool GLevelMeterBar::PrepareImages() {
    const Rect& frame = GetFrame();
    const long width = static_cast<long>(frame.Width()), height = static_cast<long>(frame.Height());
    if (background_ && background_->GetWidth() == width && background_->GetHeight() == height && work_ &&
        work_->GetWidth() == width && work_->GetHeight() == height)
        return true;
    return PrepareImagesAfresh();
}

bool GLevelMeterBar::PrepareImagesAfresh() {
    // A meter that was resized captures what lies behind its new frame.
    const Rect& frame = GetFrame();
    if (background_ && (background_->GetWidth() != static_cast<long>(frame.Width()) ||
                        background_->GetHeight() != static_cast<long>(frame.Height())))
        background_.Reset();
    CaptureBackground();
    if (!background_) return false;
    const long width = background_->GetWidth(), height = background_->GetHeight();
    if (!work_ || work_->GetWidth() != width || work_->GetHeight() != height) {
        workPort_.Reset();
        work_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
        if (!work_) return false;
        workPort_ = GPort::CreateForImage(work_);
    }
    return true;
}

// The root puts the background back right before it has the meter draw
// into the same port, which then need not put it in again.
bool GLevelMeterBar::RestoreKeptBackground(GPort* port) {
    if (!port || !PrepareImages()) return false;
    PutBackground(port);
    restoredInto_ = port;
    return true;
}

void GLevelMeterBar::PutBackground(GPort* port) {
    // Put in as it is: blended, the picture's translucent pixels would
    // darken with every tick.
    const GMode blend = background_->GetFillMode();
    background_->SetFillMode(GMode(kModeSrc, 255));
    // Only inside the clip: outside it lie pixels that are not drawn again.
    GDrawImageInClip(port, background_.Get());
    background_->SetFillMode(blend);
}

GPort* GLevelMeterBar::BeginWork() {
    work_->Copy(*background_);
    GPort* port = workPort_.Get();
    if (!port) return nullptr;
    const GMode over(kModeSrcOver, kChannelsAll, 255);
    port->GILine::SetMode(over);
    port->GIFill::SetMode(over);
    port->SetOrigin({meterRect_.left, meterRect_.top});
    return port;
}

void GLevelMeterBar::DrawLevels(GPort* port, float crossShrink) {
    const float width = meterRect_.Width(), height = meterRect_.Height();
    for (const auto& level : Levels()) {
        if (!level->visible) continue;
        if (IsVertical()) DrawLevelVertical(port, level.get(), 0, width - crossShrink);
        else DrawLevelHorizontal(port, level.get(), 0, height - crossShrink);
    }
}

void GLevelMeterBar::FinishWork(GPort* port) { GDrawImageInClip(port, work_.Get()); }

// Levels drawn over an opaque background leave the work image opaque, and
// an opaque image put over the port in the Normal mode replaces what is
// there: the port ends with the background and the levels drawn over it,
// whatever it held. Drawn so at once, a tick spares the copy of the
// background and the blend of every pixel of the work image. The work
// image's edges, which cut the levels, become the clip.
bool GLevelMeterBar::CanDrawStraight(GPort* port) const {
    if (!port || !backgroundOpaque_ || !background_ || !work_) return false;
    const GGeoPoint<float> origin = port->GetOrigin();
    if (port->GetScale() != 1.0f || !IsWhole(origin.x) || !IsWhole(origin.y)) return false;
    const GMode workMode = work_->GetFillMode();
    if (workMode.mode != kModeNormal && workMode.mode != kModeSrcOver) return false;
    return workMode.channels == kChannelsAll && workMode.opacity == 255;
}

bool GLevelMeterBar::DrawStraight(GPort* port, bool backgroundInPort) {
    if (!CanDrawStraight(port)) return false;
    const GGeoPoint<float> origin = port->GetOrigin();
    const GGeoPoint<float> offset = port->GetOffset();
    const Rect clip = port->GetClipRect();
    const Rect image(origin.x, origin.y, origin.x + static_cast<float>(background_->GetWidth()),
                     origin.y + static_cast<float>(background_->GetHeight()));
    Rect inside;
    if (!Rect::Intersect(inside, clip, image)) return true;
    const auto setClip = [&](const Rect& r) {
        port->SetClipRect({r.left - offset.x, r.top - offset.y, r.right - offset.x, r.bottom - offset.y});
    };
    setClip(inside);
    if (!backgroundInPort) PutBackground(port);
    const GMode over(kModeSrcOver, kChannelsAll, 255);
    port->GILine::SetMode(over);
    port->GIFill::SetMode(over);
    port->SetOrigin({origin.x - offset.x + meterRect_.left, origin.y - offset.y + meterRect_.top});
    DrawLevels(port, 1.0f);
    setClip(clip);
    return true;
}

void GLevelMeterBar::Draw(GPort* port) {
    if (!port) return;
    // Taken whatever happens, so that it never outlives this drawing.
    const bool backgroundInPort = TakeRestored(port);
    GPortSaver saver(port);
    if (!PrepareImages()) {
        ForgetDrawing();
        return;
    }
    NoteDrawing(port, backgroundInPort);
    if (DrawStraight(port, backgroundInPort)) return;
    // A bar one pixel short of the cross extent leaves a gap to the edge.
    if (GPort* work = BeginWork()) DrawLevels(work, 1.0f);
    FinishWork(port);
}
