#pragma once
// The morph pad: a plane from -1 to 1 in both axes on which a morph
// position is chosen. Four layers: five buttons (the centre and the
// corners: the morph sources), a draggable XY point, and two alternative
// envelope paths of nine points each with a marker for the current
// position on the path. Value 0 picks the layers shown (0-5); value 25
// zooms both envelope layers about the plane's lower-left corner; value 26
// is raised while the mouse is down on the pad.

#include <vector>

#include "toolkit/graph-layer/core/layer_view.h"

class GAGValueMapper;

class GAGKessaMorphXYView : public GAGLayerView {
public:
    static constexpr long kValueCount = 28;
    enum Shape : long {
        kXYPoint = 7,
        kFirstPointA = 8,
        kCurrentA = 17,
        kCurveA = 18,
        kFirstPointB = 19,
        kCurrentB = 28,
        kCurveB = 29,
    };

    GAGKessaMorphXYView(GView* parent, const TInfo& info);
    ~GAGKessaMorphXYView() override;

    // The owner gives each stretch of both envelope paths its shape.
    bool SetSegmentShape(unsigned long segment, const float* xs, const float* ys, unsigned long count);
    bool UpdateSegment(unsigned long segment);
    bool UpdateAllSegments();
    bool UpdateCurrentPoints();
    GGeoRect<float> GetRect() const { return rect_; }
    bool SetRect(float left, float top, float right, float bottom);

    void BeginEdit(long editMode, long id) override;
    bool OnValueChanged(long id, bool renderCache) override;

protected:
    void BuildLayers() override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;

private:
    void BuildButtons(GAGValueMapper* linear);
    void BuildXYPoint(GAGValueMapper* linear);
    void BuildEnvelope(long layerId, GAGValueMapper* linear);
    GAGValueMapper* Keep(GAGValueMapper* mapper);
    // A value the view writes itself, as one edit of its own.
    void WriteOwnValue(long value, long id);
    void ZoomEnvelopes();
    void ShowLayersForMode();
    void PlaceEnvelopeA();
    template <class Op>
    bool OnBothCurves(Op op);

    GGeoRect<float> rect_{0, 0, 0, 0};
    std::vector<GRP<GAGValueMapper>> mappers_;
};
