#pragma once
// A correlation meter that composes each frame off screen: what the parent
// draws under the view is captured once into a background snapshot, and
// every frame starts from a copy of it on a working image, which goes to
// the screen in one operation. Holds the colours its subclasses draw with.
// Main thread only.

#include "toolkit/editors/meters/correlation_meter.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GPort;

class GCorrelationMeterImageBar : public GCorrelationMeter, public GImageArrayMixin {
public:
    GCorrelationMeterImageBar(GView* parent, const TInfo& info);
    ~GCorrelationMeterImageBar() override = default;

    // The snapshot is taken the first time only; the working image is new every time.
    void RebuildImages(bool all) override;

    const GRP<GImage>& GetWorkImage() const { return work_; }
    const GRP<GImage>& GetBackground() const { return background_; }

    // Owners set these directly; packed as alpha, red, green, blue.
    GRGB needleCoreColour{255, 255, 255, 255};
    GRGB holdColour{150, 20, 150, 255};
    GRGB lowestMarkerColour{255, 255, 0, 0};
    GRGB highestMarkerColour{255, 0, 255, 0};
    float topInset = 0.0f;
    float bottomInset = 0.0f;

protected:
    // The images for the view's present size, rebuilt when missing or stale;
    // false when there is nothing to draw on.
    bool PrepareImages();
    // A port on the working image, the background copied in and drawing set
    // to blend over it; null when there is nothing to draw on.
    GRP<GPort> BeginFrame();
    // The working image to the screen in one step.
    void EndFrame(GPort* port);
    // The range between the lowest and highest holds in the hold colour,
    // when the flags show it.
    void DrawHoldRange(GPort* port, float height);

private:
    void CaptureBackground();

    GRP<GImage> work_;
    GRP<GImage> background_;
};
