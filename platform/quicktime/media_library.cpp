#include "platform/quicktime/media_library.h"

#include <dlfcn.h>

#include <mutex>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
}

namespace platform::quicktime {

namespace {

constexpr size_t kMaxAllocationBytes = 256u << 20;

// The library's files are never unloaded: the functions stay valid for as
// long as the process runs, and reloading them would cost the start-up again.
struct LoadedLibrary {
  std::once_flag once;
  std::vector<std::string> fileNames{
      "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
      "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
      "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
  };
  MediaLibrary functions;
  bool loaded = false;
  std::string failure;
};

LoadedLibrary& loadedLibrary() {
  static LoadedLibrary instance;
  return instance;
}

// A failure names the file; dlerror() already does for a missing one.
bool openFiles(LoadedLibrary& library, std::vector<void*>& handles) {
  for (const std::string& name : library.fileNames) {
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = ::dlerror();
      library.failure = reason != nullptr ? std::string(reason) : name + ": cannot be loaded";
      return false;
    }
    handles.push_back(handle);
  }
  return true;
}

template <typename Function>
bool resolve(LoadedLibrary& library, const std::vector<void*>& handles, MediaLibraryFile file, const char* name,
             Function& out) {
  out = reinterpret_cast<Function>(::dlsym(handles[file], name));
  if (out == nullptr) library.failure = library.fileNames[file] + ": has no function " + name;
  return out != nullptr;
}

bool resolveFunctions(LoadedLibrary& library, const std::vector<void*>& handles) {
  MediaLibrary& functions = library.functions;
#define SENVOLA_MEDIA_LIBRARY_RESOLVE(file, name) \
  if (!resolve(library, handles, file, #name, functions.name)) return false;
  SENVOLA_MEDIA_LIBRARY_FUNCTIONS(SENVOLA_MEDIA_LIBRARY_RESOLVE)
#undef SENVOLA_MEDIA_LIBRARY_RESOLVE
  return true;
}

// Keeps the library's own messages off the standard error stream and bounds
// the blocks it allocates: no single block of a damaged file's making may
// grow beyond this (the library's own limit is 2 GiB).
void setUp(const MediaLibrary& functions) {
  functions.av_log_set_level(AV_LOG_QUIET);
  functions.av_max_alloc(kMaxAllocationBytes);
}

void loadInto(LoadedLibrary& library) {
  std::vector<void*> handles;
  if (!openFiles(library, handles) || !resolveFunctions(library, handles)) {
    library.functions = MediaLibrary{};
    for (auto handle = handles.rbegin(); handle != handles.rend(); ++handle) ::dlclose(*handle);
    return;
  }
  setUp(library.functions);
  library.loaded = true;
}

}  // namespace

bool loadMediaLibrary() {
  LoadedLibrary& library = loadedLibrary();
  std::call_once(library.once, [&library] { loadInto(library); });
  return library.loaded;
}

const MediaLibrary& mediaLibrary() { return loadedLibrary().functions; }

const std::string& mediaLibraryFailure() { return loadedLibrary().failure; }

std::vector<std::string> mediaLibraryFileNames() { return loadedLibrary().fileNames; }

void setMediaLibraryFileNamesForTesting(std::vector<std::string> fileNames) {
  loadedLibrary().fileNames = std::move(fileNames);
}

}  // namespace platform::quicktime
