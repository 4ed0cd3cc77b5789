#include "platform/coreaudio/sound_library.h"

#include <dlfcn.h>

namespace platform::coreaudio {

namespace {

// The file of the library's current interface, as its package installs it.
constexpr const char* kFileName = "libasound.so.2";

bool resolveAll(void* handle, SoundLibrary& functions)
{
#define SENVOLA_SOUND_LIBRARY_RESOLVE(name)                                           \
    functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    if (functions.name == nullptr) return false;
    SENVOLA_SOUND_LIBRARY_FUNCTIONS(SENVOLA_SOUND_LIBRARY_RESOLVE)
#undef SENVOLA_SOUND_LIBRARY_RESOLVE
    return true;
}

const SoundLibrary* load()
{
    void* handle = ::dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static SoundLibrary functions;
    if (resolveAll(handle, functions)) return &functions;
    ::dlclose(handle);
    return nullptr;
}

}  // namespace

const SoundLibrary* soundLibrary()
{
    // A static's initialisation runs once, whichever thread comes first.
    static const SoundLibrary* const loaded = load();
    return loaded;
}

}  // namespace platform::coreaudio
