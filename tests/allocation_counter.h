#pragma once
// Counts the allocations the calling thread makes between Start and Stop.
// The program that links allocation_counter.cpp has its operator new and
// delete replaced by counting forms that run on malloc and free, so a test
// program that links it counts every allocation, whoever makes it.

namespace allocation_counter {

// Clears the count and counts this thread's allocations from now on.
void Start();
// Stops counting; the count stays readable.
void Stop();
// The allocations counted since the last Start.
int Count();

}  // namespace allocation_counter
