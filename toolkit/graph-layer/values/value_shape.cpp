#include "toolkit/graph-layer/values/value_shape.h"

#include <algorithm>

GAGValueShape::~GAGValueShape() {
    // Each user drops this point; it leaves the list through RemoveDependant.
    while (!dependants_.empty()) {
        GAGPointUser* user = dependants_.back();
        dependants_.pop_back();
        user->ForgetPoint(this);
    }
}

long GAGValueShape::AddDependant(GAGPointUser* user) {
    if (user) dependants_.push_back(user);
    return long(dependants_.size());
}

bool GAGValueShape::HasDependant(const GAGPointUser* user) const {
    return std::find(dependants_.begin(), dependants_.end(), user) != dependants_.end();
}

void GAGValueShape::RemoveDependant(const GAGPointUser* user) {
    dependants_.erase(std::remove(dependants_.begin(), dependants_.end(), user), dependants_.end());
}

bool GAGValueShape::SetMoveGuard(bool on) {
    if (on == moveGuard_) return false;
    moveGuard_ = on;
    return true;
}
