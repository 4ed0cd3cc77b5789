#include "app/document/collation_library.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

#include <string>

namespace {

// The library renames its functions by version ("ucol_open" is declared as
// "ucol_open_72"): the header's name, expanded and then spelled out, is the
// one the library exports.
#define SV_COLLATION_SYMBOL_TEXT(name) #name
#define SV_COLLATION_SYMBOL(name) SV_COLLATION_SYMBOL_TEXT(name)

template <typename Function>
bool resolve(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(::dlsym(handle, name));
    return out != nullptr;
}

bool resolveAll(void* handle, SvCollationLibrary& library) {
    return resolve(handle, SV_COLLATION_SYMBOL(ucol_open), library.open) &&
           resolve(handle, SV_COLLATION_SYMBOL(ucol_close), library.close) &&
           resolve(handle, SV_COLLATION_SYMBOL(ucol_setStrength), library.setStrength) &&
           resolve(handle, SV_COLLATION_SYMBOL(ucol_setAttribute), library.setAttribute) &&
           resolve(handle, SV_COLLATION_SYMBOL(ucol_strcollUTF8), library.strcollUTF8);
}

// Never unloaded: collators made from it live in thread-local storage until
// their threads end.
const SvCollationLibrary* load() {
    static SvCollationLibrary library;
    const std::string file = "libicui18n.so." + std::to_string(U_ICU_VERSION_MAJOR_NUM);
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    if (resolveAll(handle, library)) return &library;
    library = SvCollationLibrary{};
    ::dlclose(handle);
    return nullptr;
}

}  // namespace

const SvCollationLibrary* SvLoadCollationLibrary() {
    static const SvCollationLibrary* const loaded = load();
    return loaded;
}
