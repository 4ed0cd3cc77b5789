// The factory's goniometer: registered and bound, so that the editor's
// refresh finds it by id and a click on it reaches the shell.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr long kGonioOption = 1;
constexpr GRGB kWhite{255, 255, 255, 255};

}  // namespace

GFXGonioMeter* GCreate::CreateGonioMeter(long id, long parameter, long x, long y, long w, long h) {
    auto* meter = Make<GFXGonioMeter>(parent_, WidgetInfo(id, x, y, w, h), kGonioOption);
    meter->SetColour(kWhite);
    RegisterControl(meter, id);
    BindControl(meter, parameter, 0);
    return meter;
}
