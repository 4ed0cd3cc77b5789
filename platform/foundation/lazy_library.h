#pragma once
// A system library loaded the first time one of its functions is called
// instead of being linked: a process that never calls it (a bounce, a render,
// a tool) neither maps it nor pays for its relocations at start. A library's
// header of its own includes the library's header, names the file with
// SENVOLA_LAZY_LIBRARY and lists the functions called with
// SENVOLA_LAZY_FUNCTION, then defines each name as a macro that calls
// through the loaded function, so that the code calling them reads as before.
// The library is loaded once, from whichever thread comes first, and never
// unloaded; each function is looked up once.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform::foundation {

// A library the program was installed with that cannot be loaded, or that
// lacks a function, is a damaged installation: the process stops with the
// library's name and the system's reason, as it would at start had the
// library been linked.
[[noreturn]] inline void lazyLibraryFailed(const char* file, const char* function) {
  const char* reason = ::dlerror();
  std::fprintf(stderr, "cannot use %s from the library %s: %s\n", function, file, reason ? reason : "not found");
  std::abort();
}

inline void* lazyLibraryFunction(void* library, const char* file, const char* function) {
  void* found = library ? ::dlsym(library, function) : nullptr;
  if (!found) lazyLibraryFailed(file, function);
  return found;
}

}  // namespace platform::foundation

// Declares `accessor()`, the handle of the library `file` (its name with the
// major version, as its package installs it), loaded on the first call.
#define SENVOLA_LAZY_LIBRARY(accessor, file)                                    \
  namespace senvola_lazy {                                                      \
  inline constexpr const char* accessor##File = file;                           \
  inline void* accessor() {                                                     \
    static void* const library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);         \
    return library;                                                             \
  }                                                                             \
  }

// Declares senvola_lazy::name(), the library's function `name` of its own
// declared type, looked up on the first call.
#define SENVOLA_LAZY_FUNCTION(accessor, name)                                               \
  namespace senvola_lazy {                                                                  \
  inline decltype(&::name) name() {                                                         \
    static const auto function = reinterpret_cast<decltype(&::name)>(                      \
        ::platform::foundation::lazyLibraryFunction(accessor(), accessor##File, #name));    \
    return function;                                                                        \
  }                                                                                         \
  }
