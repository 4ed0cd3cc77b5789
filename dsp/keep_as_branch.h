#pragma once
// An empty statement with an effect, for a rare branch of a per-sample
// loop: the compiler cannot turn the branch around it into selects, which
// would put its condition on the loop's chains from one sample to the next.

[[gnu::always_inline]] inline void KeepAsBranch() { asm volatile(""); }
