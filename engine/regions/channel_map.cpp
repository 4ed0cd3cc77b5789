#include "engine/regions/channel_map.h"

CZEPTChannelMap::CZEPTChannelMap() = default;

bool CZEPTChannelMap::Valid(int32_t side, int32_t channel) {
  return (side == kInputSide || side == kOutputSide) && channel >= 0 && channel < kChannels;
}

void CZEPTChannelMap::SetMap(int32_t side, int32_t channel, int32_t deviceChannel) {
  if (Valid(side, channel)) map_[side][channel] = deviceChannel;
}

int32_t CZEPTChannelMap::Map(int32_t side, int32_t channel) const {
  return Valid(side, channel) ? map_[side][channel] : -1;
}

float CZEPTChannelMap::Gain(int32_t channel) const {
  return channel >= 0 && channel < kChannels ? gains_[channel] : 0.0f;
}

void CZEPTChannelMap::SetGain(int32_t channel, float gain) {
  if (channel >= 0 && channel < kChannels) gains_[channel] = gain;
}
