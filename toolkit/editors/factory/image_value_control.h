#pragma once
// A control that shows the frame of its image that its value selects: the
// value's step from the minimum picks the tile column of a tiled image 0
// (the last column for values past the tiles); an image of a single column
// of tiles, such as a lamp whose frames run down, is stepped down its rows
// instead. An untiled image is shown whole. It takes no typing.

#include "toolkit/views/controls/text_control.h"

class GImageValueControl : public GTextControl {
public:
    GImageValueControl(GView* parent, const TInfo& info, long senderId, long fontId)
        : GTextControl(parent, info, senderId, fontId, false) {}

    // The tile column shown for the current value.
    long GetShownColumn();
    // The tile row shown: 0 unless the image is a single column of tiles.
    long GetShownRow();
    void Draw(GPort* port) override;

private:
    long ShownFrame(long frames);
};
