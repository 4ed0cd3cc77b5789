// The factory's click areas and drag aliases: views beside the shape
// graphs that hold no value of their own.

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/shape-graph/controls/click_area.h"
#include "toolkit/shape-graph/controls/drag_alias.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {
constexpr const char* kDragAliasName = "DragAlias";
}  // namespace

GViewClickArea* GCreate::CreateClickArea(long id, long left, long top, long width, long height) {
    if (!parent_) return nullptr;
    auto* area = Make<GViewClickArea>(parent_, WidgetInfo(id, left, top, width, height));
    if (shell_) area->AddListener(shell_);
    return area;
}

GViewDragAlias* GCreate::CreateDragAliasView(long id, long /*controlId*/, long left, long top, long dragLeft,
                                             long dragTop, long width, long height, const char* image,
                                             long /*unused*/, float dragFactor) {
    if (!parent_) return nullptr;
    // A missing image fails the build as every named image does.
    long imageWidth = 0, imageHeight = 0;
    GetImageSize(image, &imageWidth, &imageHeight);
    auto* alias = Make<GViewDragAlias>(parent_, WidgetInfo(id, left, top, imageWidth, imageHeight));
    alias->SetName(kDragAliasName);
    alias->SetImageByName(0, image, 0, false);
    alias->SetDragImageRect({static_cast<float>(dragLeft), static_cast<float>(dragTop),
                             static_cast<float>(dragLeft + width), static_cast<float>(dragTop + height)});
    alias->SetDragFactor(dragFactor);
    return alias;
}
