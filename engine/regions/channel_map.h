#pragma once
// Which device channel each channel of a region track reads from and plays
// to, with a gain per channel.

#include <cstdint>

class CZEPTChannelMap {
 public:
  enum Side { kInputSide = 0, kOutputSide = 1 };
  static constexpr int32_t kChannels = 2;

  CZEPTChannelMap();
  virtual ~CZEPTChannelMap() = default;

  virtual void SetMap(int32_t side, int32_t channel, int32_t deviceChannel);
  // -1 for a channel the track does not have.
  virtual int32_t Map(int32_t side, int32_t channel) const;
  // 0 beyond the track's two channels.
  virtual float Gain(int32_t channel) const;
  // Ignored beyond the track's two channels.
  virtual void SetGain(int32_t channel, float gain);
  virtual int32_t ChannelCount() const { return kChannels; }
  virtual int32_t EnableWord() const { return enable_; }
  virtual void SetEnableWord(int32_t word) { enable_ = word; }

 private:
  static bool Valid(int32_t side, int32_t channel);
  float gains_[kChannels] = {1.0f, 1.0f};
  int32_t enable_ = 1;
  int32_t map_[2][kChannels] = {{0, 1}, {0, 1}};
};
