#pragma once
// The base of every shape bound to values of the layered view: the view's
// value changes reach it through the parameter protocol, and it keeps the
// shapes that use it as a point, so that its moves reach them. A value
// shape and its users unregister from each other when either goes.

#include <limits>
#include <vector>

#include "toolkit/graph-layer/core/graph_shape.h"
#include "toolkit/graph-layer/values/point_user.h"

class GAGValueShape : public GAGShape {
public:
    GAGValueShape(GAGLayer* layer, long id, unsigned long kind) : GAGShape(layer, id, kind) {}
    GAGValueShape() = default;
    // The users forget this point, so none keeps a dangling pointer.
    ~GAGValueShape() override;

    // Null is ignored; no duplicate test (callers ask HasDependant first).
    long AddDependant(GAGPointUser* user);
    bool HasDependant(const GAGPointUser* user) const;
    // Drops the user from the list (the user unbinds itself).
    void RemoveDependant(const GAGPointUser* user);
    void ClearDependants() { dependants_.clear(); }
    const std::vector<GAGPointUser*>& GetDependants() const { return dependants_; }
    bool GetMoveGuard() const { return moveGuard_; }
    bool SetMoveGuard(bool on);

    GAGValueShape* AsValueShape() override { return this; }
    bool HasParameter(long id) const override = 0;
    bool UpdateFromAllParameters() override = 0;
    bool UpdateFromParameter(long) override { return false; }

    double GetDistance(NmPoint) override { return std::numeric_limits<double>::max(); }
    long HitTest(NmPoint, float, bool) override { return kMiss; }
    HotSpot TakeMouse(NmPoint) override { return {0, 0}; }
    void Draw(GPort&) override {}

private:
    std::vector<GAGPointUser*> dependants_;
    bool moveGuard_ = false;
};
