# Benchmarks of plug-in hosting.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/plugins_bench.cpp)
