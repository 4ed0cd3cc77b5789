#pragma once
// The binaural panner's picture in perspective: a ring of 32 points round
// the listener, tilted about an axis, with its disc, eight spokes and the
// far half of the ring, and the thumb at the source. Values: 0 the
// distance (a share of the sphere's radius), 1 the turn of the source, 2
// the turn of the tilt's axis, 3 the tilt, all angles in degrees. The eye
// looks from (0, 0, 8) onto the plane z = 0. Display only.
//
// Styles (state 0): fill part 1 the disc; line part 0 the base the others
// start from, 1 the half ring, 2 spoke 16, 3 spokes 0, 8 and 24, 4 spokes
// 12 and 20, 5 spokes 4 and 28. Image 0 is the thumb.

#include <array>

#include "toolkit/editors/graphs/fx_graph_panner.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/fill_info_mixin.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class GFXGraphBinauralPanSpherical : public GFXGraphPanner, public GLineInfoMixin, public GFillInfoMixin {
public:
    static constexpr long kRingPoints = 32;
    static constexpr float kEyeDistance = 8.0f;

    GFXGraphBinauralPanSpherical(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphBinauralPanSpherical() override = default;

    // p turned by the angle about the unit axis a through the origin,
    // right-handed.
    static TPointXYZ Rotate(const TPointXYZ& p, const TPointXYZ& a, float degrees);
    // p seen from the eye on the plane z = 0, its depth kept; the eye itself
    // for a point at the eye's depth.
    static TPointXYZ Project(const TPointXYZ& p, const TPointXYZ& eye);

    void SetSphereRadius(float radius) { sphereRadius_ = radius; }
    // The sphere's radius times the distance (value 0).
    float GetRadius() const override;
    const TPointXYZ& GetAxis() const { return axis_; }
    const TPointXYZ& GetRingPoint(long i) const { return ring_[static_cast<size_t>(i)]; }
    // Whether the thumb goes under the disc: the ring's first point lies
    // below the centre.
    bool IsSourceBehind() const { return ring_[0].y > GetCentre().y; }

    void Draw(GPort* port) override;

protected:
    void UpdateValuePos(bool redraw, bool notify, bool force, long id) override;

private:
    void UpdateRing();
    void UpdateSource();
    void DrawThumb(const GRP<GImage>& work);
    void DrawDisc(GPort& port);
    void DrawHalfRing(GPort& port);

    float sphereRadius_ = 0;
    TPointXYZ axis_{1, 0, 0};
    std::array<TPointXYZ, kRingPoints> ring_;
    GRP<GImage> work_;
};
