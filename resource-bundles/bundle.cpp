// A resource bundle: a table of PNG image records found by name. Every
// bundle is built from this one source; the build passes the table of its
// images (BUNDLE_TABLE, written by senvola-bundle-embed from the bundle's
// manifest), which defines the byte arrays kImage<i> and BUNDLE_IMAGES, the
// names in strcmp order.
//
// Only the five entry points the toolkit and the tests use are visible
// outside the bundle; everything else is hidden (see bundle.map).

#include <cstdint>

#include "resource-bundles/res_map.h"
#include "toolkit/foundation/auto_ptr.h"
#include "toolkit/foundation/resource_format.h"

#define BUNDLE_EXPORT __attribute__((visibility("default")))

namespace {

#include BUNDLE_TABLE

#define BUNDLE_NAME_TEXT(index, text) const char kName##index[] = text;
BUNDLE_IMAGES(BUNDLE_NAME_TEXT)

#define BUNDLE_RECORD(index, text) {kName##index, 0, sizeof kImage##index, kImage##index},
const GResFormatImagePNG kRecords[] = {BUNDLE_IMAGES(BUNDLE_RECORD)};

// Defined after the records, so destroyed before them: from the moment the
// bundle's exit-time destructors start, look-ups answer "not found" instead
// of handing out records that are about to go.
bool gClosed = false;
struct ClosesTheTable {
    ~ClosesTheTable() { gClosed = true; }
} gCloser;

}  // namespace

#define BUNDLE_MAP_ENTRY(index, text) {kName##index, &kRecords[index]},
extern "C" {
BUNDLE_EXPORT extern const ResMapEntry ResMap[];
BUNDLE_EXPORT extern const int32_t ResMapElements;
const ResMapEntry ResMap[] = {BUNDLE_IMAGES(BUNDLE_MAP_ENTRY)};
const int32_t ResMapElements = sizeof ResMap / sizeof ResMap[0];
}

class GResManager {
public:
    static GResManager* Instance();
    // Linear over the sorted table: the first equal name wins.
    static bool Get(const char* name, const GResFormat** out);
};

namespace {
GAutoPtr<GResManager> gManager;
}

GResManager* GResManager::Instance() {
    if (gManager.Get() == nullptr) gManager.Reset(new GResManager);
    return gManager.Get();
}

bool GResManager::Get(const char* name, const GResFormat** out) {
    if (gClosed) return false;
    // The count is read at each call, as the exported value says it.
    return LookUpResMap(ResMap, ResMapElements, name, out);
}

extern "C" BUNDLE_EXPORT int GetRessource(const char* name, const GResFormat** out) {
    return GResManager::Get(name, out) ? 1 : 0;
}

extern "C" BUNDLE_EXPORT int GetLibRessource(const char* name, const GResFormat** out) {
    return GResManager::Get(name, out) ? 1 : 0;
}

// Never called; the bundle carries it as every bundle does.
extern "C" BUNDLE_EXPORT int main() { return 0; }
