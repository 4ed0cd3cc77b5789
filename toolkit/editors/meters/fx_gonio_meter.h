#pragma once
// The goniometer: a control that plots the stereo picture inside its plot
// rectangle over a background (image 0), with labelled scale lines. One
// control value carries the parameter it is bound to. Here it holds what
// the factory gives it; the metering family's editor feeds and draws the
// plot. Main thread only.

#include <string>

#include "toolkit/editors/meters/fx_gonio_meter_line.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGonioMeter : public GControl, public GImageArrayMixin {
public:
    using TLine = GFXGonioMeterLine;

    // The option goes to the plot unchanged; the factories pass 1.
    GFXGonioMeter(GView* parent, const TInfo& info, long option);
    ~GFXGonioMeter() override = default;

    long GetOption() const { return option_; }

    // In the control's own coordinates.
    void SetPlotRect(float left, float top, float right, float bottom);
    const GGeoRect<float>& GetPlotRect() const { return plotRect_; }

    // The plot shows only while active; it starts inactive.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

    // Replaces the scale line under the index.
    void SetLine(long index, const GGeoPoint<float>& from, const GGeoPoint<float>& to,
                 const GGeoRect<float>& labelRect, const std::string& label, const GILine& line, const GIText& text);
    const GFXGonioScaleLines& GetScaleLines() const { return scaleLines_; }

private:
    long option_;
    GGeoRect<float> plotRect_{};
    bool active_ = false;
    GFXGonioScaleLines scaleLines_;
};
