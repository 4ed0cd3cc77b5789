#include "toolkit/views/core/view.h"

void GView::TInfo::Set(long viewId, long left, long top, long width, long height, long contentWidth,
                       long contentHeight, bool isVisible, bool isEnabled, bool doStretchX, bool doStretchY,
                       bool doFollowX, bool doFollowY) {
    id = viewId;
    rect = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + width),
            static_cast<float>(top + height)};
    scrollOffset = {0, 0};
    contentSize = {static_cast<float>(contentWidth), static_cast<float>(contentHeight)};
    const Point size{static_cast<float>(width), static_cast<float>(height)};
    minSize = prefSize = maxSize = size;
    marginLeadingTop = marginTrailing = {0, 0};
    stretchX = doStretchX;
    stretchY = doStretchY;
    followX = doFollowX;
    followY = doFollowY;
    visible = isVisible;
    enabled = isEnabled;
    kind = (stretchX || stretchY || followX || followY) ? 2 : 0;
}

void GView::TInfo::Set(long viewId, long left, long top, long width, long height, bool isVisible, bool isEnabled,
                       bool doStretchX, bool doStretchY, bool doFollowX, bool doFollowY) {
    Set(viewId, left, top, width, height, width, height, isVisible, isEnabled, doStretchX, doStretchY, doFollowX,
        doFollowY);
}
