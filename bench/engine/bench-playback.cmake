# Benchmarks of the playback road.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_bench.cpp)
# Bounces measured against sox.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bounce_bench.cpp)
# A timeline of many regions beside one region of the same length.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/regions_bench.cpp)
