#pragma once
// A text whose top-left corner follows point 1, optionally in a box: 0 no
// box, 1 filled, 2 raised frame, 3 sunken frame (other styles draw none).
// Only the anchor's neighbourhood takes a press, not the box. A new box is
// 0 by 0, so nothing shows until it is given a size. It writes in the
// toolkit's default font.

#include <set>
#include <string>

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsText : public GAGActiveShape {
public:
    static constexpr unsigned long kKind = 0x01010000;

    GAGAsText(GAGLayer* layer, long id, GAGValueShape* anchor, unsigned long kind = kKind);
    GAGAsText() { SetKind(long(kKind)); }
    // Null without an anchor; the layer owns the new shape.
    static GAGAsText* Create(GAGLayer* layer, long id, GAGValueShape* anchor, const std::string& text);

    const std::string& GetText() const { return text_; }
    bool SetText(const std::string& text);
    long GetFrameStyle() const { return frameStyle_; }
    bool SetFrameStyle(long style);
    // Graph units; refused for a shape not attached and for a box that would
    // run past the layer's right (bottom) edge.
    double GetWidth() const { return width_; }
    double GetHeight() const { return height_; }
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetWidthPx(float px);
    bool SetHeightPx(float py);
    float GetWidthPx() const;
    float GetHeightPx() const;

    double GetDistance(NmPoint p) override;
    // 3 near the anchor, else 0.
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    std::set<GAGValueShape*> GetPointsAt(NmPoint p, double tolerance);
    void Draw(GPort& port) override;

private:
    GRGB TextColour() const;
    void DrawBox(GPort& port, const GGeoRect<float>& box) const;

    std::string text_;
    long frameStyle_ = 0;
    double width_ = 0.0;
    double height_ = 0.0;
};
