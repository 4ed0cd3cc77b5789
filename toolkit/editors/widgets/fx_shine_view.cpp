#include "toolkit/editors/widgets/fx_shine_view.h"

#include <new>

#include "toolkit/drawing/gradient.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr GRGB kClearWhite(0, 255, 255, 255);
// The highlight's peak runs between a tenth and nine tenths of the width.
constexpr float kPeakMargin = 0.1f;
constexpr float kPeakTravel = 0.8f;
constexpr int32_t kSmoothRamp = 4;
const GMode kAddition(kModeAddition, 255);

}  // namespace

GFXShineView::GFXShineView(GView* parent, const TInfo& info, void* ownerReference, intptr_t ownerWord,
                           int32_t columns, int32_t rows)
    : GView(parent, info),
      GTimerMixin(kTickMs, false),
      ownerReference_(ownerReference),
      ownerWord_(ownerWord),
      columns_(columns),
      rows_(rows) {}

GFXShineView::~GFXShineView() {
    Stop();
    workPort_ = GRP<GPort>();
    workImage_ = GRP<GImage>();
    baseImage_ = GRP<GImage>();
}

void GFXShineView::HandleActiveChanged(bool active) {
    if (!active) {
        Stop();
        return;
    }
    // The picture behind is kept; a fresh work image and the sweep start
    // again, so that the view shines each time it comes back.
    if (baseImage_) CreateWorkImage();
    else CaptureWhenShown();
    StartSweep();
}

// A view is activated when its window opens, before anything is shown: the
// picture is taken once the view (and so what lies behind it) is on screen.
void GFXShineView::CaptureWhenShown() {
    if (baseImage_ || !IsShown() || !CaptureBase()) return;
    CreateWorkImage();
    PrepareBuffer();
}

bool GFXShineView::CaptureBase() {
    const Rect bounds = GetBounds();
    const long width = static_cast<long>(bounds.Width()), height = static_cast<long>(bounds.Height());
    if (width <= 0 || height <= 0) return false;
    GRP<GImage> base = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!base) return false;
    base->Fill(gTransparentBlack);
    // Everything but the view itself, where the view lies.
    if (GBaseView* root = GetRoot()) {
        const Rect& frame = GetFrame();
        GViewImagePort port(base, {frame.left, frame.top});
        root->RenderViews(&port, &frame, this, false);
    }
    base->SetPosition(0, 0);
    baseImage_ = base;
    return true;
}

bool GFXShineView::CreateWorkImage() {
    workPort_ = GRP<GPort>();
    workImage_ = baseImage_ ? GImage::CreateLike(baseImage_) : GRP<GImage>();
    if (workImage_) workPort_ = GPort::CreateForImage(workImage_);
    return static_cast<bool>(workPort_);
}

void GFXShineView::PrepareBuffer() {
    const int64_t words = static_cast<int64_t>(columns_) * rows_;
    if (words <= 0) {
        buffer_.clear();
        return;
    }
    if (buffer_.size() == static_cast<size_t>(words)) return;
    try {
        buffer_.assign(static_cast<size_t>(words), 0);
    } catch (const std::bad_alloc&) {
        // The buffer serves the owner only; the sweep runs without it.
        buffer_.clear();
    }
}

void GFXShineView::StartSweep() {
    position_ = 0;
    step_ = kStepPixels;
    Start();
}

// The highlight runs up to the right edge, turns back, runs down past the
// left edge and turns again.
void GFXShineView::Step() {
    const Rect bounds = GetBounds();
    const int32_t left = static_cast<int32_t>(bounds.left), right = static_cast<int32_t>(bounds.right);
    if (position_ >= right) {
        position_ = right - kStepPixels;
        step_ = -kStepPixels;
    } else if (position_ < left) {
        position_ = -kStepPixels;
        step_ = kStepPixels;
    }
    position_ += step_;
}

void GFXShineView::OnTimer() {
    CaptureWhenShown();
    Step();
    if (!IsShown()) return;
    Invalidate();
    if (GBaseView* root = GetRoot()) root->FlushDirtyRects();
}

void GFXShineView::Draw(GPort* port) {
    if (port == nullptr || !baseImage_ || !workImage_ || !workPort_) return;
    GPortSaver saved(port);
    workImage_->Fill(gTransparentBlack);
    baseImage_->SetPosition(0, 0);
    baseImage_->DrawInto(workImage_);

    const Rect bounds = GetBounds();
    GRP<GGradient> gradient = GGradient::Create();
    if (!gradient) return;
    const float peak = bounds.right > 0 ? kPeakMargin + kPeakTravel * static_cast<float>(position_) / bounds.right
                                        : kPeakMargin;
    gradient->SetStop(kClearWhite, 0, 0.0f);
    gradient->SetStop(gOpaqueWhite, 1, peak);
    gradient->SetStop(kClearWhite, 2, 1.0f);
    gradient->SetInterpolation(kSmoothRamp);
    gradient->SetType(kGradientHorizontal);
    GPath highlight(bounds);
    highlight.GILine::SetWidth(0);
    highlight.GIFill::SetGradient(gradient);
    highlight.GIFill::SetMode(kAddition);
    highlight.Draw(workPort_);

    workImage_->SetPosition(0, 0);
    port->DrawDrawable(workImage_.Get(), 1.0f);
}
