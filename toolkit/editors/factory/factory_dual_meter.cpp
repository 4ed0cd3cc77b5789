// The factory's two-value multi-bar meter. Unlike the plain meters it is
// not connected to the shell here: its values mean the parameters its
// user binds, so binding belongs to that user.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"

using factory_views::Make;
using factory_views::WidgetInfo;

GFXBandAnalyzerMeter* GCreate::CreateDualMeter(long id, long x, long y, long w, long h, long levelCount,
                                               long scaleMode, bool vertical, long valueCount) {
    auto* meter = Make<GFXBandAnalyzerMeter>(parent_, WidgetInfo(id, x, y, w, h), levelCount, scaleMode, vertical,
                                             valueCount);
    RegisterControl(meter, id);
    return meter;
}
