#include "toolkit/images/mode_random.h"

void GModeRandom::Seed(uint32_t seed) {
    if (seed == 0) seed = 1;
    // 31 words from the minimal standard generator, then 310 discarded
    // outputs of the feedback sequence, which keeps the last 34 words.
    int32_t words[344];
    words[0] = static_cast<int32_t>(seed);
    for (int i = 1; i < 31; ++i) {
        int64_t next = (16807LL * words[i - 1]) % 2147483647LL;
        if (next < 0) next += 2147483647LL;
        words[i] = static_cast<int32_t>(next);
    }
    for (int i = 31; i < 34; ++i) words[i] = words[i - 31];
    for (int i = 34; i < 344; ++i)
        words[i] = static_cast<int32_t>(static_cast<uint32_t>(words[i - 31]) + static_cast<uint32_t>(words[i - 3]));
    for (int i = 0; i < 34; ++i) ring_[i] = words[310 + i];
    index_ = 0;
}

int32_t GModeRandom::Next() {
    // ring_[index_] is word n - 34; n - 31 and n - 3 follow from it.
    const int32_t older = ring_[(index_ + 3) % 34];
    const int32_t newer = ring_[(index_ + 31) % 34];
    const int32_t word = static_cast<int32_t>(static_cast<uint32_t>(older) + static_cast<uint32_t>(newer));
    ring_[index_] = word;
    index_ = (index_ + 1) % 34;
    return static_cast<int32_t>(static_cast<uint32_t>(word) >> 1);
}
