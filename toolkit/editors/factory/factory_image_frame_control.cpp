// The factory's frame-picking image control, for editor pictures whose
// frame follows a parameter or the editor's own value.

#include <limits>

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/factory/widget_factory.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr long kFrameValueMax = std::numeric_limits<int32_t>::max();

}  // namespace

GImageValueControl* GCreate::CreateImageFrameControl(long id, long parameter, long x, long y, const char* image,
                                                     long option) {
    long width = 0, height = 0;
    // A name that no bundle holds throws here, before anything is made.
    GetImageSize(image, &width, &height);
    auto* control = Make<GImageValueControl>(parent_, WidgetInfo(id, x, y, width, height), id, GetTextFont());
    control->SetValueRange(kFrameValueMax - 1, 0, kFrameValueMax, 0);
    control->SetImageByName(0, image, option, false);
    RegisterAndBind(control, id, parameter);
    return control;
}
