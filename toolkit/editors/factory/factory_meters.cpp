// The factory's level meters. Order within each: creation record, the
// meter, its images, its table entry, then the listener connection, so
// that a missing image leaves the meter in the view but not in the table.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/meters/level_meter_gradient_bar.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

// Meters carry one control value, which the editor's refresh writes.
constexpr long kMeterValueCount = 1;

void SetImageIfNamed(GImageArrayMixin& widget, long imageId, const char* name) {
    if (name) widget.SetImageByName(imageId, name, 0, false);
}

}  // namespace

GLevelMeterBar* GCreate::CreateMeter(long id, long x, long y, long w, long h, long levelCount, long scaleMode,
                                     bool vertical, long) {
    auto* meter =
        Make<GLevelMeterBar>(parent_, WidgetInfo(id, x, y, w, h), levelCount, scaleMode, vertical, kMeterValueCount);
    RegisterControl(meter, id);
    BindControl(meter, 0, 0);
    return meter;
}

GLevelMeterImageBar* GCreate::CreateImageMeter(long id, long x, long y, long w, long h, long levelCount,
                                               long scaleMode, bool vertical, long, const char* image2,
                                               const char* image0, const char* image1) {
    auto* meter = Make<GLevelMeterImageBar>(parent_, WidgetInfo(id, x, y, w, h), levelCount, scaleMode, vertical,
                                            kMeterValueCount);
    SetImageIfNamed(*meter, 2, image2);
    SetImageIfNamed(*meter, 0, image0);
    SetImageIfNamed(*meter, 1, image1);
    RegisterControl(meter, id);
    BindControl(meter, 0, 0);
    return meter;
}

GLevelMeterGradientBar* GCreate::CreateGradientMeter(long id, long x, long y, long w, long h, long levelCount,
                                                     long scaleMode, bool vertical) {
    auto* meter = Make<GLevelMeterGradientBar>(parent_, WidgetInfo(id, x, y, w, h), levelCount, scaleMode, vertical,
                                               kMeterValueCount);
    RegisterControl(meter, id);
    BindControl(meter, 0, 0);
    return meter;
}
