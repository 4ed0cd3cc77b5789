#pragma once
// A stack of image planes rendered into one height map and one colour
// image, then lit, shadowed and scaled into the result image from which
// the editors draw their controls.

#include <cstdint>
#include <vector>

#include "toolkit/planes/plane.h"

// A colour byte from a float, truncated; out-of-range and NaN values (from
// damaged records) are held to 0..255 instead of wrapping.
inline uint8_t GTruncatedByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

using GVector_GImgPlane = std::vector<GImgPlane>;

class GImgPlaneSet {
public:
    static constexpr uint32_t kTag = 0x49444553;  // 'IDES'
    static constexpr int32_t kVersion = 2;

    GImgPlaneSet(uint32_t width = 1, uint32_t height = 1);
    GImgPlaneSet(const GImgPlaneSet& other);
    GImgPlaneSet& operator=(const GImgPlaneSet& other);
    virtual ~GImgPlaneSet() = default;

    virtual void AddPlane(const GImgPlane& plane);
    // Returns the position after the removed plane.
    virtual long ErasePlane(long position);
    virtual void ClearPlanes();

    // Keeps the effect record.
    void Reset();
    long SelectPlane(long index);
    long GetPlaneCount() const { return static_cast<long>(planes_.size()); }
    GImgPlane* GetPlane(long index);
    const GImgPlane* GetPlane(long index) const;
    GImgPlane* GetCurrentPlane() { return GetPlane(current_); }
    int32_t GetCurrentPlaneIndex() const { return current_; }
    void ReplacePlane(const GImgPlane& plane, long index);
    void SwapPlanes(long a, long b);

    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    // The low 16 bits of width and height; the scale clamped to 0.01..1;
    // the images are dropped and the set renders again.
    void SetScale(float scale);
    void SetSize(uint32_t width, uint32_t height, float scale);
    float GetScale() const { return outputScale_; }

    GImgEffect& Effect() { return effect_; }
    const GImgEffect& Effect() const { return effect_; }

    float blurRadius = 2.75f;
    int32_t filterType = 6;
    bool filteredScaling = false;
    float cutOffLevel = 0.01f;
    float reserved[4] = {0, 0, 0, 0};

    // True when an image was produced.
    bool Render();
    const GRP<GImage>& GetHeightMap() const { return heightMap_; }
    const GRP<GImage>& GetColourImage() const { return colourImage_; }
    const GRP<GImage>& GetResult() const { return result_; }
    // For the lighting stage on its own.
    void SetHeightMap(const GRP<GImage>& image) { heightMap_ = image; }
    void SetColourImage(const GRP<GImage>& image) { colourImage_ = image; }

    // The lighting, shadow and output-scaling stage.
    bool Light();
    void MakeAlphaMask();
    void DrawProfileH(GRP<GImage>& target, float width, float height) const;
    void DrawProfileV(GRP<GImage>& target, float width, float height) const;

    void GetPlaneBounds(long index, GGeoRect<float>& out) const;
    // The plane position (among the planes that are on) under the point.
    long HitTest(const GGeoPoint<float>& point) const;
    // The combined height at a normalised point and the plane that gives it.
    float CombinedValue(float x, float y, long& plane) const;

    static GImgPlaneSet Interpolate(float t, const GImgPlaneSet& a, const GImgPlaneSet& b);

private:
    friend GStream& operator<<(GStream&, const GImgPlaneSet&);
    friend GStream& operator>>(GStream&, GImgPlaneSet&);

    void DropImages();
    void CombinePlane(const GImgPlane& plane);
    void ScaleOutput(const GRP<GImage>& canvas, const GGeoRect<long>& canvasRect);

    GVector_GImgPlane planes_;
    GRP<GImage> heightMap_;
    GRP<GImage> colourImage_;
    GRP<GImage> result_;
    int32_t current_ = -1;
    uint32_t width_ = 1;
    uint32_t height_ = 1;
    GImgEffect effect_;
    float outputScale_ = 1.0f;
};

GStream& operator<<(GStream& stream, const GImgPlaneSet& set);
// Resets the set first; damage throws the conditional error.
GStream& operator>>(GStream& stream, GImgPlaneSet& set);
