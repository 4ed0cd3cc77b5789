# Every library the build needs, each found by pkg-config or find_package. A
# missing one stops the configuration with the Debian package that brings it;
# scripts/debian-packages lists the same packages for the set-up scripts.
find_package(PkgConfig)
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config was not found: install the Debian package 'pkg-config'")
endif()

# senvola_require_pkg(<imported name> <pkg-config module> <Debian package>)
# defines the imported target senvola::<imported name>.
function(senvola_require_pkg name module debian_package)
  pkg_check_modules(SENVOLA_PKG_${name} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT SENVOLA_PKG_${name}_FOUND)
    message(FATAL_ERROR "The library '${module}' was not found: install the Debian package '${debian_package}'")
  endif()
  add_library(senvola::${name} ALIAS PkgConfig::SENVOLA_PKG_${name})
endfunction()

senvola_require_pkg(plist   libplist-2.0 libplist-dev)
senvola_require_pkg(sqlite  sqlite3      libsqlite3-dev)
senvola_require_pkg(lilv    lilv-0       liblilv-dev)
senvola_require_pkg(lv2     lv2          lv2-dev)
# Only the editor's helper program (tools/editor-host) links these.
senvola_require_pkg(suil    suil-0       libsuil-dev)
senvola_require_pkg(gtk2    gtk+-2.0     libgtk2.0-dev)
# The property-list, database and plug-in description libraries are loaded
# when first called (platform/foundation/lazy_library.h), so that a bounce or
# a render that calls none of them does not map them and their own libraries
# at start. senvola::<name>_headers gives their include folders and flags,
# and no library to link.
foreach(name plist sqlite lilv)
  add_library(senvola_${name}_headers INTERFACE)
  get_target_property(_senvola_includes PkgConfig::SENVOLA_PKG_${name} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(_senvola_options PkgConfig::SENVOLA_PKG_${name} INTERFACE_COMPILE_OPTIONS)
  if(_senvola_includes)
    target_include_directories(senvola_${name}_headers SYSTEM INTERFACE ${_senvola_includes})
  endif()
  if(_senvola_options)
    target_compile_options(senvola_${name}_headers INTERFACE ${_senvola_options})
  endif()
  add_library(senvola::${name}_headers ALIAS senvola_${name}_headers)
endforeach()
senvola_require_pkg(alsa    alsa         libasound2-dev)
senvola_require_pkg(fftw3f  fftw3f       libfftw3-dev)
senvola_require_pkg(sndfile sndfile      libsndfile1-dev)
senvola_require_pkg(soxr    soxr         libsoxr-dev)
senvola_require_pkg(png     libpng16     libpng-dev)
senvola_require_pkg(zlib    zlib         zlib1g-dev)
senvola_require_pkg(burn    libburn-1    libburn-dev)
# icu-i18n holds the collation of file-name order (it brings icu-uc with it).
# Only its headers are taken: the library is loaded when names are first
# compared, so that the processes that compare none (a bounce, a render) do
# not map it and pay for its relocations. senvola::icu_headers gives the
# include folders and flags, and no library to link.
pkg_check_modules(SENVOLA_HEADERS_ICU QUIET icu-i18n)
if(NOT SENVOLA_HEADERS_ICU_FOUND)
  message(FATAL_ERROR "The library 'icu-i18n' was not found: install the Debian package 'libicu-dev'")
endif()
add_library(senvola_icu_headers INTERFACE)
target_include_directories(senvola_icu_headers SYSTEM INTERFACE ${SENVOLA_HEADERS_ICU_INCLUDE_DIRS})
target_compile_options(senvola_icu_headers INTERFACE ${SENVOLA_HEADERS_ICU_CFLAGS_OTHER})
add_library(senvola::icu_headers ALIAS senvola_icu_headers)
# The sound library plays and records on the machine's own devices. Only its
# headers are taken: it is loaded when a device of the system is first
# listed or started, so that a process that renders offline on the null
# device (a bounce, a tool) does not map it and pay for its relocations.
# senvola::alsa_headers gives the include folders and flags, and no library
# to link; senvola::alsa (above) remains for tests that ask the library itself.
pkg_check_modules(SENVOLA_HEADERS_ALSA QUIET alsa)
add_library(senvola_alsa_headers INTERFACE)
target_include_directories(senvola_alsa_headers SYSTEM INTERFACE ${SENVOLA_HEADERS_ALSA_INCLUDE_DIRS})
target_compile_options(senvola_alsa_headers INTERFACE ${SENVOLA_HEADERS_ALSA_CFLAGS_OTHER})
add_library(senvola::alsa_headers ALIAS senvola_alsa_headers)
# FFmpeg reads the audio formats that are imported by conversion. Only its
# headers are taken: the libraries are loaded when a file first needs them,
# so that the processes that never import such a file do not map them and
# the hundred libraries they bring. senvola::ffmpeg_headers gives the include
# folders and flags, and no library to link.
add_library(senvola_ffmpeg_headers INTERFACE)
foreach(module libavformat libavcodec libswresample libavutil)
  pkg_check_modules(SENVOLA_HEADERS_${module} QUIET ${module})
  if(NOT SENVOLA_HEADERS_${module}_FOUND)
    message(FATAL_ERROR "The library '${module}' was not found: install the Debian package '${module}-dev'")
  endif()
  target_include_directories(senvola_ffmpeg_headers SYSTEM INTERFACE ${SENVOLA_HEADERS_${module}_INCLUDE_DIRS})
  target_compile_options(senvola_ffmpeg_headers INTERFACE ${SENVOLA_HEADERS_${module}_CFLAGS_OTHER})
endforeach()
add_library(senvola::ffmpeg_headers ALIAS senvola_ffmpeg_headers)

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

if(SENVOLA_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest was not found: install the Debian packages 'libgtest-dev' and 'libgmock-dev'")
  endif()
  include(GoogleTest)
endif()

if(SENVOLA_BUILD_BENCHMARKS AND SENVOLA_SANITIZE STREQUAL "")
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "Google Benchmark was not found: install the Debian package 'libbenchmark-dev'")
  endif()
endif()
