#pragma once
// The correlation bar of the meter plug-ins: a horizontal gradient behind
// the range between the lowest and highest holds, markers at the latched
// values and a needle at the current correlation. Main thread only.

#include "toolkit/editors/meters/correlation_meter_image_bar.h"

class GCorrelationMeterGradientBar : public GCorrelationMeterImageBar {
public:
    // The image id of the gradient and the name it carries.
    static constexpr long kGradientImage = 0;
    static constexpr const char* kGradientName = "CorrelationMeter_BackgroundGradient";

    GCorrelationMeterGradientBar(GView* parent, const TInfo& info);
    ~GCorrelationMeterGradientBar() override = default;

    // Also makes the gradient image, between the top and bottom insets.
    void RebuildImages(bool all) override;
    void Draw(GPort* port) override;

    GRGB gradientStartColour{255, 150, 0, 0};
    GRGB gradientEndColour{255, 255, 150, 0};
    GRGB needleLineColour{255, 100, 150, 200};
    float needleWidth = 4.0f;

private:
    void BuildGradient();
    void DrawMarks(GPort* port, float height);
    void DrawMarker(GPort* port, float value, const GRGB& colour, float height);
    void DrawNeedle(GPort* port, float height);
};
