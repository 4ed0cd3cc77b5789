// The bench's global allocation functions: every allocation of the process
// is counted, so that a drawing's share can be read off. Kept in a file of
// its own, away from the code that allocates.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
size_t gAllocations = 0;
}  // namespace

size_t BenchAllocationCount() { return gAllocations; }

void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
