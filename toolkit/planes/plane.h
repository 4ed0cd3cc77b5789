#pragma once
// One image plane: a height function with a colour, an opacity and the
// mode by which it joins the planes below it, and the height image it
// renders into. GImgEffect is the light and shadow record of a plane set.

#include <cstdint>
#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"
#include "toolkit/planes/functor.h"

class GStream;

class GImgPlane : public GImgFunctor {
public:
    static constexpr uint32_t kTag = 0x49504C41;  // 'IPLA'
    static constexpr int32_t kVersion = 1;
    static constexpr uint8_t kFlagOn = 1;

    GImgPlane();
    explicit GImgPlane(const char* name);
    GImgPlane(const GImgPlane& other);
    GImgPlane& operator=(const GImgPlane& other);
    ~GImgPlane() override = default;

    // Defaults with a mid-grey colour, no height image, empty bounds, on.
    virtual void Reset();

    void On(bool on);
    bool IsOn() const { return (flags_ & kFlagOn) != 0; }
    void SetColor(const GRGB& colour) { colour_ = colour; }
    const GRGB& GetColor() const { return colour_; }
    // Clamped to 0..1; NaN is kept.
    void SetOpacity(float opacity);
    float GetOpacity() const { return opacity_; }
    void SetName(const char* name) { name_ = name ? name : ""; }
    const char* GetName() const { return name_.c_str(); }
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetMode() const { return mode_; }
    void SetImage(const GRP<GImage>& image) { image_ = image; }
    const GRP<GImage>& GetImage() const { return image_; }
    const GGeoRect<float>& GetBounds() const { return bounds_; }

    // Evaluates the functor over the height image, using the mirror
    // symmetry to skip what repeats, and records the bounds of the raised
    // pixels.
    void Render();

    // Reserved fields: carried and streamed, never interpreted.
    int32_t reservedWord = 0;
    uint8_t reservedByte = 0;
    int16_t reservedHalf = 0;

private:
    friend GStream& operator<<(GStream&, const GImgPlane&);
    friend GStream& operator>>(GStream&, GImgPlane&);

    uint8_t flags_ = kFlagOn;
    std::string name_;
    int32_t mode_ = 0;
    float opacity_ = 1.0f;
    GRGB colour_{255, 255, 255, 255};
    GRP<GImage> image_;
    GGeoRect<float> bounds_;
};

struct GImgEffect {
    static constexpr uint32_t kTag = 0x494C4947;  // 'ILIG'
    static constexpr int32_t kVersion = 1;

    float angle = 2.3561945f;      // radians: where the light comes from
    float elevation = 0.78539819f;  // radians above the plane
    float depth = 255.0f;
    float ambient = 0.2f;
    float intensity = 1.0f;
    GRGB colour{255, 255, 255, 255};
    float shadowBlur = 7.0f;
    float shadowLength = 10.0f;
    float shadowOffset = 0.0f;
    uint8_t shadowOpacity = 130;
    uint8_t shadowStep = 5;

    void SetAngle(float degrees) { angle = degrees * 0.017453292f; }
    void SetElevation(float degrees) { elevation = degrees * 0.017453292f; }
    void SetScale(float value) { depth = value < 1.0f ? 1.0f : value; }
    void SetWord3(float value) { ambient = value; }
    void SetWord4(float value) { intensity = value; }
    void SetColor(const GRGB& value) { colour = value; }

    static GImgEffect Interpolate(float t, const GImgEffect& a, const GImgEffect& b);
};

// 'IFUN' then 'IPLA'.
GStream& operator<<(GStream& stream, const GImgPlane& plane);
// Resets the plane, then reads both chunks; damage throws the conditional error.
GStream& operator>>(GStream& stream, GImgPlane& plane);
GStream& operator<<(GStream& stream, const GImgEffect& effect);
GStream& operator>>(GStream& stream, GImgEffect& effect);
