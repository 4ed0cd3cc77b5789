#pragma once
// The convolution reverb's envelope graph: the volume, filter and density
// envelopes that shape the impulse response over time, each on a layer of
// its own with handles bound to the shell's parameters, over the response's
// waveform before and after shaping, with an overview strip of the whole
// response in which the part shown is highlighted. Envelope coordinates
// are the parameters' normalised positions (0 to 1).
//
// Values: 0 envelope mode (active layer); volume 1 init level, 2 attack
// time, 3-6 attack control points, 7 decay time, 8-11 decay control points,
// 12 end level; filter 13-25 in the same order with 19 the level between
// attack and decay; density 26 start, 27 ramp time, 28 shape (not drawn),
// 29 end; 30 reverse; 31 the definition position.

#include <string>

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/graph-layer/core/layer_view.h"

class GAGValueMapper;
class GAGVsPoint;

class GVavoraEnvelopeView : public GAGLayerView {
public:
    static constexpr long kValueCount = 32;
    enum Layer : long { kVolume = 0, kFilter = 1, kDensity = 2, kSampleIn = 3, kSampleOut = 4, kOverview = 5 };
    enum Zoom : long { kZoomWhole = 0, kZoomToDecayEnd = 1, kZoomToAttackEnd = 2, kZoomAttackToDecay = 3 };

    GVavoraEnvelopeView(GView* parent, const TInfo& info);
    ~GVavoraEnvelopeView() override;

    // The response's outline before (0 upper, 1 lower) and after (2, 3)
    // shaping; false for a bad index, no points or no curve.
    bool SetInOutCurve(long index, const float* xs, const float* ys, unsigned long count);
    // The overview strip's upper (0) and lower (1) outline.
    bool SetOverviewCurve(long index, const float* xs, const float* ys, unsigned long count);
    // The part of the whole response that the view covers, as fractions.
    bool SetTimeRange(float start, float end);
    bool ZoomWhole();
    bool ZoomToDecayEnd();
    bool ZoomToAttackEnd();
    bool ZoomAttackToDecay();
    long GetZoomMode() const { return zoomMode_; }
    // Each Bezier control point keeps its place relative to its segment.
    bool ReanchorControlPoints();

    bool SetCaption1(const std::string& text, bool redraw);
    bool SetCaption1Seconds(const std::string& prefix, float seconds, bool redraw);
    bool SetCaption2(const std::string& text, bool redraw);
    const std::string& GetCaption1() const { return caption1_; }
    const std::string& GetCaption2() const { return caption2_; }

    // A dragged point's value is kept inside its neighbours first.
    bool SetNormValue(double n, long id) override;
    bool OnValueChanged(long id, bool renderCache) override;
    bool SetCurrentLayer(GAGLayer* layer) override;
    GAGVsPoint* GetPoint(long layerId, long shapeId) const;

protected:
    void BuildLayers() override;
    void DrawUnderShapes(GPort& port) override;
    void DrawOverShapes(GPort& port) override;

private:
    void BuildVolumeLayer();
    void BuildFilterLayer();
    void BuildDensityLayer();
    void BuildOverviewLayers();
    GAGLayer* AddStyledLayer(long id, const char* name, GRGB base, const uint8_t (&alphas)[10]);
    // Sets another value again at its normalised position clamped between
    // two values, as they stand now.
    void Reclamp(long id, long lowId, long highId);
    bool ApplyZoom(long mode);
    void UpdateHighlight();
    double PointX(long layerId, long shapeId, bool& found) const;

    GRP<GAGValueMapper> linear_;
    std::string caption1_;
    std::string caption2_;
    long zoomMode_ = kZoomWhole;
    float timeStart_ = 0.0f;
    float timeEnd_ = 1.0f;
};
