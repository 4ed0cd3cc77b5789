#include "toolkit/views/core/drag_source.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/resample.h"
#include "toolkit/views/core/root_view.h"

namespace {

// A fine resampling filter: the drag image is made once per drag.
constexpr unsigned kDragImageFilter = 6;
// The drag image lets what is under it show through.
constexpr float kDragImageAlpha = 0.8f;

}  // namespace

GDragSource::~GDragSource() {
    if (registeredRoot_) registeredRoot_->RemoveDragSource(this);
}

GView* GDragSource::GetOwnerView() const { return dynamic_cast<GView*>(GetHost()); }

void GDragSource::HandleMessage(long code, void*) {
    if (IsActive() && code == kViewMouseUp) {
        SetActive(false);
        SetPassThrough(true);
        return;
    }
    if (code != kViewLongClick && code != GetMessage()) {
        SetPassThrough(true);
        return;
    }
    GView* view = GetOwnerView();
    if (!view) return;
    SetActive(true);
    if (GBaseView* root = view->GetRoot()) StartDrag(*view, *root);
    SetPassThrough(false);
}

void GDragSource::StartDrag(GView& view, GBaseView& root) {
    GRP<GDrag> drag = GDrag::Create(GDrag::kTaskNone);
    drag->SetTask(GDrag::kTaskStart);
    GChangeMessage message(GetValue());
    message.SetDataReference(drag.Get(), 0, GDrag::kDragMessageKind);
    GetSender().Notify(message);
    if (!drag->IsAccepted() || drag->GetAllData().empty()) return;
    drag->SetImage(MakeDragImage(view));
    const GGeoRect<float>& frame = view.GetFrame();
    drag->SetImagePosition({frame.left + GetOffsetX(), frame.top + GetOffsetY()});
    root.SetCurrentDrag(drag);
    root.RequestLeftRelease();
}

GRP<GImage> GDragSource::MakeDragImage(GView& view) {
    GRP<GImage> image = view.RenderToImage(kPixelFormatARGB);
    if (!image) return {};
    if (GRP<GPort> port = GPort::CreateForImage(image)) {
        port->Fill().Assign(GetFill());
        port->Line().Assign(GetLine());
        const GGeoRect<float> bounds{0, 0, static_cast<float>(image->GetWidth()),
                                     static_cast<float>(image->GetHeight())};
        port->FillRect(bounds);
        if (GetLine().GetLineWidth() > 0) port->FrameRect(bounds);
    }
    image->FadeAlpha(kDragImageAlpha);
    const float scale = GetScale();
    if (scale > 0 && scale != 1.0f) {
        const long width = std::lround(image->GetWidth() * scale);
        const long height = std::lround(image->GetHeight() * scale);
        GResizeImage(*image, width, height, kDragImageFilter);
    }
    return image;
}
