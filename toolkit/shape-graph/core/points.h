#pragma once
// Points of the graph's two spaces: pixel points in floats (y grows down)
// and value points in doubles (y grows up), with their polar forms. Plain
// values.

struct ZUZCoPointXY;

struct ZUZPxPoint {
    float x = 0;
    float y = 0;

    constexpr ZUZPxPoint() = default;
    constexpr ZUZPxPoint(float px, float py) : x(px), y(py) {}
    explicit ZUZPxPoint(const ZUZCoPointXY& co);
    constexpr bool operator==(const ZUZPxPoint&) const = default;

    // Degrees in [0, 360), from the positive x axis towards positive y.
    float GetAngle() const;
    float GetLength() const;
    // True when x or y changed.
    bool SetPolar(float length, float angleDegrees);
};

struct ZUZCoPointXY {
    double x = 0;
    double y = 0;

    constexpr ZUZCoPointXY() = default;
    constexpr ZUZCoPointXY(double px, double py) : x(px), y(py) {}
    constexpr bool operator==(const ZUZCoPointXY&) const = default;

    double GetAngle() const;
    // A single-precision root: hit tests compare it with float distances.
    double GetLength() const;
    bool SetPolar(double length, double angleDegrees);
};

constexpr ZUZCoPointXY operator+(const ZUZCoPointXY& a, const ZUZCoPointXY& b) { return {a.x + b.x, a.y + b.y}; }
constexpr ZUZCoPointXY operator-(const ZUZCoPointXY& a, const ZUZCoPointXY& b) { return {a.x - b.x, a.y - b.y}; }
constexpr ZUZPxPoint operator+(const ZUZPxPoint& a, const ZUZPxPoint& b) { return {a.x + b.x, a.y + b.y}; }
constexpr ZUZPxPoint operator-(const ZUZPxPoint& a, const ZUZPxPoint& b) { return {a.x - b.x, a.y - b.y}; }
