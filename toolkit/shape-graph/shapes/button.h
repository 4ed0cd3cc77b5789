#pragma once
// A push button in a graph (a panner's speaker): an image, or a plain face
// rectangle, at a value position, switching the bits of a bitmap value. A
// latching button goes on at the press of an off button and off at the
// release of a press that began on an on button; a momentary one is on
// while pressed. Option alone resets the value. The B and A kinds take
// their position from x and y, or radius and angle, values.

#include <optional>
#include <string>

#include "toolkit/shape-graph/shapes/shape.h"
#include "toolkit/views/controls/image_array_mixin.h"

class ZUZShButton_S : public ZUZShape, public GImageArrayMixin {
public:
    static constexpr long kPartFace = 256;
    static constexpr long kImageFace = 0;

    struct TFrame {
        long column = 0;
        long row = 0;
        bool operator==(const TFrame&) const = default;
    };

    ZUZShButton_S(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& value,
                  const ZUZCoPointXY& position);
    static GRP<ZUZShButton_S> Create(const std::string& name, ZUZObject* parent, long group, long id,
                                     const GRP<ZUZValue>& value, const ZUZCoPointXY& position);

    bool IsOn() const;
    bool IsLatching() const { return toggle_ != 0; }
    bool SetFaceRect(const GGeoRect<float>& rect);
    const GGeoRect<float>& GetFaceRect() const { return face_; }
    bool SetLabelRect(const GGeoRect<float>& rect);
    bool SetLabel(const std::string& label);
    // Non-zero latches, 0 is momentary.
    bool SetToggle(long toggle);
    // The image tile for a state word: columns by hover and press, on or
    // off; row 1 while selected. None for a state without those bits.
    std::optional<TFrame> GetStateFrame(uint32_t state) const;

    void SetImage(long id, const GRP<GImage>& image, long frame) override;
    bool HitTest(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& rect) const override;
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    GGeoRect<float> GetPxInvalidRect(long) override { return GetPxRect(); }
    bool UpdateGeometry() override;
    bool UpdateValueRect() override;
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier& modifiers) override;
    bool DrawBack(GPort& port, const GGeoRect<float>& area) override;

private:
    // The face as a value rectangle at the button's position.
    bool FaceCoRect(ZUZCoRectXY& rect) const;

    GGeoRect<float> face_;
    GGeoRect<float> labelRect_;
    std::string label_;
    long toggle_ = 1;
    bool onAtPress_ = false;
};

// Positioned by two values through handler 1: x and y (B), or radius and
// angle in degrees (A).
class ZUZShButtonB : public ZUZShButton_S {
public:
    ZUZShButtonB(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& value,
                 const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);
    ZUZCoPointXY GetCoPosition() const override;
    GGeoRect<float> SetCoPosition(const ZUZCoPointXY& position) override;

protected:
    struct Polar {};
    ZUZShButtonB(Polar, const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& value,
                 const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle);
};

class ZUZShButtonA : public ZUZShButtonB {
public:
    ZUZShButtonA(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& value,
                 const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle)
        : ZUZShButtonB(Polar{}, name, parent, group, id, value, radius, angle) {}
};
