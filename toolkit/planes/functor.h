#pragma once
// A procedural height function of 58 parameters: an inner rectangle in a
// border band whose cross-section follows a profile curve, placed through
// centre, rotation, shear, perspective, angular symmetry, swirl and jitter,
// bent by curvature and arch terms and roughened by value noise. Image
// planes are functors; plane sets evaluate them on a pixel grid.

#include <cstdint>

class GStream;

class GImgFunctor {
public:
    enum TParam : int {
        kSymmetry, kHeight, kInnerSize0, kInnerSize1, kBorderSize0, kBorderSize1, kCenter0, kCenter1,
        kCenter2, kRotation, kCenterRotation, kRotationPeriod, kCenterPeriod0, kCenterPeriod1, kSwirl,
        kJitter, kJitterSpeed, kCornerType, kProfileType, kProfilePar0, kProfilePar1, kProfilePar2,
        kProfilePar3, kVertCurve, kVertShape, kVertBorderCurve, kVertBorderShape, kHorCurve, kHorShape,
        kHorBorderCurve, kHorBorderShape, kVertArch, kVertArchShape, kHorArch, kHorArchShape,
        kCentralArch, kCentralArchShape, kVertSheer, kVertSheerShape, kHorSheer, kHorSheerShape,
        kVertPerspect, kVertPerspectShape, kHorPerspect, kHorPerspectShape, kNoiseAmount, kNoiseZoom,
        kNoiseRatio, kNoiseFreqMod, kNoisePosClip, kNoiseNegClip, kNoiseVertCurve, kNoiseHorCurve,
        kCenterRotationPeriod, kElevationDirection, kElevationAmount, kJitter2, kJitter2Speed,
        kParamCount
    };

    // Mirror flags: which halves of the grid repeat the others.
    enum : int32_t { kMirrorLeftRight = 1, kMirrorTopBottom = 2, kMirrorHalfTurn = 4 };

    static constexpr uint32_t kTag = 0x4946554E;  // 'IFUN'
    static constexpr int32_t kVersion = 1;

    GImgFunctor();
    GImgFunctor(const GImgFunctor& other) = default;
    GImgFunctor& operator=(const GImgFunctor& other) = default;
    virtual ~GImgFunctor() = default;

    // Every value to its default, every word 0, not prepared.
    void Reset();

    float GetParam(int index) const { return values_[index]; }
    void SetParam(int index, float value) {
        values_[index] = value;
        prepared_ = false;
    }
    int32_t GetParamWord(int index) const { return words_[index]; }
    void SetParamWord(int index, int32_t word) { words_[index] = word; }
    bool IsPrepared() const { return prepared_; }

    static const char* GetParamEnumerator(int index);
    static const char* GetParamName(int index);
    static const char* GetParamLabel(int index);
    static float GetParamMin(int index);
    static float GetParamMax(int index);
    static bool GetParamIsInteger(int index);
    static float GetParamDefault(int index);
    static bool IsInterpolated(int index);
    // The profile parameters beyond what the profile type uses are unused.
    bool IsParamUsed(int index) const;

    void Prepare();
    int32_t GetMirrorFlags();
    void Evaluate(float* out, const float* x, const float* y);
    float GetCornerRadius(float a, float b) const;

    // Derived values, for the plane renderer and for tests.
    float InnerSize(int axis) const { return inner_[axis]; }
    float BorderSize(int axis) const { return border_[axis]; }
    float OuterSize(int axis) const { return outer_[axis]; }
    int32_t GetDistortionFlags() const { return distortionFlags_; }
    int32_t GetNoiseFlags() const { return noiseFlags_; }

private:
    // Prepare's steps, in its order.
    void PrepareSizes();
    void PrepareRotations();
    void PrepareProfile();
    void PrepareFlags();
    void PrepareNoise();
    // Evaluate's steps, in its order.
    void Place(float& x, float& y) const;
    void ShearAndPerspective(float& x, float& y) const;
    void Fold(float& x, float& y, float& ox, float& oy) const;
    void Bend(float& x, float& y, float& r, float ox, float oy) const;
    float Curve(int amountIndex, float t) const;
    float Profile(float s) const;
    int Region(float& x, float& y) const;
    float FoldPeriod(float v, int periodIndex) const;
    float Noise1(float t) const;
    float Noise2(float x, float y) const;
    float Clip(float v) const;

    float values_[kParamCount];
    int32_t words_[kParamCount];
    bool prepared_ = false;

    // Derived by Prepare.
    int32_t mirrorFlags_ = 0;
    float totalRotation_ = 0, centreRotation_ = 0, localRotation_ = 0;
    float cosTotal_ = 1, sinTotal_ = 0, cosLocal_ = 1, sinLocal_ = 0;
    float symmetry_ = 0, sector_ = 0, symmetryPerTurn_ = 0, sectorRemainder_ = 0;
    float centreX_ = 0.5f, centreY_ = 0.5f;
    float inner_[2] = {}, border_[2] = {}, outer_[2] = {};
    float innerRecip_[2] = {}, borderRecip_[2] = {}, outerRecip_[2] = {};
    float cornerType_ = 0;
    float swirl_ = 0;
    float jitterSpeed_[2] = {}, jitterAmount_[2] = {};
    float noiseScaleX_ = 0, noiseScaleY_ = 0, noiseAmplitude_ = 0;
    float deadZone_ = 0, deadZoneScale_ = 1, e_ = 0, eRecip_ = 1, knee_ = 0, c_ = 1, cRecip_ = 1;
    float steps_ = 0, stepsRecip_ = 0, groove_ = 0;
    int32_t distortionFlags_ = 0;
    int32_t noiseFlags_ = 0;
};

// 'IFUN' chunk: tag, version, count, then value and word of each parameter.
GStream& operator<<(GStream& stream, const GImgFunctor& functor);
// Defaults first; entries past the table are read and dropped; a wrong tag
// or version throws the conditional error.
GStream& operator>>(GStream& stream, GImgFunctor& functor);
