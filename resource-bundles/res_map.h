#pragma once
// A bundle's map from image names to records and the look-up over it. The
// map is sorted by strcmp, but the look-up is linear: it costs one strcmp
// per entry up to the match, and allocates nothing, so it cannot fail for
// want of memory. Shared by the bundle and its benchmark.

#include <cstdint>
#include <cstring>

#include "toolkit/foundation/resource_format.h"

struct ResMapEntry {
    const char* name;
    const GResFormat* record;
};

// True at the first entry named `name`, with its record in *out; otherwise
// false and *out untouched.
inline bool LookUpResMap(const ResMapEntry* map, int32_t count, const char* name, const GResFormat** out) {
    for (int32_t i = 0; i < count; ++i) {
        if (std::strcmp(map[i].name, name) == 0) {
            *out = map[i].record;
            return true;
        }
    }
    return false;
}
