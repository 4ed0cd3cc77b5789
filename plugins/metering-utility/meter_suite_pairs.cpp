#include "plugins/metering-utility/meter_suite_pairs.h"

#include <algorithm>
#include <cstdio>

namespace {

enum Sector : long {
    kNone = 0, kFrontLeft, kLeftSurround, kFrontRight, kRightSurround, kCentre, kRearCentre, kLeftCentre,
    kRightCentre, kLeftSide, kRightSide
};

struct TSectorRange {
    Sector sector;
    float low, high;  // open interval, degrees
};
constexpr TSectorRange kSectors[] = {
    {kFrontLeft, -50, -28},  {kLeftSurround, -170, -100}, {kFrontRight, 28, 50},   {kRightSurround, 100, 170},
    {kCentre, -14, 14},      {kRearCentre, 170, 360},     {kLeftCentre, -28, -14}, {kRightCentre, 14, 28},
    {kLeftSide, -100, -50},  {kRightSide, 50, 100},
};

// The display places of the pairs: kind k + 1 is row k, first and second
// sector in the display's order.
constexpr Sector kKinds[][2] = {
    {kFrontLeft, kFrontRight},     {kFrontLeft, kLeftSurround},  {kFrontRight, kRightSurround},
    {kLeftSurround, kRightSurround}, {kFrontLeft, kCentre},      {kFrontRight, kCentre},
    {kFrontRight, kRearCentre},    {kFrontLeft, kRearCentre},    {kLeftSurround, kRearCentre},
    {kRightSurround, kRearCentre}, {kLeftCentre, kCentre},       {kRightCentre, kCentre},
    {kFrontLeft, kLeftCentre},     {kFrontRight, kRightCentre},  {kFrontLeft, kLeftSide},
    {kFrontRight, kRightSide},     {kLeftSide, kLeftSurround},   {kRightSide, kRightSurround},
    {kLeftSide, kRightSide},
};

constexpr float kCentreWindow = 50.0f;

class PairBuilder {
public:
    PairBuilder(const std::vector<float>& angles, const std::vector<std::string>& names)
        : channels_(std::min<long>(static_cast<long>(angles.size()), TMeterPairTable::kMaxChannels)),
          angles_(angles),
          names_(names) {}

    TMeterPairTable Build() {
        FindSpecialChannels();
        AddSymmetricPairs();
        AddRingPairs();
        AddLfePair();
        AddCentrePairs();
        for (long c = 0; c < channels_; ++c) table_.sectorClass[c] = SectorClassOf(angles_[c]);
        AssignKinds();
        return table_;
    }

private:
    bool Valid(long c) const { return angles_[c] >= -360.0f && angles_[c] <= 360.0f; }
    const char* Name(long c) const { return c >= 0 && c < static_cast<long>(names_.size()) ? names_[c].c_str() : ""; }

    bool Add(long first, long second, bool named) {
        if (table_.count >= TMeterPairTable::kMaxPairs) return false;
        TMeterPair& pair = table_.pairs[table_.count++];
        pair.first = first;
        pair.second = second;
        if (named) std::snprintf(pair.name, sizeof pair.name, "%s-%s", Name(first), Name(second));
        return true;
    }

    void FindSpecialChannels() {
        for (long c = 0; c < channels_; ++c) {
            if (angles_[c] > 360.0f) table_.lfeChannel = c;
            if (angles_[c] == 0.0f) table_.centreChannel = c;
        }
    }

    void AddSymmetricPairs() {
        for (long i = 0; i < channels_; ++i)
            for (long j = i + 1; j < channels_ && Valid(i); ++j)
                if (Valid(j) && angles_[j] == -angles_[i]) Add(i, j, true);
        table_.symmetricCount = table_.count;
    }

    // The next placed channel clockwise from `from` (the smallest angle
    // step, the lower index on a tie); -1 when there is none.
    long Clockwise(long from) const {
        long best = -1;
        float bestStep = 0.0f;
        for (long d = 0; d < channels_; ++d) {
            if (d == from || !Valid(d)) continue;
            float step = angles_[d] - angles_[from];
            if (step < 0.0f) step += 360.0f;
            if (best < 0 || step < bestStep) best = d, bestStep = step;
        }
        return best;
    }

    // Around the circle once. Two speakers at one angle could send the walk
    // back and forth between them for ever, so it takes at most one step
    // per channel.
    void AddRingPairs() {
        long start = -1;
        for (long c = 0; c < channels_ && start < 0; ++c)
            if (Valid(c)) start = c;
        if (start < 0) return;
        long from = start;
        for (long steps = 0; steps < channels_; ++steps) {
            const long to = Clockwise(from);
            if (to < 0) return;
            if (angles_[to] != -angles_[from]) Add(from, to, true);
            if (to == start) return;
            from = to;
        }
    }

    void AddLfePair() {
        if (table_.lfeChannel < 0) return;
        if (Add(TMeterPair::kSum, table_.lfeChannel, false)) table_.lfePair = table_.count - 1;
    }

    // Channels near the centre but beyond its closest neighbours on either
    // side are measured against the centre too.
    void AddCentrePairs() {
        const long centre = table_.centreChannel;
        if (centre < 0) return;
        float low = -kCentreWindow, high = kCentreWindow;
        for (long c = 0; c < channels_; ++c) {
            const float a = angles_[c];
            if (a > -kCentreWindow && a < 0.0f) low = std::max(low, a);
            if (a > 0.0f && a < kCentreWindow) high = std::min(high, a);
        }
        for (long k = 0; k < channels_; ++k) {
            const float a = angles_[k];
            if ((a > -kCentreWindow && a < low) || (a > high && a < kCentreWindow)) Add(k, centre, true);
        }
    }

    void AssignKinds() {
        for (long p = 0; p < table_.count; ++p) {
            TMeterPair& pair = table_.pairs[p];
            if (pair.first < 0 || pair.second < 0) continue;
            const long a = table_.sectorClass[pair.first], b = table_.sectorClass[pair.second];
            for (long k = 0; k < static_cast<long>(std::size(kKinds)); ++k) {
                if (kKinds[k][0] == a && kKinds[k][1] == b) pair.kind = k + 1, pair.reversed = false;
                if (kKinds[k][1] == a && kKinds[k][0] == b) pair.kind = k + 1, pair.reversed = true;
            }
        }
    }

    long channels_;
    const std::vector<float>& angles_;
    const std::vector<std::string>& names_;
    TMeterPairTable table_;
};

}  // namespace

long SectorClassOf(float angleDeg) {
    for (const TSectorRange& range : kSectors)
        if (angleDeg > range.low && angleDeg < range.high) return range.sector;
    return kNone;
}

TMeterPairTable BuildSurroundPairs(const std::vector<float>& anglesDeg, const std::vector<std::string>& names) {
    return PairBuilder(anglesDeg, names).Build();
}

TMeterPairTable BuildStereoPair() {
    TMeterPairTable table;
    table.count = 1;
    table.symmetricCount = 1;
    table.lfePair = 0;
    table.pairs[0].first = 0;
    table.pairs[0].second = 1;
    table.pairs[0].kind = 1;
    std::snprintf(table.pairs[0].name, sizeof table.pairs[0].name, "L-R");
    return table;
}
