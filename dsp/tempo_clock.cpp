#include "dsp/tempo_clock.h"

#include <cmath>

#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"

namespace {

struct NoteRow {
    float divisor;
    float multiplier;
    bool bars;
};

constexpr NoteRow kNotes[] = {
    {32, 1, true},                                                    // 0: default
    {96, 1, false}, {64, 1, false}, {128, 3, false}, {48, 1, false},  // 1 .. 4
    {32, 1, false}, {64, 3, false}, {24, 1, false}, {16, 1, false},   // 5 .. 8
    {32, 3, false}, {12, 1, false}, {8, 1, false},  {16, 3, false},   // 9 .. 12
    {6, 1, false},  {4, 1, false},  {8, 3, false},  {3, 1, false},    // 13 .. 16
    {2, 1, false},  {4, 3, false},  {3, 2, false},  {1, 1, false},    // 17 .. 20
    {2, 3, false},                                                    // 21
    {1, 1, true},   {2, 1, true},   {3, 1, true},   {4, 1, true},     // 22 .. 25
    {5, 1, true},   {6, 1, true},   {8, 1, true},   {10, 1, true},    // 26 .. 29
    {12, 1, true},  {16, 1, true},  {20, 1, true},  {24, 1, true},    // 30 .. 33
    {28, 1, true},                                                    // 34
};

}  // namespace

CTempoClock::CTempoClock(CPlugInShell* shell) : shell_(shell) {
    if (shell) sampleRate_ = shell->GetSampleRate();
    Update(0, 0);
}

CTempoClock::~CTempoClock() = default;

void CTempoClock::SetNoteValue(unsigned long index, float span) {
    const NoteRow& row = index <= 34 ? kNotes[index] : kNotes[0];
    divisor_ = row.divisor;
    multiplier_ = row.multiplier;
    barMode_ = row.bars;
    span_ = span;
    recompute_ = true;
}

void CTempoClock::Recompute(long ticksPerQuarter) {
    ++recomputeCount_;
    const float num = float(numerator_), den = float(denominator_);
    if (!barMode_) {
        cycleLengthMs = 60000.0f * multiplier_ / (tempo_ * 0.25f * divisor_);
        phaseIncrement = 2.0f * span_ * tempo_ * 0.25f * divisor_ / (sampleRate_ * 60.0f * multiplier_);
        const float r = num / den, n = multiplier_ / divisor_;
        long p = 1, q = 1;
        bool found = false;
        while (p < 1000 && q < 1000) {
            if (float(p) * r == float(q) * n) {
                found = true;
                break;
            }
            if (float(q) * n > float(p) * r) {
                ++p;
            } else {
                ++q;
            }
        }
        realignBars_ = found ? p : 1;
    } else {
        cycleLengthMs = num * 1000.0f * 60.0f * divisor_ / (tempo_ * 0.25f * den);
        phaseIncrement = 2.0f * span_ * tempo_ * 0.25f * (den / num) / (sampleRate_ * 60.0f * divisor_);
        realignBars_ = long(divisor_);
    }
    samplesPerTick_ = sampleRate_ * 60.0f / (tempo_ * float(ticksPerQuarter));
    ticksPerSample_ = 1.0f / samplesPerTick_;
    realignPeriod_ = realignBars_ * ticksPerQuarter * numerator_ * 4 / denominator_;
}

long CTempoClock::Update(long position, long frames) {
    CHost* host = shell_ ? shell_->GetHost() : nullptr;
    if (!host) return 0;
    int32_t record[CHost::kTempoInfoWords] = {};
    host->GetTempoInfo(position, frames, record);
    const float tempo = float(record[CHost::kTempoMilliBpm]) * 0.001f;
    const long numerator = record[CHost::kTempoNumerator];
    const long denominator = record[CHost::kTempoDenominator];
    const long ticksPerQuarter = record[CHost::kTempoTicksPerQuarter];
    // A tempo, signature or tick rate that is not positive would divide by
    // zero: keep the state of the last good block.
    if (!(tempo > 0.0f) || numerator <= 0 || denominator <= 0 || ticksPerQuarter <= 0 || !(sampleRate_ > 0.0f)) {
        boundary = false;
        return 0;
    }
    if (numerator != numerator_ || denominator != denominator_ || tempo != tempo_ || recompute_) {
        numerator_ = numerator;
        denominator_ = denominator;
        tempo_ = tempo;
        recompute_ = false;
        Recompute(ticksPerQuarter);
    }
    const bool positionValid = record[CHost::kTempoPositionValid] > 0;
    double blockStart;
    if (positionValid) {
        blockStart = double(record[CHost::kTempoNextTick]) -
                     double(record[CHost::kTempoFramesToTick]) * double(ticksPerSample_);
        position_ = blockStart + double(frames) * double(ticksPerSample_);
    } else {
        blockStart = std::trunc(position_);
        position_ = position_ + double(frames) * double(ticksPerSample_);
    }
    if (realignPeriod_ <= 0) {
        boundary = false;
        return 0;
    }
    const double k = std::floor(blockStart / double(realignPeriod_));
    const long t = long(blockStart - k * double(realignPeriod_));
    const long result = long(float(realignPeriod_ - t - 1) * samplesPerTick_ + 0.5f) +
                        record[CHost::kTempoFramesToTick];
    boundary = frames > result && positionValid;
    return result;
}
