# One library per subsystem folder, tests and benchmarks beside them.
#
#   senvola_add_library(<target> [SHARED] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   senvola_add_test(<target> SOURCES ... [DEPS ...])
#   senvola_add_bench(<target> SOURCES ... [DEPS ...])
#
# Headers are included by their path from the top of the tree
# ("engine/files/sector_cache.h"), so every target sees the source root.

# Unity builds: a library's or test program's files are compiled a batch at a
# time, one translation unit each, so that the project and Qt headers they
# share are parsed once per batch rather than once per file. A file that
# cannot share a unit with others (it defines a macro, or a name with internal
# linkage that another file of its target defines or calls too) says so with
# the source property SKIP_UNITY_BUILD_INCLUSION, with its reason beside it.
# tools/unity-check/run shows that a library means the same either way.
option(SENVOLA_UNITY_BUILD "Compile the libraries' and test programs' files in batches (unity build)" ON)
set(SENVOLA_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING
    "How many files one unity batch holds at most")

function(senvola_add_library target)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${target} SHARED ${ARG_SOURCES})
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPS})
  if(SENVOLA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${SENVOLA_UNITY_BUILD_BATCH_SIZE})
    _senvola_plugin_processing_alone(${ARG_SOURCES})
  endif()
endfunction()

# The fuzz tree compiles the plug-ins' processing files (*_fx.cpp, *_dsp.cpp)
# with options of their own, which takes them out of their batches there. They
# are compiled alone in every tree, so that every tree makes the same batches
# of the other files, the batches tools/unity-check/run has checked.
function(_senvola_plugin_processing_alone)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(processing ${ARGN})
  list(FILTER processing INCLUDE REGEX "_(fx|dsp)\\.cpp$")
  if(folder MATCHES "^plugins/" AND processing)
    set_source_files_properties(${processing} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

function(senvola_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    SENVOLA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SENVOLA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Test names carry their binary's name ("engine_tests.SectorCache.Reads"),
  # so that a pass can pick the tests of some binaries with ctest -R.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${target}.")
endfunction()

function(senvola_add_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# The folders added under <folder> (each added from the top), with their
# subfolders.
function(senvola_folders_under folder out)
  set(result "")
  set(pending "")
  get_property(top DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(dir IN LISTS top)
    if(dir MATCHES "^${folder}/")
      list(APPEND pending ${dir})
    endif()
  endforeach()
  while(pending)
    list(POP_FRONT pending dir)
    list(APPEND result ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Makes <target> build every program declared under bench/.
function(senvola_collect_benchmarks target)
  senvola_folders_under(${PROJECT_SOURCE_DIR}/bench dirs)
  foreach(dir IN LISTS dirs)
    get_property(programs DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(program IN LISTS programs)
      get_target_property(type ${program} TYPE)
      if(type STREQUAL "EXECUTABLE")
        add_dependencies(${target} ${program})
      endif()
    endforeach()
  endforeach()
endfunction()
