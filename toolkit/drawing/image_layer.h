#pragma once
// A layer of placed images: each entry holds an image, the rectangle it
// covers and a blend mode. The layer draws by copying the area under it out
// of the port, composing its images into that copy in order, and drawing the
// result back.

#include <cstdint>
#include <list>

#include "toolkit/drawing/drawable.h"
#include "toolkit/images/image.h"

struct GImageInfo {
    static constexpr uint32_t kTag = 0x49494E46;  // "IINF"
    static constexpr int32_t kVersion = 4;

    GGeoRect<long> rect;
    GMode mode;
    GRP<GImage> image;

    GImageInfo() = default;
    // The image's whole area, the default mode, the image referenced.
    explicit GImageInfo(const GRP<GImage>& source);
    // No image, a zero rectangle, mode number 2.
    void Reset();
};

using list_GImageInfo = std::list<GImageInfo>;

class GImageLayer : public GDrawable {
public:
    static constexpr uint32_t kTag = 0x494C4159;  // "ILAY"
    static constexpr int32_t kVersion = 1;

    GImageLayer() = default;

    void DoSetPosition(const GGeoPoint<float>& point) override;
    void ComputeBounds() override;
    // False when the port gives no copy of the area (a port over a host's
    // drawing target keeps no pixels).
    bool DrawContents(GDrawablePort* port) override;
    // Every image at its position moved by the layer's, in list order.
    void Compose(const GRP<GImage>& target);

    list_GImageInfo& Infos() { return infos_; }
    const list_GImageInfo& Infos() const { return infos_; }
    const GGeoPoint<float>& GetLayerPosition() const { return position_; }

private:
    list_GImageInfo infos_;
    GGeoPoint<float> position_;
};

GStream& operator<<(GStream& stream, const GImageInfo& info);
GStream& operator>>(GStream& stream, GImageInfo& info);
GStream& operator<<(GStream& stream, const GImageLayer& layer);
GStream& operator>>(GStream& stream, GImageLayer& layer);
