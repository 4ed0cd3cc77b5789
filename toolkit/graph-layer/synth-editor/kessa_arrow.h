#pragma once
// A horizontal line at a fixed height between the x positions of its points
// 0 and 1, with an arrow head at either end (5 px long, 6 px high, its tip
// 5 px inside its point). Without a head switched on it draws nothing: the
// envelope graphs show the loop between sustain and loop markers with it.

#include "toolkit/graph-layer/shapes/line_shape.h"

class GAGAsKessaArrow : public GAGAsLine {
public:
    static constexpr uint8_t kStartArrow = 0x1;
    static constexpr uint8_t kEndArrow = 0x2;

    GAGAsKessaArrow(GAGLayer* layer, long id) : GAGAsLine(layer, id, GAGAsLine::kKind) {}
    GAGAsKessaArrow() : GAGAsLine(nullptr, -1, GAGAsLine::kKind) {}

    uint8_t GetArrowFlags() const { return flags_; }
    bool HasArrows() const { return flags_ != 0; }
    bool HasStartArrow() const { return (flags_ & kStartArrow) != 0; }
    bool HasEndArrow() const { return (flags_ & kEndArrow) != 0; }
    bool HasBothArrows() const { return (flags_ & 3) == 3; }
    bool SetArrowFlags(uint8_t flags);
    double GetY() const { return y_; }
    bool SetY(double y);

    void Draw(GPort& port) override;

private:
    double y_ = 0.0;
    uint8_t flags_ = 0;
};
