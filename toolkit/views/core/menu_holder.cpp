#include "toolkit/views/core/menu_holder.h"

GMenuEntry* GMenuHolder::PopUp(GView* view, const GGeoPoint<float>& where, long current) {
    // The lines are numbered before showing, as every pop-up of the toolkit
    // does; the count itself is not needed here.
    CountChoices(0);
    return PopUpAt(view, where, current);
}
