// A resource bundle that knows one image record; built twice with different
// data so that the look-up order can be seen.
#include <cstring>

#include "toolkit/foundation/resource_format.h"

namespace {

const unsigned char kBytes[] = BUNDLE_BYTES;
const GResFormatImagePNG kKnob("knob", 0, sizeof kBytes, kBytes);
const GResFormatImagePNG kOwn(BUNDLE_OWN_NAME, 0, sizeof kBytes, kBytes);

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetRessource(const char* name, const GResFormat** record) {
    if (std::strcmp(name, "knob") == 0) {
        *record = &kKnob;
        return 1;
    }
    if (std::strcmp(name, BUNDLE_OWN_NAME) == 0) {
        *record = &kOwn;
        return 1;
    }
    return 0;
}
