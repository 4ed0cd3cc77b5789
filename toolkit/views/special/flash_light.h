#pragma once
// A lamp: a plain view that shows one tile column of image 0, column 0
// off and column 1 on, or, while flashing, cycles on its timer through
// the columns 0 to N - 2 of an N-column strip.

#include "toolkit/foundation/timers.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

class GFlashLight : public GView, public GImageArrayMixin, public GTimerMixin {
public:
    GFlashLight(GView* parent, const TInfo& info, long intervalMs, bool running);

    // A steady light is set only while the lamp is not flashing.
    void SetLight(bool on, bool flash, bool redraw);
    long GetFrame() const { return frame_; }

    void Draw(GPort* port) override;
    void OnTimer() override;

private:
    long frame_ = 0;
};
