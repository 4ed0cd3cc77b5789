#pragma once
// What a value shape knows of the shapes that use it as a point: they hear
// its moves, and a curve mapper asks them for the point before it and for
// its key. Active shapes implement it; value shapes and mappers see only
// this, so the values do not depend on the shapes built from them.

#include <cstdint>

class GAGValueShape;

class GAGPointUser {
public:
    virtual ~GAGPointUser() = default;
    // Before a point moves by (dx, dy) from a parameter change.
    virtual bool OnPointMoving(GAGValueShape* point, double dx, double dy) = 0;
    // After a point moved; the point refuses moves while this runs.
    virtual bool OnPointMoved(GAGValueShape* point, double dx, double dy) = 0;
    // The point bound just before this one; the last point for one not bound.
    virtual GAGValueShape* GetPreviousPoint(const GAGValueShape* point) const = 0;
    // The lowest key under which the point is bound, -1 when none.
    virtual long IndexOfPoint(const GAGValueShape* point) const = 0;
    virtual long GetPointCount() const = 0;
    // The point bound under a key, null when none.
    virtual GAGValueShape* GetPoint(uint32_t key) const = 0;
    // The point bound after this one (by key), null when none.
    virtual GAGValueShape* GetNextPoint(const GAGValueShape* point) const = 0;
    // The shape that removes itself from the point's users when either goes.
    virtual void ForgetPoint(GAGValueShape* point) = 0;
};
