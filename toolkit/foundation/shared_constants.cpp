#include "toolkit/foundation/shared_constants.h"

#include <cstring>

#include "toolkit/foundation/resource_format.h"
#include "toolkit/foundation/system_queries.h"

std::array<uint8_t, 3> GVectorSubtractOrderFor(int32_t systemVersion) {
    const bool given = systemVersion == 0x1027 || systemVersion == 0x1030;
    return {0, static_cast<uint8_t>(given ? 1 : 0), 0};
}

const std::array<uint8_t, 3>& GVectorSubtractOrder() {
    static const std::array<uint8_t, 3> order = [] {
        int32_t version = 0;
        if (GGestalt(GFourCC("sysv"), version) != 0) version = 0;
        return GVectorSubtractOrderFor(version);
    }();
    return order;
}

const GMinimumPointXY& GGetMinimumPointXY() {
    static const GMinimumPointXY point = [] {
        const uint64_t bits = 0x0004000000000000ull;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return GMinimumPointXY{value, value};
    }();
    return point;
}
