#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/graphs/fx_graph_composition.h"
#include "toolkit/views/special/fx_graph_cache.h"

namespace {

constexpr GRGB kLevelLineColour(255, 177, 88, 174);
constexpr GRGB kLeftEdgeColour(255, 60, 30, 59);
constexpr GRGB kRightEdgeColour(255, 177, 88, 174);
constexpr GRGB kCentreColour(255, 153, 255, 204);
constexpr GRGB kBandLevelColour(255, 153, 255, 204);
constexpr GRGB kFieldColour(255, 0, 0, 0);

// Levels run over 120 steps of the markers' height; the band's width is
// given in hertz of a 20 kHz axis.
constexpr float kLevelSteps = 120.0f;
constexpr float kLevelOffset = 20.0f;
constexpr float kMarkerTop = 4.0f;
constexpr float kAxisHertz = 20000.0f;

}  // namespace

GFXGraphSpectralGate::GFXGraphSpectralGate(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 1) {
    std::fill(std::begin(stepCounts_), std::end(stepCounts_), kDefaultStepCount);
}

void GFXGraphSpectralGate::SetStepCount(long index, int32_t count) {
    if (IsIndex(index)) stepCounts_[index] = count;
}

int32_t GFXGraphSpectralGate::GetStepCount(long index) const { return IsIndex(index) ? stepCounts_[index] : 0; }

GGeoPoint<float> GFXGraphSpectralGate::GetMarkerPosition(long image) const {
    return image >= 1 && image <= 4 ? markers_[image] : Point();
}

bool GFXGraphSpectralGate::Store(float& field, float value) {
    if (field == value) return false;
    field = value;
    return true;
}

bool GFXGraphSpectralGate::SetMarkerValue(long index, int32_t value) {
    if (!IsIndex(index)) return false;
    const Rect bounds = GetBounds();
    const float width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // Every index takes the value as signed: a level below -100 places its
    // marker below the field rather than far above it.
    const float v = static_cast<float>(value);
    if (index <= kLowerMarker) {
        const GRP<GImage> image = GetImage(index);
        if (!image) return false;
        const float imageHeight = static_cast<float>(image->GetHeight());
        switch (index) {
            case kLeftLevel:
            case kRightLevel:
                return Store(markers_[index].y, imageHeight * (kLevelSteps - v) / kLevelSteps + kMarkerTop);
            case kUpperMarker:
                return Store(upperOffset_, imageHeight * (v - 100.0f) / kLevelSteps);
            default:
                return Store(lowerOffset_, imageHeight * (kLevelSteps - v - kLevelOffset) / kLevelSteps);
        }
    }
    switch (index) {
        case kBandLevel:
            return Store(levelLine_, static_cast<float>(stepCounts_[kBandLevel]) -
                                         std::round((height - 1) * v / kLevelSteps));
        case kBandWidth:
            return Store(bandHalfWidth_, (width - 1) * v / kAxisHertz);
        default:
            if (stepCounts_[kBandCentre] == 0) return false;  // no steps: no place on the axis
            return Store(bandCentre_, (width - 1) * v / static_cast<float>(stepCounts_[kBandCentre]));
    }
}

bool GFXGraphSpectralGate::HasAllMarkers() const {
    return GetImage(kUpperMarker) && GetImage(kLowerMarker) && GetImage(kLeftLevel) && GetImage(kRightLevel);
}

void GFXGraphSpectralGate::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    if (!GEnsureGraphCache(picture_, GetBounds())) return;
    if (!HasAllMarkers()) return;
    picture_->Fill(kFieldColour);
    PlaceMarkers(picture_);
    if (const GRP<GPort> picturePort = GPort::CreateForImage(picture_)) DrawLines(*picturePort);
    DrawImage(picture_, {0, 0}, 0);
    GPresentGraphComposition(picture_, port);
}

// The level markers hang from the top at the band's edges; the upper and
// lower markers sit above and below the band's level line.
void GFXGraphSpectralGate::PlaceMarkers(const GRP<GImage>& picture) {
    const float c = bandCentre_, w = bandHalfWidth_;
    markers_[kLeftLevel].x = c - w - static_cast<float>(GetImage(kLeftLevel)->GetWidth());
    markers_[kRightLevel].x = c + w;
    markers_[kUpperMarker].y = levelLine_ - upperOffset_ - static_cast<float>(GetImage(kUpperMarker)->GetHeight());
    markers_[kLowerMarker].y = levelLine_ + lowerOffset_;
    DrawImage(picture, markers_[kUpperMarker], kUpperMarker);
    DrawImage(picture, markers_[kLowerMarker], kLowerMarker);
    DrawImage(picture, {markers_[kLeftLevel].x, 0}, kLeftLevel);
    DrawImage(picture, {markers_[kRightLevel].x, 0}, kRightLevel);
}

void GFXGraphSpectralGate::DrawLines(GPort& port) const {
    const float c = bandCentre_, w = bandHalfWidth_;
    const float pictureWidth = static_cast<float>(picture_->GetWidth());
    const float pictureHeight = static_cast<float>(picture_->GetHeight());
    const float leftLevel = markers_[kLeftLevel].y, rightLevel = markers_[kRightLevel].y;
    port.GILine::SetStyle(0);
    // Above each level line, outside the band, the field is blanked: the
    // level markers show only below their line. Rows past the picture's
    // bottom would be clipped anyway.
    port.GILine::SetColor(kFieldColour);
    for (long y = 0; y < leftLevel && y < pictureHeight; ++y)
        port.DrawLine(0, static_cast<float>(y), c - w, static_cast<float>(y), false);
    for (long y = 0; y < rightLevel && y < pictureHeight; ++y)
        port.DrawLine(c + w, static_cast<float>(y), pictureWidth, static_cast<float>(y), false);
    port.GILine::SetColor(kLevelLineColour);
    port.DrawLine(c + w, rightLevel, pictureWidth, rightLevel, false);
    port.DrawLine(0, leftLevel, c - w, leftLevel, false);
    port.GILine::SetColor(kLeftEdgeColour);
    port.DrawLine(c - w, 0, c - w, pictureHeight, false);
    port.GILine::SetColor(kRightEdgeColour);
    port.DrawLine(c + w, 0, c + w, pictureHeight, false);
    port.GILine::SetColor(kCentreColour);
    port.DrawLine(c, 0, c, pictureHeight, false);
    port.GILine::SetColor(kBandLevelColour);
    port.DrawLine(c - w, levelLine_, c + w, levelLine_, false);
}
