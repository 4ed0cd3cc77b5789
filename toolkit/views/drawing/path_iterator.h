#pragma once
// Turning a path's elements into straight segments. GPath::ConstIterator is
// what a path hands its elements to; GPathIterator flattens curves and arcs
// into segments as they arrive (a fixed 32 steps per quadratic, a step count
// from the control polygon per cubic, 0.01 radian per arc step), so no curve
// is ever stored flattened, and hands each segment on; GPathCallbackIterator
// hands them to a plain function, which is how edges reach the rasteriser.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/views/drawing/path.h"

class GPath::ConstIterator {
public:
    using Point = GGeoPoint<float>;

    virtual ~ConstIterator() = default;
    virtual void Begin() = 0;
    virtual void MoveTo(const Point& point) = 0;
    virtual void LineTo(const Point& point) = 0;
    virtual void QuadTo(const Point& control, const Point& end) = 0;
    virtual void CubicTo(const Point& control1, const Point& control2, const Point& end) = 0;
    // The angle and the two flags are the words the path keeps for an arc;
    // the flattening does not read them.
    virtual void ArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2) = 0;
    virtual void Close() = 0;
    virtual int32_t End() = 0;
};

class GPathIterator : public GPath::ConstIterator {
public:
    static constexpr int32_t kQuadSteps = 32;
    static constexpr float kArcStep = 0.01f;
    // A cubic never takes more steps than this: far beyond any curve that
    // fits the rasteriser's 4096 x 2048 pixels, and it keeps a huge or
    // damaged coordinate from stalling a drawing.
    static constexpr int32_t kMaxCubicSteps = 4096;

    GPathIterator();
    ~GPathIterator() override = default;

    void Begin() override;
    // A move-to inside an open subpath moves the pen but keeps the start
    // that a later close returns to.
    void MoveTo(const Point& point) override;
    void LineTo(const Point& point) override;
    void QuadTo(const Point& control, const Point& end) override;
    void CubicTo(const Point& control1, const Point& control2, const Point& end) override;
    void ArcTo(const Point& radii, const Point& end, float angle, int32_t flag1, int32_t flag2) override;
    // The closing segment is produced even when it has no length.
    void Close() override;
    // The number of segments produced since Begin.
    int32_t End() override;

    // Every produced segment passes here: to ClipSegment in clip mode, else
    // to EmitSegment.
    virtual void Segment(const Point& p, const Point& q);
    virtual void EmitSegment(const Point& p, const Point& q) = 0;
    // Liang-Barsky: adds to the clip output the vertices that the segment
    // contributes to the polygon clipped to the window.
    virtual void ClipSegment(const Point& p, const Point& q);

    // Steps per quadratic; counts below 1 are taken as 1.
    void SetSteps(int32_t steps);
    int32_t GetSteps() const { return steps_; }
    // The window reaches from left to right - 1 and top to bottom - 1;
    // setting it turns clip mode on and empties the output.
    void SetClipRect(const GGeoRect<float>& window);
    void SetClipMode(bool on) { clipMode_ = on; }
    const std::vector<Point>& GetClipOutput() const { return clipOutput_; }

    int32_t GetCount() const { return count_; }
    const Point& GetCurrent() const { return current_; }
    const Point& GetStart() const { return start_; }
    bool IsStartPending() const { return startPending_; }

    // The number of segments a cubic from p0 through the controls p1, p2 to
    // p3 is cut into: the rounded square root of the largest second
    // difference of its power form.
    static int32_t CubicSteps(const Point& p0, const Point& p1, const Point& p2, const Point& p3);

protected:
    // Produces one counted segment from the current point and moves there.
    void SegmentTo(const Point& point);

    int32_t count_ = 0;
    int32_t steps_ = kQuadSteps;
    float step_ = 1.0f / kQuadSteps;
    float step2_ = step_ * step_;
    float step3_ = step2_ * step_;
    Point start_;
    Point current_;
    GGeoRect<float> clip_;
    std::vector<Point> clipOutput_;
    bool clipMode_ = false;
    bool startPending_ = true;
};

class GPathCallbackIterator : public GPathIterator {
public:
    using Callback = void (*)(void* user, int32_t tag, const Point& p, const Point& q);

    GPathCallbackIterator(void* user, int32_t tag, Callback callback)
        : user_(user), tag_(tag), callback_(callback) {}

    void EmitSegment(const Point& p, const Point& q) override {
        if (callback_) callback_(user_, tag_, p, q);
    }

private:
    void* user_;
    int32_t tag_;
    Callback callback_;
};
