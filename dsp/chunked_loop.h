#pragma once
// out[i] = step(in[i]) over a block, in local chunks of fixed length: the
// compiler turns a loop of known length over a local array into vector code
// without having to ask whether input and output overlap (in place is
// allowed). `step` must be a pure function of its sample, written with
// selects rather than branches, to stay vectorisable.

template <typename Step>
inline void MapInChunks(const float* in, float* out, long frames, Step step) {
    constexpr long kChunk = 16;
    long i = 0;
    for (; i + kChunk <= frames; i += kChunk) {
        float chunk[kChunk];
        for (long k = 0; k < kChunk; ++k) chunk[k] = step(in[i + k]);
        for (long k = 0; k < kChunk; ++k) out[i + k] = chunk[k];
    }
    for (; i < frames; ++i) out[i] = step(in[i]);
}
