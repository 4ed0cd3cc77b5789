#pragma once
// Value mappers of the synthesizer editor's envelope and morph graphs, all
// over a curve of points:
//
// - Envelope<T>: a point's (or line's) x is its own time parameter plus the
//   x of the point before it, so positions add up along the curve. A drag
//   moves the parameter from the value it had at the press by the dragged
//   distance times a fixed factor, scaled so that a pixel means the same
//   change at every zoom. T is the shape served: it keeps that press value
//   (GetPressValue) and its x value (GetValueX).
// - PointIndex: an integer parameter names one curve point (a sustain or
//   loop point); the marker sits on it, and a drag snaps to the nearer
//   point, a tie going to the lower one.
// - PointSelect: each point reads 1 when the parameter names it, else 0.
//
// Divisions by zero give neutral answers: the press value, 0.

#include <algorithm>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/point_user.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/graph-layer/values/vs_point.h"

template <class T>
class GAGVmKessaEnvelope : public GAGVmCurveRelativX {
public:
    GAGVmKessaEnvelope(double length, long firstKey, long lastKey, double factor)
        : GAGVmCurveRelativX(length, firstKey, lastKey), factor_(factor) {}

    double GetFactor() const { return factor_; }

    double NormToValue(const GAGValue& value) override {
        GAGValueShape* owner = value.GetOwner();
        GAGLayerView* view = value.GetControl();
        if (!curve_ || !owner || !view) return 0.0;
        GAGValueShape* neighbour =
            firstKey_ < lastKey_ ? curve_->GetPreviousPoint(owner) : curve_->GetNextPoint(owner);
        if (!neighbour) return 0.0;
        double base = 0.0;
        if (neighbour != owner) {
            // The curve may hold shapes of another kind; only a T has a place.
            const T* served = dynamic_cast<const T*>(neighbour);
            if (served) base = served->GetValueX().GetMappedValue();
        }
        return double(view->GetValueAsFloat(value.GetId())) + base;
    }

    float ValueToNorm(double v, const GAGValue& value) override {
        GAGValueShape* owner = value.GetOwner();
        const T* served = dynamic_cast<const T*>(owner);
        GAGLayer* layer = owner ? owner->GetLayer() : nullptr;
        if (!value.GetControl() || !served || !layer) return 0.0f;
        const float start = served->GetPressValue();
        if (layer->XNmToPx(v) - layer->GetPxRect().left == 0.0f) return start;
        const double width = layer->GetNmMax().x;
        if (width == 0.0) return start;
        const double scale = factor_ * layer->GetNmZoom().x;
        const float c = float(double(start) + v * scale / width);
        return c < 0.0f ? 0.0f : std::min(c, 1.0f);
    }

private:
    double factor_ = 0.0;
};

class GAGVmKessaPointIndex : public GAGVmCurveZero {
public:
    using GAGVmCurveZero::GAGVmCurveZero;

    float ValueToNorm(double x, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;
};

class GAGVmKessaPointSelect : public GAGVmCurveIndex {
public:
    using GAGVmCurveIndex::GAGVmCurveIndex;

    float ValueToNorm(double x, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;
};
