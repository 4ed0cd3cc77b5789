#pragma once
// What the ready-made builders share: keeping a widget in the caller's
// control table with its binding and colours, and its value labels.

#include "toolkit/editors/factory/widget_factory.h"

class GTextControl;

namespace factory_builders {

constexpr long kLabelWidth = 48;
constexpr long kLabelHeight = 12;

// Puts the control into the table, binds it (parameters to value ids 0, 1,
// ... in order) and colours it.
void Keep(GCreate& factory, const GCreate::TBuildPlace& place, GControl* control, long id,
          std::initializer_list<long> parameters);

// An editable value label in the place's named colour, bound to the
// parameter and kept in the table.
GTextControl* Label(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id, long x, long y,
                    long width);

}  // namespace factory_builders
