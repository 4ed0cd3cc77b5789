#include "toolkit/editors/factory/factory_builder_parts.h"

#include <cstdint>

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/text_control.h"

namespace factory_builders {

namespace {

void Store(GCreate::ControlTable& table, GControl* control, long id) {
    GThrowIf(id < 0 || id >= static_cast<long>(table.size()));
    table[static_cast<size_t>(id)] = control;
}

}  // namespace

void Keep(GCreate& factory, const GCreate::TBuildPlace& place, GControl* control, long id,
          std::initializer_list<long> parameters) {
    Store(*place.table, control, id);
    long valueId = 0;
    for (long parameter : parameters) factory.BindToParameter(control, place.listener, parameter, valueId++);
    if (place.colourIndex != 0) GCreate::ApplyColourScheme(*control, place.colourIndex);
}

GTextControl* Label(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id, long x, long y,
                    long width) {
    auto* label = factory_views::Make<GTextControl>(place.view, factory_views::WidgetInfo(id, x, y, width, kLabelHeight),
                                                    id, factory.GetTextFont(), true);
    GIText text = factory.Text();
    // Index 0 names no colour: the label keeps the factory's, so that it
    // does not turn invisible.
    const bool named = place.colourIndex >= 1 && place.colourIndex <= static_cast<long>(gNamedColours.size());
    if (named) text.SetColor(GetNamedColour(static_cast<int32_t>(place.colourIndex)));
    label->SetTextInfo(text, 0, 0);
    Store(*place.table, label, id);
    factory.BindToParameter(label, place.listener, parameter, 0);
    return label;
}

}  // namespace factory_builders
