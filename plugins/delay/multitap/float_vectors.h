#pragma once
// Vectors of four and eight floats as the compiler's vector extension has
// them, and the types through which they are read from and written to
// samples of no particular alignment.

namespace multitap {

using TFloat4 = float __attribute__((vector_size(16)));
using TFloat8 = float __attribute__((vector_size(32)));
typedef float TFloat4Samples __attribute__((vector_size(16), aligned(4), may_alias));
typedef float TFloat8Samples __attribute__((vector_size(32), aligned(4), may_alias));

template <class V>
struct TSamplesOf;
template <>
struct TSamplesOf<TFloat4> {
    using Type = TFloat4Samples;
};
template <>
struct TSamplesOf<TFloat8> {
    using Type = TFloat8Samples;
};

}  // namespace multitap
