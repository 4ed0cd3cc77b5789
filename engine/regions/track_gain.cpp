#include "engine/regions/track_gain.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/regions/region.h"
#include "engine/regions/region_track.h"
#include "engine/scale.h"
#include "engine/writer.h"

namespace {
// Gains are evaluated at both ends of steps this long and ramped between.
constexpr int32_t kGainStep = 16;

// out[k] = in[k * stride] * (first + slope * k), or added to out[k]; four
// samples at a time where they line up, with the same operations per sample.
void Ramp(const float* in, int32_t stride, float* out, bool add, float first, float slope, int32_t n) {
  int32_t k = 0;
#if defined(__SSE2__)
  const bool separate = in == out || in + n <= out || out + n <= in;
  if (stride == 1 && separate) {
    const __m128 start = _mm_set1_ps(first), step = _mm_set1_ps(slope);
    __m128 index = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
    for (; k + 4 <= n; k += 4) {
      const __m128 g = _mm_add_ps(start, _mm_mul_ps(step, index));
      __m128 x = _mm_mul_ps(_mm_loadu_ps(in + k), g);
      if (add) x = _mm_add_ps(_mm_loadu_ps(out + k), x);
      _mm_storeu_ps(out + k, x);
      index = _mm_add_ps(index, _mm_set1_ps(4.0f));
    }
  }
#endif
  for (; k < n; ++k) {
    const float g = first + slope * static_cast<float>(k);
    out[k] = add ? out[k] + in[k * stride] * g : in[k * stride] * g;
  }
}
}  // namespace

CZEPTTrackGain::CZEPTTrackGain(CZEPTRegionTrack* track) : CZEPTProcessor(2, 2), track_(track) {}

// The region in force is the last one of the playback lane whose effective
// start (start + latency shift) is at or before the position. Lane edits
// happen only under the render gate, so this walk never races them.
void CZEPTTrackGain::LookUp(int32_t channel, int32_t position) {
  CZEPTRegion* found = nullptr;
  for (CZEPTRegion* r = track_->Head(CZEPTRegion::kPlaybackLane); r; r = r->Next()) {
    if (r->Start() + r->LatencyShift(channel) <= position) found = r;
  }
  current_[channel] = found;
  looked_[channel] = true;
  if (found) {
    effectiveStart_[channel] = found->Start() + found->LatencyShift(channel);
    effectiveEnd_[channel] = effectiveStart_[channel] + found->Length();
  }
}

void CZEPTTrackGain::ApplyGain(int32_t channel, const float* in, int32_t inStride, float* out, bool add, int32_t position,
                               int32_t frames) {
  for (int32_t i = 0; i < frames;) {
    const int32_t p = position + i;
    CZEPTRegion* region = current_[channel];
    if (!looked_[channel] || !region || p < effectiveStart_[channel] || p >= effectiveEnd_[channel]) {
      LookUp(channel, p);
      region = current_[channel];
    }
    if (region && p >= effectiveEnd_[channel]) {
      // After the region, until the next one starts, only its plug-ins' tail
      // (their echoes, their reverb) still comes: it keeps the gain the
      // region ended at, so that a fade-out silences it and a plain region
      // lets it ring out.
      const float* from = in + static_cast<ptrdiff_t>(i) * inStride;
      const float gain = region->GainAt(effectiveEnd_[channel] - 1, channel);
      ScaleSamples(from, inStride, gain, out + i, add, 1);
      ++i;
      continue;
    }
    if (!region || p < effectiveStart_[channel]) {
      // No region in force: no gain, so silence (or nothing added).
      if (!add) out[i] = 0.0f;
      ++i;
      continue;
    }
    // A constant gain holds to the region's end; a fade is followed in short
    // ramps between gains taken from its curve.
    const int32_t stride = region->HasConstantGain(channel) ? frames : kGainStep;
    const int32_t step = std::min({stride, frames - i, effectiveEnd_[channel] - p});
    const float first = region->GainAt(p, channel);
    const float last = step > 1 ? region->GainAt(p + step - 1, channel) : first;
    const float* from = in + static_cast<ptrdiff_t>(i) * inStride;
    const float slope = step > 1 ? (last - first) / static_cast<float>(step - 1) : 0.0f;
    if (first == last && first == 1.0f) {
      ScaleSamples(from, inStride, 1.0f, out + i, add, step);
    } else if (slope == 0.0f) {
      // Every gain of the ramp is first + 0 * k: one gain for the whole step.
      ScaleSamples(from, inStride, first + 0.0f, out + i, add, step);
    } else {
      Ramp(from, inStride, out + i, add, first, slope, step);
    }
    i += step;
  }
}

void CZEPTTrackGain::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  const int32_t position = EngineGlobals().position.load(std::memory_order_relaxed);
  for (int32_t c = 0; c < 2; ++c) {
    CZEPTBuffer* in = inputs[c];
    CZEPTBuffer* out = outputs[c];
    if (!out) continue;
    if (!in || !in->view.data) {
      // Silence in, silence out: an output we would overwrite is marked silent.
      const bool mixing = out->view.data && out->mix;
      if (!mixing && out->view.type != kBufferVirtual) out->view.data = nullptr;
      continue;
    }
    const int32_t frames = engine_writer::FramesHandled(in, out);
    const engine_writer::Target target = engine_writer::BeginWrite(out);
    if (!target.samples) continue;
    ApplyGain(c, engine_writer::Samples(in), std::max<int32_t>(in->view.stride, 1), target.samples, target.add, position, frames);
  }
}
