#pragma once
// A display curve through vertices held in the shape itself, filled from
// arrays of floats: it reports hover near a vertex but takes no drag.
// Samples that are not finite are left out of the curve.

#include <span>
#include <vector>

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsCustom : public GAGAsFillable {
public:
    static constexpr unsigned long kKind = 0x01000100;

    GAGAsCustom(GAGLayer* layer, long id, unsigned long kind = kKind) : GAGAsFillable(layer, id, kind) {}
    GAGAsCustom() { SetKind(long(kKind)); }
    static GAGAsCustom* Create(GAGLayer* layer, long id);

    // Point i is (xs[i], ys[i]) over the shorter span; true when the curve changed.
    bool SetPoints(std::span<const float> xs, std::span<const float> ys);
    // Point i is (i * xStep, ys[i]); true when the curve changed.
    bool SetValues(float xStep, std::span<const float> ys);
    // The same from arrays of count samples; a null array changes nothing.
    bool SetPoints(const float* xs, const float* ys, unsigned long count);
    bool SetValues(float xStep, const float* ys, unsigned long count);
    // No vertices: nothing is drawn. True when the curve had any.
    bool Clear();
    // Minimum x, minimum y, maximum x, maximum y over the vertices.
    const GGeoRect<double>& GetBounds() const { return bounds_; }
    const std::vector<NmPoint>& GetCurvePoints() const { return points_; }

    // The pixel distance to the nearest vertex.
    double GetDistance(NmPoint p) override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    void Draw(GPort& port) override;

protected:
    std::vector<NmPoint> points_;

private:
    // Rebuilds from the samples unless they are what the curve holds.
    template <typename XOf>
    bool Rebuild(XOf xOf, std::span<const float> ys);

    GGeoRect<double> bounds_{0, 0, 0, 0};
};
