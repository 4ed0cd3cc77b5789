# How the test programs are compiled. The libraries they test keep the
# project's flags; the test code itself is compiled to build quickly: the
# assertions run the same, only the time to compile them changes.
#
#   senvola_tune_test_targets()   after every tests/ folder has been added
#
# It walks every target declared under tests/, so a test program, helper
# library or test plug-in added there gets the same treatment without a line
# of its own.

# Low optimisation and no debug information, except in a sanitizer tree, where
# a report should name the line of the test it came from.
if(SENVOLA_SANITIZE STREQUAL "")
  set(_senvola_test_debug -g0)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_senvola_test_debug -gline-tables-only)
else()
  set(_senvola_test_debug -g1)
endif()
set(SENVOLA_TEST_COMPILE_OPTIONS "-O0 ${_senvola_test_debug}" CACHE STRING
    "Options the test code (not the libraries it tests) is compiled with")
separate_arguments(_senvola_test_options UNIX_COMMAND "${SENVOLA_TEST_COMPILE_OPTIONS}")
option(SENVOLA_TEST_PCH "Precompile the test framework headers for the test programs" ON)
# Test programs are unity builds too (SENVOLA_UNITY_BUILD, in
# SenvolaTargets.cmake), so that the test framework's templates are also
# instantiated once per batch.
# A tree that runs only some of the tests (the concurrency tests under
# ThreadSanitizer) compiles only the test files that hold them: a test program
# keeps those of its sources that match this regular expression, and those
# that declare no test at all (its helpers).
set(SENVOLA_TEST_SOURCES_MATCHING "" CACHE STRING
    "When set, test programs compile only the test files whose text matches it")

# The headers every test file starts from. Qt's stay out: they define
# "signals", "slots" and "emit" as macros, which our own headers use as names
# and which a test file includes before any Qt header.
set(_senvola_pch_gtest gtest/gtest.h gmock/gmock.h
    algorithm array cmath cstdint cstring filesystem fstream functional map memory
    optional set sstream string string_view thread vector)
# C sources of a test program get none.
function(_senvola_cxx_headers out)
  set(result "")
  foreach(header IN LISTS ARGN)
    list(APPEND result "$<$<COMPILE_LANGUAGE:CXX>:<${header}>>")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ccache can keep compilations that use a precompiled header only when told
# that the header's macros and time stamps do not change what it compiles.
function(_senvola_pch_cache target)
  if(CCACHE_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  endif()
endfunction()

# Whether a target links the test framework, and whether it links Qt itself.
function(_senvola_test_links target gtest_out qt_out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(gtest FALSE)
  set(qt FALSE)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^GTest::")
      set(gtest TRUE)
    elseif(lib MATCHES "^Qt6::")
      set(qt TRUE)
    endif()
  endforeach()
  set(${gtest_out} ${gtest} PARENT_SCOPE)
  set(${qt_out} ${qt} PARENT_SCOPE)
endfunction()

# Drops the test files that do not match SENVOLA_TEST_SOURCES_MATCHING.
function(_senvola_keep_matching_tests target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(kept "")
  foreach(source IN LISTS sources)
    set(path ${source})
    if(NOT IS_ABSOLUTE ${path})
      set(path ${source_dir}/${source})
    endif()
    if(path MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS ${path})
      file(READ ${path} text)
      if(text MATCHES "(^|[^A-Za-z_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\("
         AND NOT text MATCHES "${SENVOLA_TEST_SOURCES_MATCHING}")
        continue()
      endif()
    endif()
    list(APPEND kept ${source})
  endforeach()
  # A program left with no test of the kind still builds, and runs none.
  if(NOT kept)
    set(kept ${PROJECT_BINARY_DIR}/senvola_no_tests.cpp)
    file(CONFIGURE OUTPUT ${kept} CONTENT "// No test of this tree's kind in this program.\n")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

# A program that only carries the framework's precompiled headers, which the
# test programs without Qt reuse. It defines none of the test programs' own
# macros: the compiler refuses a precompiled header made with a macro that
# the user defines otherwise.
function(_senvola_test_pch_base out)
  set(base senvola_test_pch)
  if(NOT TARGET ${base})
    set(main ${PROJECT_BINARY_DIR}/senvola_test_pch_main.cpp)
    file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
    add_executable(${base} EXCLUDE_FROM_ALL ${main})
    target_link_libraries(${base} PRIVATE GTest::gtest GTest::gmock Threads::Threads)
    target_compile_options(${base} PRIVATE ${_senvola_test_options})
    _senvola_cxx_headers(headers ${_senvola_pch_gtest})
    target_precompile_headers(${base} PRIVATE ${headers})
    _senvola_pch_cache(${base})
  endif()
  set(${out} ${base} PARENT_SCOPE)
endfunction()

function(_senvola_cxx_source_count target out)
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

function(senvola_tune_test_targets)
  senvola_folders_under(${PROJECT_SOURCE_DIR}/tests dirs)
  foreach(dir IN LISTS dirs)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
        continue()
      endif()
      # After the project's own flags, so that these win.
      target_compile_options(${target} PRIVATE ${_senvola_test_options})
      # A tree that keeps only some test files batches them otherwise, so
      # that files which never met would share a unit; it compiles few
      # enough of them that batching gains nothing there.
      if(SENVOLA_UNITY_BUILD AND NOT SENVOLA_TEST_SOURCES_MATCHING)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
          UNITY_BUILD_BATCH_SIZE ${SENVOLA_UNITY_BUILD_BATCH_SIZE})
      endif()
      _senvola_test_links(${target} gtest qt)
      if(NOT gtest)
        continue()
      endif()
      if(SENVOLA_TEST_SOURCES_MATCHING)
        _senvola_keep_matching_tests(${target})
      endif()
      if(NOT SENVOLA_TEST_PCH)
        continue()
      endif()
      _senvola_pch_cache(${target})
      if(qt)
        # The programs that link Qt compile with -fPIC and Qt's test macros
        # carry each program's folder, so these cannot share the one header;
        # one of their own pays from two files on.
        _senvola_cxx_source_count(${target} count)
        if(count GREATER 1)
          _senvola_cxx_headers(headers ${_senvola_pch_gtest})
          target_precompile_headers(${target} PRIVATE ${headers})
        endif()
      else()
        _senvola_test_pch_base(base)
        target_precompile_headers(${target} REUSE_FROM ${base})
      endif()
    endforeach()
  endforeach()
endfunction()
