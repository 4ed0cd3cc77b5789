#pragma once
// The graph editor of the synthesizer's two envelopes. Each envelope has a
// start level and four stages of time and level, a curve and a variation
// per stage, a Def value per breakpoint (a vertical line), and a sustain
// and a loop point; each lives on a layer of its own, and the view edits
// one at a time, showing the other behind it when both share their units.
//
// Positions add up: a breakpoint's x is the sum of the times before it, so
// changing one time shifts everything after it. Beyond the shapes' own
// drags the view has three gestures: a vertical drag on the curve edits the
// stage's curve (with command alone its variation), an option-click there
// asks for both to be reset, and a drag on empty area zooms the time axis
// (option-click there switches to fit). While something is dragged, a
// small box shows the values being changed.
//
// Value ids of the first envelope (the second's are 29 higher; 0 and 1 are
// shared): 0 fit, 1 envelope selector, 2-6 Def0-4, 7 Level0, then per stage
// k = 1..4 at 4k + 4: Time, Curve, Vari, Level; 24 sustain, 25 loop, 26
// loop mode, 27 refit, 28 time-unit switch, 29 time scale, 30 envelope on.

#include <string>
#include <vector>

#include "toolkit/graph-layer/synth-editor/kessa_time_view.h"

class GAGAsCustomRelativ;
class GAGValueMapper;

class GAGKessaEnvelopeView : public GKessaTimeView {
public:
    static constexpr long kValueCount = 60;
    static constexpr long kValueStride = 29;
    static constexpr long kShapeStride = 30;
    enum Part : long { kCurveDrag = 100, kCurveReset = 101, kZoomDrag = 200 };
    // Shape ids on the first envelope's layer.
    enum Shape : long {
        kDefLine0 = 13,
        kCurve = 18,
        kLevel0Point = 19,
        kLastStagePoint = 23,
        kGrid = 24,
        kArrow = 25,
        kSustainMarker = 27,
        kLoopMarker = 28,
    };

    GAGKessaEnvelopeView(GView* parent, const TInfo& info, float unitA, float unitB);
    ~GAGKessaEnvelopeView() override;

    // The graph width of one time unit of an envelope (0 or 1).
    float GetTimeUnit(int envelope) const;
    long GetPressValue() const { return pressValue_; }
    bool SetPressValue(long value);

    // The owner draws each stage's curve through these.
    bool SetSegmentShape(long layerId, unsigned long segment, const float* ys, unsigned long count);
    bool UpdateSegment(long layerId, unsigned long segment);
    bool UpdateAllSegments(long layerId);

    // x of the layer's last stage point; the range's end without it.
    double GetEndX(const GAGLayer* layer) const;
    bool Refit(GAGLayer* layer);
    bool UpdateZoomAndGrid() override;

    // ---- Info box: three rows of label and value; the box shows two ----
    bool SetPointInfo(long shapeId);
    bool SetParameterInfo(long id);
    bool ClearInfo();
    const std::string& GetInfoLabel(int row) const { return labels_[size_t(row)]; }
    const std::string& GetInfoValue(int row) const { return values_[size_t(row)]; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    GHotSpot HitTestClick(const Point& point) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
    void BeginEdit(long editMode, long id) override;
    bool OnValueChanged(long id, bool renderCache) override;

protected:
    void BuildLayers() override;
    void DrawUnderShapes(GPort& port) override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;

private:
    struct Classified {
        GHotSpot hotSpot;
        bool fitClick = false;  // option alone on empty area
    };
    Classified Classify(const Point& point);
    long StageAt(const GAGLayer& layer, const Point& point) const;
    // The curve or variation id of the stage ending at key k, 0 for none.
    long CurveParameter(long layerIndex, long key, bool variation) const;
    bool IsViewGesture(long part) const { return part == kCurveDrag || part == kCurveReset || part == kZoomDrag; }

    void BuildEnvelope(int e);
    GAGValueMapper* Keep(GAGValueMapper* mapper);
    // Parameter changes by what they govern.
    bool SelectEnvelope();
    void OrderArrowEnds(int e);
    void ShowLoop(int e);
    void SwitchTimeUnit(int e);
    void ShowOther(int e);
    bool EnableEnvelope(int e);
    bool SameUnits() const;
    GAGShape* ShapeOf(int e, long id) const;
    GAGAsCustomRelativ* EnvelopeCurve(long layerId) const;

    bool SetRow(int row, const std::string& label, const std::string& value);
    void DrawAxis(GPort& port, GAGLayer& layer);
    void DrawInfoBox(GPort& port, GAGLayer& layer);

    float unitA_;
    float unitB_;
    long pressValue_ = 0;
    unsigned long gridStep_ = 100;
    std::string labels_[3];
    std::string values_[3];
    double maxZoom_ = 400.0;
    std::vector<GRP<GAGValueMapper>> mappers_;
};
