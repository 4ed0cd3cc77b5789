#pragma once
// The goniometer: the afterglow trace composed over a background picture
// (image 0, or the view's own background) with labelled scale lines, built
// once when the view is first shown. The one control value is bound to a
// parameter (the shell's auto gain): an option-click resets it and a
// vertical drag moves it, upwards raising it. Main thread only.

#include <string>

#include "toolkit/editors/meters/fx_gonio_meter_line.h"
#include "toolkit/editors/meters/fx_gonio_trace_view.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGonioMeter : public GFXGonioTraceView, public GImageArrayMixin {
public:
    using TLine = GFXGonioMeterLine;

    // Value steps per pixel of vertical drag.
    static constexpr float kDragStep = 0.1f;
    static constexpr GRGB kLabelColour{255, 67, 147, 204};

    // The option is kept for the editor that asks for it; the factories pass 1.
    GFXGonioMeter(GView* parent, const TInfo& info, long option);
    ~GFXGonioMeter() override = default;

    long GetOption() const { return option_; }

    // Scale lines by key; they reach the picture at the first showing.
    void AddScaleLine(long key, const GGeoPoint<float>& from, const GGeoPoint<float>& to,
                      const GGeoRect<float>& labelRect, const std::string& label, const GILine& line,
                      const GIText& text);
    bool RemoveScaleLine(long key) { return scaleLines_.RemoveLine(key); }
    bool ClearScaleLines() { return scaleLines_.Clear(); }
    const TLine* FindScaleLine(long key) const { return scaleLines_.GetLine(key); }
    const GFXGonioScaleLines& GetScaleLines() const { return scaleLines_; }

    void SetShown(bool shown) override;
    void Draw(GPort* port) override;

    const GRP<GImage>& GetBackground() const { return background_; }
    const GRP<GImage>& GetComposed() const { return composed_; }
    // Background with the trace blended in by its intensity.
    void Compose();

protected:
    GHotSpot HitTestHotSpot(const Point& point) override;
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;

private:
    void BuildBackground();
    void DrawScaleLines(GPort& port) const;

    long option_;
    GFXGonioScaleLines scaleLines_;
    GRP<GImage> background_;
    GRP<GImage> composed_;
    long dragStartValue_ = 0;
    float pressY_ = 0.0f;
};
