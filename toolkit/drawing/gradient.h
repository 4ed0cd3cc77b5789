#pragma once
// A colour gradient: up to eight colour stops along 0..1, baked into a
// 1024-entry colour table, then evaluated pixel by pixel over the rectangle
// of the shape being drawn in one of nine kinds. Lines and fills share a
// gradient by reference; whoever draws binds it to the shape's rectangle with
// Prepare and asks GetColor for every pixel it sets.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/images/rgb.h"

class GStream;

enum GGradientKind : uint32_t {
    kGradientHorizontal = 0,
    kGradientVertical = 1,
    kGradientNone = 2,
    kGradientBox = 3,
    kGradientDiagonal = 4,
    kGradientAntiDiagonal = 5,
    kGradientLinear = 6,
    kGradientLinearMirrored = 7,
    kGradientRadial = 8,
};

class GGradient : public GRefCounted {
public:
    static constexpr int kStopCount = 8;
    static constexpr int kTableSize = 1024;
    static constexpr uint32_t kTag = 0x47524132;  // "GRA2"
    static constexpr int32_t kVersion = 1;

    using SpreadFunction = float (*)(float);
    using RampFunction = float (*)(float mid, float t);

    GGradient();
    GGradient(uint32_t kind, int32_t option);
    // Both stops at 0.5: a hard split, a up to entry 510 and b from 511.
    GGradient(const GRGB& a, const GRGB& b, uint32_t kind, int32_t option);
    GGradient(const GGradient& other);
    GGradient& operator=(const GGradient& other);
    ~GGradient() override = default;

    static GRP<GGradient> Create();

    virtual uint32_t GetTag() const { return kTag; }
    virtual int32_t GetVersion() const { return kVersion; }

    // A stop change alone reaches the table only at the next rebuild.
    void SetStop(const GRGB& colour, uint32_t index, float position);
    void SetType(uint32_t kind);
    void SetGeometry(uint32_t kind, const GGeoPoint<float>& start, const GGeoPoint<float>& end);
    void SetRect(const GGeoRect<long>& rect);
    void SetInterpolation(int32_t ramp);
    void SetSpread(int32_t spread);
    void SetOption(int32_t option);

    // Binds the gradient to a rectangle; false means draw nothing.
    bool Prepare(const GGeoRect<long>& rect);
    // The colour at a pixel of the prepared rectangle.
    GRGB GetColor(long x, long y) const;
    void Finish(const GGeoRect<long>&) {}
    GRGB LookUp(long index) const;
    // Geometry, ramp and spread back to the defaults; stops and table stay.
    void Reset();

    uint32_t GetKind() const { return kind_; }
    int32_t GetOption() const { return option_; }
    GGeoPoint<float> GetStart() const { return start_; }
    GGeoPoint<float> GetEnd() const { return end_; }
    GGeoPoint<float> GetDirection() const { return direction_; }
    float GetLength() const { return length_; }
    const GGeoRect<long>& GetPreparedRect() const { return prepared_; }
    const GGeoRect<long>& GetExplicitRect() const { return explicit_; }
    bool IsDirty() const { return dirty_; }
    GRGB GetStopColor(uint32_t index) const { return stopColours_[index % kStopCount]; }
    float GetStopPosition(uint32_t index) const { return stopPositions_[index % kStopCount]; }
    size_t GetRunLength() const { return runLength_; }

    friend GStream& operator<<(GStream& stream, const GGradient& gradient);
    friend GStream& operator>>(GStream& stream, GGradient& gradient);

private:
    void BuildTable();
    void FillTable(long first, long last, const GRGB& colour);
    bool BuildRun(uint32_t kind);
    bool SizeRun(size_t length);
    GRGB RunEntry(long index) const;
    GRGB AlongAxis(float t) const;

    uint32_t kind_ = kGradientVertical;
    int32_t option_ = 0;
    GGeoPoint<float> start_;
    GGeoPoint<float> end_;
    GGeoPoint<float> direction_;
    float length_ = 0;
    float inverseWidth_ = 0;
    float inverseHeight_ = 0;
    GGeoRect<long> prepared_;
    GGeoRect<long> explicit_;
    std::vector<GRGB> run_;
    size_t runLength_ = 0;
    SpreadFunction spread_;
    RampFunction ramp_;
    bool dirty_ = true;
    GRGB table_[kTableSize];
    GRGB stopColours_[kStopCount];
    float stopPositions_[kStopCount];
};

GStream& operator<<(GStream& stream, const GGradient& gradient);
GStream& operator>>(GStream& stream, GGradient& gradient);
