#pragma once
// A copy of one spectrum kind of the matching EQ (template, current
// material or modify curve): per-channel levels in dB on a frequency list.
// Used for the clipboard and the plug-in setting; owns its arrays.

#include <cstdint>
#include <memory>

class CSpectrumSnapshot {
public:
    static constexpr long kMaxChannels = 16;

    // levels null gives zero levels. Throws GSysMemoryException when out of
    // memory; callers keep channels within 1..16 and points >= 1.
    CSpectrumSnapshot(long channels, long points, const float* freqs, const float* const* levels);
    CSpectrumSnapshot(const CSpectrumSnapshot& other);
    CSpectrumSnapshot& operator=(const CSpectrumSnapshot&) = delete;

    long Channels() const { return channels_; }
    long Points() const { return points_; }
    const float* Frequencies() const { return freqs_.get(); }
    const float* Levels(long channel) const { return levels_[channel].get(); }
    // The per-channel level arrays, as SetSpectrum takes them.
    const float* const* LevelArrays() const { return rows_; }

private:
    int32_t channels_;
    int32_t points_;
    std::unique_ptr<float[]> freqs_;
    std::unique_ptr<float[]> levels_[kMaxChannels];
    const float* rows_[kMaxChannels] = {};
};
