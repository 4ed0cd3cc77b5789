#include "toolkit/foundation/resources.h"

#include <dlfcn.h>

#include "toolkit/foundation/main.h"

const GResFormat& GNullResFormat() {
    static const GResFormat record(0, 0, 0, "GResFormat_0", 0, 0, nullptr);
    return record;
}

GResIndex& GResIndex::Instance() {
    static GResIndex index;
    return index;
}

void GResIndex::Register(const std::string& name, const GResFormat* record) { records_[name] = record; }

bool GResIndex::Find(const std::string& name, const GResFormat*& out) const {
    const auto found = records_.find(name);
    if (found == records_.end()) return false;
    out = found->second;
    return true;
}

bool GGetResource(const char* name, const GResFormat** out) {
    GMain* main = GMain::Instance();
    GResourceLookup lookup = main ? main->GetInitInfo().lookup : nullptr;
    if (lookup == nullptr) lookup = GFindResourceInBundles;
    return lookup(name, out);
}

bool GFindResourceInBundles(const char* name, const GResFormat** out) {
    GMain* main = GMain::Instance();
    if (main == nullptr || name == nullptr || out == nullptr) return false;
    for (const GBundle& bundle : main->Bundles()) {
        // Looked up on every call: the function pointer is not kept.
        auto function = reinterpret_cast<GGetRessourceFunction>(dlsym(bundle.handle, kBundleLookupSymbol));
        if (function == nullptr) continue;
        const GResFormat* record = nullptr;
        if (function(name, &record) != 0 && record != nullptr) {
            *out = record;
            return true;
        }
    }
    return false;
}
