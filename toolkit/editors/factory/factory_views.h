#pragma once
// What every creation operation of the factory does the same way: the
// creation record of a widget and its allocation. Views are allocated
// without throwing; a null result is a failed allocation.

#include <utility>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/core/view.h"

namespace factory_views {

inline GView::TInfo WidgetInfo(long id, long x, long y, long w, long h) {
    GView::TInfo info;
    info.Set(id, x, y, w, h, true, true, true, true, false, false);
    return info;
}

// Constructs the widget; a constructor that throws frees its storage and
// the exception goes on.
template <typename Widget, typename... Args>
Widget* Make(Args&&... args) {
    return GCheckAlloc(new Widget(std::forward<Args>(args)...));
}

}  // namespace factory_views
