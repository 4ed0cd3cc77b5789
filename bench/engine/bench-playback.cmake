# Benchmarks of the playback road.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_bench.cpp)
# Bounces measured against sox.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bounce_bench.cpp)
