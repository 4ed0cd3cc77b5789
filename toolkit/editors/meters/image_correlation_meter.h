#pragma once
// A correlation bar drawn from pictures: the bar picture (image 0, at its
// offset) over what lies behind the view, the hold range and latched
// markers as in the other bars, and the needle picture (image 1) placed by
// its offset round the correlation's position, or a plain line in the
// needle colour when it has none. Main thread only.

#include "toolkit/editors/meters/correlation_meter_image_bar.h"

class GImageCorrelationMeter : public GCorrelationMeterImageBar {
public:
    static constexpr long kBarImage = 0;
    static constexpr long kNeedleImage = 1;

    GImageCorrelationMeter(GView* parent, const TInfo& info);
    ~GImageCorrelationMeter() override = default;

    // Where the needle picture's top left lies: the correlation's position
    // across the view plus the picture's offset, at the top.
    Point NeedlePosition() const;

    void Draw(GPort* port) override;

private:
    void DrawMarks(GPort* port, float height);
    void DrawNeedle(GPort* port, float height);
};
