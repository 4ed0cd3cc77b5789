#include "toolkit/shape-graph/values/value_sync.h"

#include <algorithm>

#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/graph_host.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

// Holds a sync quiet for one pass over its members.
template <typename Sync>
class QuietPass {
public:
    explicit QuietPass(Sync& sync) : sync_(sync) { sync_.Enable(false); }
    ~QuietPass() { sync_.Enable(true); }
    QuietPass(const QuietPass&) = delete;
    QuietPass& operator=(const QuietPass&) = delete;

private:
    Sync& sync_;
};

}  // namespace

template <typename V, typename S>
bool ZUZValueSync<V, S>::AddValue(V* value) {
    if (!value || HasValue(value)) return false;
    values_.push_back(value);
    return true;
}

template <typename V, typename S>
bool ZUZValueSync<V, S>::RemoveValue(V* value) {
    const auto found = std::find(values_.begin(), values_.end(), value);
    if (found == values_.end()) return false;
    values_.erase(found);
    return true;
}

template <typename V, typename S>
bool ZUZValueSync<V, S>::HasValue(const V* value) const {
    return std::find(values_.begin(), values_.end(), value) != values_.end();
}

template <typename V, typename S>
bool ZUZValueSync<V, S>::CanSynchronize() const {
    return quiet_ == 0 && control_ && control_->IsValueSyncOn();
}

template <typename V, typename S>
bool ZUZValueSync<V, S>::Enable(bool enable) {
    if (enable) {
        if (quiet_ == 0) return false;
        return --quiet_ == 0;
    }
    return ++quiet_ == 1;
}

template <typename V, typename S>
bool ZUZValueSync<V, S>::HasSelectedObject(const V* value) {
    return value && value->HasSelectedObject();
}

template <typename V, typename S>
std::vector<V*> ZUZValueSync<V, S>::Followers(const V* source) const {
    std::vector<V*> followers;
    for (V* value : values_) {
        if (value != source && Accepts(value)) followers.push_back(value);
    }
    return followers;
}

template class ZUZValueSync<ZUZVaRational, double>;
template class ZUZValueSync<ZUZVaBitmap, unsigned long>;

GRP<ZUZVsRational> ZUZVsRational::Create(ZUZGraphHost* control, Filter filter) {
    return GRP<ZUZVsRational>(new ZUZVsRational(control, filter));
}

GGeoRect<float> ZUZVsRational::SyncValues(double change, ZUZVaRational* source) {
    if (!CanSynchronize() || !Accepts(source)) return ZUZ::PxRectEmpty;
    // Held for the pass: a member's write may release the source's last
    // holder elsewhere.
    const GRP<ZUZVsRational> self(this);
    const QuietPass quiet(*this);
    GGeoRect<float> redraw;
    for (ZUZVaRational* member : Followers(source)) {
        const GRP<ZUZVaRational> held(member);
        const double target = member->GetDesiredValue() + (member->GetMax() - member->GetMin()) * change;
        redraw |= member->SetValue(target, true, false, false);
    }
    return redraw;
}

GGeoRect<float> ZUZVsRational::ResetValues(ZUZVaRational* source) {
    if (!CanSynchronize()) return ZUZ::PxRectEmpty;
    const GRP<ZUZVsRational> self(this);
    const QuietPass quiet(*this);
    GGeoRect<float> redraw;
    for (ZUZVaRational* member : Followers(source)) {
        const GRP<ZUZVaRational> held(member);
        redraw |= member->ResetToDefault();
    }
    return redraw;
}

GRP<ZUZVsBitmap> ZUZVsBitmap::Create(ZUZGraphHost* control, Filter filter) {
    return GRP<ZUZVsBitmap>(new ZUZVsBitmap(control, filter));
}

GGeoRect<float> ZUZVsBitmap::SyncValues(bool on, ZUZVaBitmap* source) {
    if (!CanSynchronize() || !Accepts(source)) return ZUZ::PxRectEmpty;
    const GRP<ZUZVsBitmap> self(this);
    const QuietPass quiet(*this);
    GGeoRect<float> redraw;
    for (ZUZVaBitmap* member : Followers(source)) {
        const GRP<ZUZVaBitmap> held(member);
        redraw |= member->SetOn(on, true, true, false);
    }
    return redraw;
}

GGeoRect<float> ZUZVsBitmap::ResetValues(ZUZVaBitmap* source) {
    if (!CanSynchronize()) return ZUZ::PxRectEmpty;
    const GRP<ZUZVsBitmap> self(this);
    const QuietPass quiet(*this);
    GGeoRect<float> redraw;
    for (ZUZVaBitmap* member : Followers(source)) {
        const GRP<ZUZVaBitmap> held(member);
        redraw |= member->ResetToDefault();
    }
    return redraw;
}
