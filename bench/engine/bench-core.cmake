# Benchmarks of the engine core.
list(APPEND ENGINE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp)
