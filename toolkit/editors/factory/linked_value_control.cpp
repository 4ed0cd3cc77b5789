#include "toolkit/editors/factory/linked_value_control.h"

void GLinkedValueControl::Link(GView* first, GView* second) {
    linked_[0] = first;
    linked_[1] = second;
    for (long k = 0; k < 2; ++k) {
        GControl* control = linked_[k] ? linked_[k]->AsControl() : nullptr;
        if (control && control->HasValue(0)) SetValueParamId(control->GetValueParamId(0), k);
    }
}

GView* GLinkedValueControl::GetLinkedView(long index) const {
    return index == 0 || index == 1 ? linked_[index] : nullptr;
}
