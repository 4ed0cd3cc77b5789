#include "engine/resampler.h"

#include <algorithm>
#include <cmath>

namespace {

void Reduce(int32_t& p, int32_t& q) {
  static const int32_t kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19};
  for (int32_t prime : kPrimes) {
    while (p % prime == 0 && q % prime == 0) {
      p /= prime;
      q /= prime;
    }
  }
}

}  // namespace

void CZEPTResampleStage::Set(int32_t p, int32_t q) {
  Reset();
  if (p <= 0 || q <= 0) {
    p_ = q_ = 0;
    return;
  }
  Reduce(p, q);
  p_ = p;
  q_ = q;
  step_ = static_cast<float>(p) / static_cast<float>(q);
  ratio_ = static_cast<float>(q) / static_cast<float>(p);
  up_ = q >= p;
}

void CZEPTResampleStage::Reset() {
  previous_ = beforePrevious_ = 0.0f;
  phase_ = 0;
  periodBase_ = 0;
}

int32_t CZEPTResampleStage::Run(const float* in, int32_t inStride, int32_t frames, float* out,
                                int32_t outStride, int32_t outCapacity, float* peak) {
  if (!in || !out || p_ <= 0 || frames <= 0) return 0;
  // The last two inputs become the carried samples; keep them before an
  // in-place run overwrites them.
  const float last = in[static_cast<int64_t>(frames - 1) * inStride];
  const float beforeLast = frames >= 2 ? in[static_cast<int64_t>(frames - 2) * inStride] : previous_;
  auto sample = [&](int64_t index) -> float {
    if (index == -1) return previous_;
    if (index == -2) return beforePrevious_;
    return in[index * inStride];
  };
  float low = 0.0f, high = 0.0f;
  int32_t produced = 0;
  while (produced < outCapacity) {
    const float u = static_cast<float>(phase_) * step_;
    const float whole = std::floor(u);
    const float e = u - whole;
    const int64_t centre = periodBase_ + static_cast<int64_t>(whole);
    if (centre + 1 >= frames) break;  // the next input is not here yet
    const float e2 = e * e;
    const float y = sample(centre - 1) * (e2 - e) * 0.5f + sample(centre) * (1.0f - e2) +
                    sample(centre + 1) * (e2 + e) * 0.5f;
    out[static_cast<int64_t>(produced) * outStride] = y;
    low = std::min(low, y);
    high = std::max(high, y);
    ++produced;
    if (++phase_ == q_) {
      phase_ = 0;
      periodBase_ += p_;
    }
  }
  periodBase_ -= frames;
  beforePrevious_ = beforeLast;
  previous_ = last;
  if (peak) *peak = std::max(*peak, std::max(-low, high));
  return produced;
}

CZEPTResampleChain::CZEPTResampleChain(int32_t inputRate, int32_t outputRate) {
  int32_t count = 1;
  if (outputRate > 0) {
    for (float x = static_cast<float>(inputRate) / static_cast<float>(outputRate); x > 3.0f; x /= 2.0f)
      ++count;
  }
  stages_.resize(static_cast<size_t>(count));
  int32_t a = inputRate;
  for (int32_t i = 0; i + 1 < count; ++i) {
    stages_[static_cast<size_t>(i)].Set(2, 1);
    a /= 2;
  }
  stages_.back().Set(a, outputRate);
}

bool CZEPTResampleChain::ConvertFloat(const SSampleView& in, SSampleView& out, float* peak) {
  if (!in.data || !out.data || in.type != kSampleFloat32 || out.type != kSampleFloat32) return false;
  if (peak) *peak = 0.0f;
  float stagePeak = 0.0f;
  int32_t frames = stages_[0].Run(static_cast<const float*>(in.data), in.stride, in.frames,
                                  static_cast<float*>(out.data), out.stride, out.frames, &stagePeak);
  for (size_t s = 1; s < stages_.size(); ++s) {
    stagePeak = 0.0f;
    float* data = static_cast<float*>(out.data);
    frames = stages_[s].Run(data, out.stride, frames, data, out.stride, out.frames, &stagePeak);
  }
  if (peak) *peak = stagePeak;
  out.frames = frames;
  return true;
}

bool CZEPTResampleChain::Convert16(const SSampleView& in, SSampleView& out, float* peak) {
  if (!in.data || !out.data || in.type != kSampleInt16 || out.type != kSampleInt16) return false;
  if ((in.stride != 1 && in.stride != 2) || (out.stride != 1 && out.stride != 2)) return false;
  if (in.frames < 0 || out.frames < 0) return false;
  const float inScale = in.scale > 0.0f ? in.scale : 32768.0f;
  const float outScale = out.scale > 0.0f ? out.scale : 32768.0f;
  scratch_.resize(static_cast<size_t>(std::max<int64_t>({in.frames, out.frames, 1})));
  const auto* src = static_cast<const int16_t*>(in.data);
  for (int32_t i = 0; i < in.frames; ++i) scratch_[static_cast<size_t>(i)] = src[i * in.stride] / inScale;
  auto* dst = static_cast<int16_t*>(out.data);
  float stagePeak = 0.0f;
  int32_t frames = in.frames;
  // Each stage reads the previous stage's samples as 16-bit values.
  std::vector<float> stageOut(scratch_.size());
  for (size_t s = 0; s < stages_.size(); ++s) {
    stagePeak = 0.0f;
    const bool last = s + 1 == stages_.size();
    const int32_t capacity = last ? out.frames : static_cast<int32_t>(stageOut.size());
    frames = stages_[s].Run(scratch_.data(), 1, frames, stageOut.data(), 1, capacity, &stagePeak);
    for (int32_t i = 0; i < frames; ++i) {
      const float scaled = std::clamp(stageOut[static_cast<size_t>(i)] * outScale, -32768.0f, 32767.0f);
      const auto value = static_cast<int16_t>(scaled);  // truncated
      if (last) dst[i * out.stride] = value;
      scratch_[static_cast<size_t>(i)] = value / outScale;
    }
  }
  if (peak) *peak = stagePeak;
  out.frames = frames;
  return true;
}

int64_t CZEPTResampleChain::OutputSize(int64_t frames) const {
  for (const CZEPTResampleStage& stage : stages_)
    frames = static_cast<int64_t>(static_cast<double>(frames) * stage.Ratio()) + 16;
  return frames;
}

void CZEPTResampleChain::MapPositions(int32_t count, const int64_t* in, int64_t* out) const {
  if (!in || !out) return;
  for (int32_t i = 0; i < count; ++i) {
    int64_t position = in[i];
    for (const CZEPTResampleStage& stage : stages_) {
      if (stage.P() <= 0) continue;
      const int64_t scaled = position * stage.Q();
      const bool roundUp = stage.Ratio() >= 1.0f && position % stage.P() != 0;
      position = scaled / stage.P() + ((roundUp && scaled % stage.P() != 0) ? 1 : 0);
    }
    out[i] = position;
  }
}

void CZEPTResampleChain::Reset() {
  for (CZEPTResampleStage& stage : stages_) stage.Reset();
}
