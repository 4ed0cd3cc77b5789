// Factory operations that no built-in editor calls but that the factory's
// interface offers: a speaking plain view, a root view for a host, a
// two-value control that links two views, a two-thumb range control, an
// image control with two colours, and a drag alias that starts drags.

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/colour_image_control.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/linked_value_control.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/shape-graph/controls/drag_alias.h"
#include "toolkit/views/controls/image_range_slider.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/sender_view.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr const char* kDragAliasName = "DragAlias";

}  // namespace

GSenderView* GCreate::CreateSenderView(long id, long x, long y, long w, long h) {
    auto* view = Make<GSenderView>(parent_, WidgetInfo(id, x, y, w, h));
    // What it announces is for the shell, whether or not controls bind to it.
    if (shell_) view->GetSender().AddListener(shell_);
    return view;
}

std::unique_ptr<GBaseView> GCreate::CreateRootView(long x, long y, long w, long h,
                                                   platform::appkit::ToolkitHost* host) {
    GView::TInfo info;
    info.Set(0, x, y, w, h, false, true, false, false, false, false);
    std::unique_ptr<GBaseView> root(GCheckAlloc(new GBaseView(info)));
    if (host) root->AttachToHost(host);
    return root;
}

GLinkedValueControl* GCreate::CreateLinkedValueControl(long id, long viewId1, long viewId2, long x, long y, long w,
                                                       long h) {
    GView* first = nullptr;
    GView* second = nullptr;
    if (parent_) {
        parent_->FindViewById(viewId1, first);
        parent_->FindViewById(viewId2, second);
    }
    auto* control = Make<GLinkedValueControl>(parent_, WidgetInfo(id, x, y, w, h), id);
    control->Link(first, second);
    RegisterControl(control, id);
    // Only the shell hears it, whatever bindToShell says.
    if (shell_) control->GetValueSender().SetListener(shell_);
    return control;
}

GSliderRange2* GCreate::CreateRangeControl(long id, long parameter1, long parameter2, long x, long y, long w, long h,
                                           const TRangeImages& images, const TRangeGeometry& geometry) {
    // Names that no bundle holds throw here, before anything is made.
    long width = 0, height = 0;
    if (images.image0)
        for (const char* name : {images.image0, images.image1, images.image2})
            if (name) GetImageSize(name, &width, &height);
    auto* control = Make<GSliderRange2>(parent_, WidgetInfo(id, x, y, w, h), id, geometry.top0, geometry.bottom0,
                                        geometry.top1, geometry.bottom1, geometry.reference);
    if (images.image0) {
        control->SetImage(0, images.image0);
        control->SetImage(1, images.image1);
        control->SetImage(2, images.image2);
        control->SetThumbOffset(geometry.thumbOffset0, 0);
        control->SetThumbOffset(geometry.thumbOffset1, 1);
    }
    RegisterControl(control, id);
    BindControl(control, parameter1, 0);
    BindControl(control, parameter2, 1);
    return control;
}

GColorImageControl* GCreate::CreateColorImageControl(long id, long parameter, long x, long y, const char* image,
                                                     long option, const GRGB& colour1, const GRGB& colour2) {
    long width = 0, height = 0;
    // A name that no bundle holds throws here, before anything is made.
    GetImageSize(image, &width, &height);
    auto* control = Make<GColorImageControl>(parent_, WidgetInfo(id, x, y, width, height), id, GetTextFont());
    control->SetValueRange(0, 0, 0, 0);
    RegisterControl(control, id);
    BindControl(control, parameter, 0);
    control->SetImageByName(0, image, option, false);
    control->SetColours(colour1, colour2);
    return control;
}

GViewDragAlias* GCreate::CreateContextMenu(long id, long attachmentId, long x, long y, long ix, long iy, long iw,
                                           long ih, const char* image, long kind, float value) {
    GViewDragAlias* alias = CreateDragAliasView(id, 0, x, y, ix, iy, iw, ih, image, 0, 1.0f);
    if (!alias) return nullptr;
    if (alias->GetDragFactor() != value) alias->SetDragFactor(value);
    CreateDragAttachment(attachmentId, alias, kDragAliasName, kind);
    return alias;
}
