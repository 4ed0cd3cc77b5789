#pragma once
// Anything the toolkit can draw into a port: a full set of drawing
// attributes, bounds in its own and in device coordinates, and a 2-D
// transform with its inverse. Drawing always follows one protocol,
// DrawInPort: begin (blend modes and gradients prepared, the attributes
// handed to the port), the contents drawn with the port held, end.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/drawable_port.h"
#include "toolkit/drawing/edge_sink.h"
#include "toolkit/drawing/geometry.h"

class GStream;

class GDrawable : public GAttribute {
public:
    static constexpr uint32_t kTag = 0x44524157;  // "DRAW"
    static constexpr int32_t kVersion = 1;
    static constexpr uint32_t kBoundsDirty = 1u << 24;
    static constexpr uint32_t kMarked = 1u << 26;
    // The value that unites into the first box it meets.
    static constexpr GGeoRect<float> kEmptyBounds{1e9f, 1e9f, -1e9f, -1e9f};

    GDrawable();
    // Attributes, flags and matrices; both bounds start empty.
    GDrawable(const GDrawable& other);
    GDrawable& operator=(const GDrawable& other);
    ~GDrawable() override = default;

    virtual void DoSetPosition(const GGeoPoint<float>&) {}
    virtual bool DrawContents(GDrawablePort*) { return true; }
    virtual void ComputeBounds() {}
    virtual void SetPosition(const GGeoPoint<float>& point);
    virtual void MoveBy(const GGeoPoint<float>& delta);
    virtual bool BeginDraw(GDrawablePort* port);
    virtual bool DrawInPort(GDrawablePort* port);
    virtual bool EndDraw(GDrawablePort* port);
    virtual bool CanDraw() const { return true; }
    virtual void UpdateBounds();
    // Fill pixels through the current port: a span in the fill colour or
    // gradient, or one pixel at a coverage.
    virtual void FillSpan(long x1, long x2, long y);
    virtual void FillPixel(long x, long y, int coverage);

    template <class Port>
    bool Draw(const GRP<Port>& port) {
        return DrawInPort(port.Get());
    }
    // A port lent by its owner (a view's Draw hands one out): without this a
    // raw port would turn into a reference of its own and be freed after the
    // drawing by whoever dropped that reference last.
    bool Draw(GDrawablePort* port) { return DrawInPort(port); }
    const GGeoRect<float>& GetBounds();
    GGeoPoint<float> GetPosition();
    const GGeoRect<float>& GetDeviceBounds();
    void SetPosition(float x, float y) { SetPosition(GGeoPoint<float>(x, y)); }
    void MoveBy(float dx, float dy) { MoveBy(GGeoPoint<float>(dx, dy)); }
    // Half-open: the right and bottom edges are outside.
    bool Contains(const GGeoPoint<float>& point);
    bool ClipToBounds(GGeoRect<float>& rect);
    bool ClipToDeviceBounds(GGeoRect<float>& rect);

    void ResetTransform(bool force);
    // transform = transform x matrix.
    void Transform(const GMatrix3& matrix, bool force);
    const GMatrix3& GetTransform() const { return transform_; }
    const GMatrix3& GetInverse() const { return inverse_; }

    // Shapes: an edge for the rasteriser and a line through the port, both
    // in device coordinates after the transform.
    void AddEdge(const GGeoPoint<float>& a, const GGeoPoint<float>& b);
    void DrawLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b);
    void FillSpanGradient(long x1, long x2, long y);

    void SetAttributes(const GAttribute& attributes);
    void ResetAttributes();
    void SetDefaultAttributes();

    void SetMarked(bool marked);
    bool IsMarked() const { return (flags_ & kMarked) != 0; }
    uint32_t GetFlags() const { return flags_; }
    void MarkBoundsDirty() { flags_ |= kBoundsDirty; }
    bool IsBoundsDirty() const { return (flags_ & kBoundsDirty) != 0; }

    void SetRasterizer(GEdgeSink* rasterizer) { rasterizer_ = rasterizer; }
    GEdgeSink* GetRasterizer() const { return rasterizer_; }
    GPort* GetCurrentPort() const { return port_ ? port_->GetPort() : nullptr; }
    const GGeoRect<float>& GetDrawRect() const { return drawRect_; }

    friend GStream& operator<<(GStream& stream, const GDrawable& drawable);
    friend GStream& operator>>(GStream& stream, GDrawable& drawable);

protected:
    void SetLocalBounds(const GGeoRect<float>& bounds) { bounds_ = bounds; }
    const GGeoRect<float>& LocalBounds() const { return bounds_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    void UpdateIfDirty() {
        if (IsBoundsDirty()) UpdateBounds();
    }
    GGeoRect<float> TransformedBox(const GGeoRect<float>& box) const;
    GGeoRect<long> IntegerDrawRect() const;

    uint32_t flags_ = kBoundsDirty;
    GGeoRect<float> bounds_ = kEmptyBounds;
    GGeoRect<float> deviceBounds_ = kEmptyBounds;
    GMatrix3 transform_;
    GMatrix3 inverse_;
    GEdgeSink* rasterizer_ = nullptr;
    GDrawablePort* port_ = nullptr;
    GGeoRect<float> drawRect_;
};

// Draws its children in order; it does not own them.
class GDrawableList : public GDrawable {
public:
    GDrawableList();
    bool DrawContents(GDrawablePort* port) override;
    void ComputeBounds() override;

    void Add(GDrawable* child) { children_.push_back(child); }
    std::vector<GDrawable*>& Children() { return children_; }

private:
    std::vector<GDrawable*> children_;
};

GStream& operator<<(GStream& stream, const GDrawable& drawable);
GStream& operator>>(GStream& stream, GDrawable& drawable);
