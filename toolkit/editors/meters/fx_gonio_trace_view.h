#pragma once
// The goniometer's afterglow: new points arrive as a polyline and are drawn
// into a trace image whose first byte per pixel is the intensity; an idle
// action, running while the view is active, blurs and fades that image one
// step per toolkit pulse, so that the picture glows and dies away. Main
// thread only.

#include <vector>

#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/idler_helper.h"

class GFXGonioTraceView : public GControl {
public:
    static constexpr long kIdlePeriodMs = 1000;
    static constexpr float kLineWidth = 3.0f;

    GFXGonioTraceView(GView* parent, const TInfo& info);
    ~GFXGonioTraceView() override;

    // Left and top kept at or above 0, right and bottom within the view.
    void SetTraceRect(float left, float top, float right, float bottom);
    const GGeoRect<float>& GetTraceRect() const { return traceRect_; }

    // Points in 0..1 (y upwards) become pixels of the trace rectangle;
    // points that are not finite are left out.
    void SetPoints(const float* x, const float* y, long count);
    const std::vector<GGeoPoint<float>>& GetPendingPoints() const { return points_; }
    void ClearPoints();

    // 0.5 plus up to 0.49 for one second or more; negative times give 0.5.
    void SetDecay(float seconds);
    float GetDecay() const { return decay_; }
    void SetBrightness(float brightness) { brightness_ = brightness; }
    float GetBrightness() const { return brightness_; }
    void SetHold(bool hold) { hold_ = hold; }
    bool GetHold() const { return hold_; }
    void SetColour(const GRGB& colour) { colour_ = colour; }
    const GRGB& GetColour() const { return colour_; }
    bool IsDirty() const { return dirty_; }

    // On: the idle action starts and the view shows; off: it hides, the
    // action stops and pending points are dropped.
    void SetActive(bool on);
    bool IsActive() const;

    // The first showing makes the trace images of the view's size.
    virtual void SetShown(bool shown);
    void SetVisibility(long state, bool redraw) override;

    // The idle action's hooks.
    virtual bool IdleBegin();
    virtual void IdleStep();
    virtual void IdleEnd();
    bool IsIdleRunning() const { return idler_.IsRunning(); }

    const GRP<GImage>& GetTraceImage() const { return trace_; }

    // One persistence step on the intensity bytes: each pixel becomes the
    // decayed mean of itself and its four neighbours (missing neighbours
    // count as 0), except that with hold set pixels at or below a third of
    // the brightness keep their value. The work image is the scratch copy.
    static void Fade(GImage& trace, GImage& work, float decay, bool hold, float brightness);

protected:
    void SetDirty() { dirty_ = true; }
    void DrawPendingPoints();
    void LayStrokeInsideTraceRect();

private:
    class Idler : public GIdlerHelper {
    public:
        explicit Idler(GFXGonioTraceView& owner) : owner_(owner) {}

    private:
        bool OnBegin() override { return owner_.IdleBegin(); }
        void OnStep() override { owner_.IdleStep(); }
        void OnEnd() override { owner_.IdleEnd(); }

        GFXGonioTraceView& owner_;
    };

    GGeoRect<float> traceRect_{};
    std::vector<GGeoPoint<float>> points_;
    GRP<GImage> trace_;
    GRP<GImage> work_;
    GRGB colour_{255, 0, 255, 255};
    float brightness_ = 1.0f;
    float decay_ = 0.5f;
    bool hold_ = false;
    bool dirty_ = false;
    bool restart_ = false;
    Idler idler_;
};
