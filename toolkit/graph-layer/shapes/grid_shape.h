#pragma once
// The background grid of a layer: the two axes through graph value 0 and
// lines every step along each axis. Each line has a level by how round its
// position is (0 for the line at 0, then one more for every division
// factor it is a multiple of), and each level its own line attributes: slot
// 3 while the grid and its layer are enabled, slot 1 otherwise.

#include <array>

#include "toolkit/graph-layer/shapes/active_shape.h"

class GAGAsGrid : public GAGActiveShape {
public:
    static constexpr unsigned long kKind = 0x01100000;
    static constexpr int kLevels = 10;
    static constexpr int kSlots = 80;
    static constexpr int kEnabledSlot = 3;
    static constexpr int kDisabledSlot = 1;

    GAGAsGrid(GAGLayer* layer, long id);
    static GAGAsGrid* Create(GAGLayer* layer, long id);

    GGeoRect<double> GetRange() const { return range_; }
    bool SetRange(double x0, double y0, double x1, double y1);
    NmPoint GetOrigin() const { return origin_; }
    bool SetOrigin(double x, double y);
    NmPoint GetStep() const { return step_; }
    bool SetStepX(double step);
    bool SetStepY(double step);
    GGeoPoint<long> GetDivisions() const { return divisions_; }
    // Factors below 2 are held at 2: levels need a factor to divide by.
    bool SetDivisionsX(long divisions);
    bool SetDivisionsY(long divisions);
    void ShowVerticalLines(bool on) { vertical_ = on; }
    void ShowHorizontalLines(bool on) { horizontal_ = on; }

    virtual GILine* GetLineAttr(long level, long slot);
    bool SetLineColor(const GRGB& colour, long level, long slot);
    bool SetLineAttr(const GILine& line, long level, long slot);
    // Every entry of the table. Named apart from the shape's own line and
    // fill colour setters, which share one signature with each other.
    void SetAllLineColors(const GRGB& colour);
    void AssignAllLines(const GILine& line);
    static long GetLevel(double position, double step, long divisions);
    GILine* GetDrawLineAttr(long level);
    virtual NmPoint MapPoint(double x, double y) const { return {x, y}; }

    void Draw(GPort& port) override;

private:
    void DrawVerticalLines(GPort& port, double visibleLo, double visibleHi);
    void DrawHorizontalLines(GPort& port, double visibleLo, double visibleHi);
    void UseLevel(GPort& port, long level);

    GGeoRect<double> range_{0, 0, 0, 0};
    NmPoint origin_{0, 0};
    NmPoint step_{0.1, 0.1};
    GGeoPoint<long> divisions_{10, 10};
    bool vertical_ = true;
    bool horizontal_ = true;
    std::array<std::array<GILine, kSlots>, kLevels> lines_;
};
