#pragma once
// The channel pairs the multi-display meter measures, derived from the
// speaker angles of its input: mirrored speakers first, then neighbours
// around the circle, the LFE against the sum of the others and the
// channels near the centre speaker against it. Each pair learns where it
// sits in the surround correlation display (its kind) and whether the
// display shows its balance mirrored.

#include <string>
#include <vector>

struct TMeterPair {
    static constexpr long kSum = -2;  // first member: the sum of the included channels
    long first = 0;
    long second = 0;
    long kind = 0;  // 0: no place in the surround display
    bool reversed = false;
    char name[10] = {};
};

struct TMeterPairTable {
    static constexpr long kMaxPairs = 16;
    static constexpr long kMaxChannels = 8;
    TMeterPair pairs[kMaxPairs];
    long count = 0;
    long symmetricCount = 0;
    long lfePair = -1;
    long lfeChannel = -1;
    long centreChannel = -1;
    long sectorClass[kMaxChannels] = {};
};

// Angles above 360 degrees mark the LFE; a channel is placed when its angle
// lies in -360 .. 360. `names` gives each channel's short name (missing
// names count as empty). At most eight channels are read.
TMeterPairTable BuildSurroundPairs(const std::vector<float>& anglesDeg, const std::vector<std::string>& names);
// The one pair of a stereo input: left against right.
TMeterPairTable BuildStereoPair();
// The sector of the surround circle a speaker angle falls in (0: none).
long SectorClassOf(float angleDeg);
