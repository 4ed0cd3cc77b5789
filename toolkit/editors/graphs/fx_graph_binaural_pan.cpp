#include "toolkit/editors/graphs/fx_graph_binaural_pan.h"

#include "toolkit/drawing/port.h"
#include "toolkit/editors/graphs/fx_graph_composition.h"
#include "toolkit/foundation/numbers.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/fx_graph_cache.h"

namespace {

using Point = GView::Point;
using XYZ = GFXGraphPanner::TPointXYZ;

constexpr float kRingStepDegrees = 11.25f;
const XYZ kEye(0, 0, GFXGraphBinauralPanSpherical::kEyeDistance);
const XYZ kUp(0, 1, 0);

// Spokes at every fourth ring point, the strongest towards the back.
long SpokePart(long k) { return ((k % 8 == 0) ? 2 : 4) + ((k < 10 || k > 23) ? 1 : 0); }

}  // namespace

GFXGraphBinauralPanSpherical::GFXGraphBinauralPanSpherical(GView* parent, const TInfo& info, long senderId)
    : GFXGraphPanner(parent, info, senderId) {}

XYZ GFXGraphBinauralPanSpherical::Rotate(const XYZ& p, const XYZ& a, float degrees) {
    const float c = GCos(degrees, kDegrees), s = GSin(degrees, kDegrees), t = 1 - c;
    return {p.x * (c + a.x * a.x * t) + p.y * (a.x * a.y * t - a.z * s) + p.z * (a.x * a.z * t + a.y * s),
            p.x * (a.y * a.x * t + a.z * s) + p.y * (c + a.y * a.y * t) + p.z * (a.y * a.z * t - a.x * s),
            p.x * (a.z * a.x * t - a.y * s) + p.y * (a.z * a.y * t + a.x * s) + p.z * (c + a.z * a.z * t)};
}

XYZ GFXGraphBinauralPanSpherical::Project(const XYZ& p, const XYZ& e) {
    const float d = e.z - p.z;
    if (d == 0) return e;
    return {e.x + e.z * (p.x - e.x) / d, e.y + (p.y - e.y) * e.z / d, p.z};
}

float GFXGraphBinauralPanSpherical::GetRadius() const { return sphereRadius_ * GetNormValue(0); }

void GFXGraphBinauralPanSpherical::UpdateValuePos(bool, bool, bool, long id) {
    if (id != 1 && id != 2 && id != 3) return;
    if (id == 2) axis_ = Rotate({1, 0, 0}, kUp, -Value(2));
    if (id == 2 || id == 3) UpdateRing();
    UpdateSource();
}

void GFXGraphBinauralPanSpherical::UpdateRing() {
    const Point centre = GetCentre();
    for (long i = 0; i < kRingPoints; ++i) {
        XYZ q = Rotate({0, 0, -1}, kUp, kRingStepDegrees * static_cast<float>(i));
        q = Project(Rotate(q, axis_, -Value(3)), kEye);
        ring_[static_cast<size_t>(i)] = {centre.x + sphereRadius_ * q.x, centre.y + sphereRadius_ * q.y,
                                         sphereRadius_ * q.z};
    }
}

void GFXGraphBinauralPanSpherical::UpdateSource() {
    XYZ p(0, 0, -GetNormValue(0));
    p = Rotate(p, kUp, -Value(1));
    p = Rotate(p, axis_, -Value(3));
    SetPoint(Project(p, kEye));
}

void GFXGraphBinauralPanSpherical::DrawThumb(const GRP<GImage>& work) {
    const float r = GetRadius();
    const Point centre = GetCentre();
    const Point offset = GetImageOffset(0);
    const Point at{centre.x + r * GetPoint().x - offset.x, centre.y + r * GetPoint().y - offset.y};
    DrawImageFrame(work, at, 0, TileColumn(0, (1.0f - GetPoint().z) / 2.0f), 0);
}

void GFXGraphBinauralPanSpherical::DrawDisc(GPort& port) {
    GPath disc;
    disc.AddMoveTo(ring_[0].x, ring_[0].y);
    for (size_t i = 1; i < ring_.size(); ++i) disc.AddLineTo(ring_[i].x, ring_[i].y);
    disc.ClosePath();
    disc.GIFill::Assign(GetFillInfoConst(1, 0));
    disc.GILine::SetWidth(0);
    disc.Draw(&port);
    const Point centre = GetCentre();
    for (long k = 0; k < kRingPoints; k += 4) {
        GPath spoke;
        spoke.AddMoveTo(centre);
        spoke.AddLineTo(ring_[static_cast<size_t>(k)].x, ring_[static_cast<size_t>(k)].y);
        spoke.GILine::Assign(GetLineInfoConst(SpokePart(k), 0));
        spoke.GIFill::SetNoFill();
        spoke.Draw(&port);
    }
}

void GFXGraphBinauralPanSpherical::DrawHalfRing(GPort& port) {
    GPath half;
    half.AddMoveTo(ring_[8].x, ring_[8].y);
    for (long i = 9; i <= 24; ++i) half.AddLineTo(ring_[static_cast<size_t>(i)].x, ring_[static_cast<size_t>(i)].y);
    half.GILine::Assign(GetLineInfoConst(1, 0));
    half.GIFill::SetNoFill();
    half.Draw(&port);
}

void GFXGraphBinauralPanSpherical::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    // Asked for before anything is drawn into the port.
    const GRP<GImage>& background = GetBackgroundImage();
    if (!background || !GEnsureGraphCache(work_, GetBounds())) return;
    GLayGraphPicture(work_, background);
    const bool behind = IsSourceBehind();
    if (const GRP<GPort> workPort = GPort::CreateForImage(work_)) {
        if (behind) DrawThumb(work_);
        // Seen edge-on the ring has no disc to show.
        if (ring_[0].y != GetCentre().y) DrawDisc(*workPort);
        DrawHalfRing(*workPort);
        if (!behind) DrawThumb(work_);
    }
    GPresentGraphComposition(work_, port);
}
