// A marker's extent within its region, and its deletion.

#include "app/document/region.h"
#include "app/document/region_marker.h"

int64_t SvRegionMarker::rgnIndexLength() const {
    if (m_rgn == nullptr) return 0;
    return m_rgn->nextAbsMarkerTime(this) - absTime();
}

void SvRegionMarker::doDelete() {
    // Nothing may touch this object after the region lets go of it.
    if (m_rgn != nullptr) m_rgn->removeMarker(this);
}
