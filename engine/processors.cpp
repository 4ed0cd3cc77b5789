#include "engine/processors.h"

#include <algorithm>
#include <cstring>

#include "engine/scale.h"
#include "engine/writer.h"

using namespace engine_writer;

CZEPTGain::CZEPTGain(int32_t channels)
    : CZEPTProcessor(channels, channels), channels_(channels),
      targetGain_(new std::atomic<float>[static_cast<size_t>(std::max(channels, 0))]),
      currentGain_(new std::atomic<float>[static_cast<size_t>(std::max(channels, 0))]) {
  for (int32_t c = 0; c < channels_; ++c) {
    targetGain_[c].store(1.0f);
    currentGain_[c].store(1.0f);
  }
}

void CZEPTGain::SetGain(int32_t channel, float gain) {
  if (channel < 0 || channel >= channels_) return;
  targetGain_[channel].store(gain, std::memory_order_relaxed);
  currentGain_[channel].store(gain, std::memory_order_relaxed);
}

float CZEPTGain::Gain(int32_t channel) const {
  return (channel >= 0 && channel < channels_) ? currentGain_[channel].load() : 0.0f;
}

void CZEPTGain::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  for (int32_t c = 0; c < channels_; ++c) {
    CZEPTBuffer* in = inputs[c];
    CZEPTBuffer* out = outputs[c];
    if (!in || !in->view.data || !out) continue;
    const float g = currentGain_[c].load(std::memory_order_relaxed);
    const bool mixing = out->view.data && out->mix;
    if (g <= 0.0f) {
      if (!mixing && out->view.type != kBufferVirtual) out->view.data = nullptr;
      continue;
    }
    const int32_t frames = FramesHandled(in, out);
    const Target target = BeginWrite(out);
    if (!target.samples) continue;
    ScaleSamples(Samples(in), in->view.stride, g, target.samples, target.add, frames);
    if (!target.add && out->view.frames > frames)
      std::memset(target.samples + frames, 0, sizeof(float) * static_cast<size_t>(out->view.frames - frames));
  }
}

CZEPTSwitch::CZEPTSwitch(int32_t outputs)
    : CZEPTProcessor(1, outputs), fedInSlice_(static_cast<size_t>(std::max(outputs, 0)), 0) {}

void CZEPTSwitch::AddSwitchPoint(int32_t position, int32_t output) {
  auto at = std::lower_bound(points_.begin(), points_.end(), position,
                             [](const Point& p, int32_t pos) { return p.position < pos; });
  if (at != points_.end() && at->position == position) {
    at->output = output;
    return;
  }
  points_.insert(at, Point{position, output});
}

void CZEPTSwitch::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  const int32_t outputCount = OutputCount();
  const bool clearsOnlyFed = clearsOnlyFed_.load(std::memory_order_relaxed) &&
                             EngineGlobals().gatedProcessLists.load(std::memory_order_relaxed);
  if (!clearsOnlyFed)
    for (int32_t o = 0; o < outputCount; ++o)
      if (outputs[o] && outputs[o]->view.type != kBufferVirtual) outputs[o]->view.data = nullptr;
  fedFirst_ = outputCount;
  fedLast_ = -1;
  if (++slice_ == 0) {
    std::fill(fedInSlice_.begin(), fedInSlice_.end(), 0u);
    slice_ = 1;
  }

  const SEngineGlobals& g = EngineGlobals();
  int32_t s = g.position.load(std::memory_order_relaxed);
  const int32_t loopLength = g.loopLength.load(std::memory_order_relaxed);
  if (loopLength > 0) s = s % loopLength + g.loopStart.load(std::memory_order_relaxed);

  CZEPTBuffer* in = inputs[0];
  if (!in) return;
  const int32_t n = std::max<int32_t>(0, std::min(SliceLength(), in->view.frames));
  lastSliceEnd_ = s + n;
  if (!in->view.data || points_.empty() || s < points_.front().position) return;

  // The point in force is the last one at or before the slice start.
  size_t p = static_cast<size_t>(
      std::upper_bound(points_.begin(), points_.end(), s,
                       [](int32_t pos, const Point& pt) { return pos < pt.position; }) -
      points_.begin() - 1);
  const float* src = Samples(in);
  const int32_t stride = in->view.stride;
  int32_t frame = 0;
  while (frame < n) {
    int32_t end = n;
    if (p + 1 < points_.size()) end = std::min<int64_t>(n, static_cast<int64_t>(points_[p + 1].position) - s);
    const int32_t o = points_[p].output;
    CZEPTBuffer* out = (o >= 0 && o < outputCount) ? outputs[o] : nullptr;
    if (out && out->view.base && out->view.type != kBufferVirtual) {
      // Fed for the first time this slice: silent before, as if cleared.
      if (clearsOnlyFed && fedInSlice_[static_cast<size_t>(o)] != slice_) out->view.data = nullptr;
      fedInSlice_[static_cast<size_t>(o)] = slice_;
      float* dst = static_cast<float*>(out->view.base);
      const int32_t last = std::min(end, out->view.frames);
      if (!out->view.data) {
        out->view.data = out->view.base;
        fedFirst_ = std::min(fedFirst_, o);
        fedLast_ = std::max(fedLast_, o);
        const int32_t limit = std::min(n, out->view.frames);
        // The frames this piece copies get no zeros first, unless the copy
        // reads the output's own storage.
        const bool separate =
            stride >= 1 && (src + static_cast<ptrdiff_t>(n) * stride <= dst || dst + limit <= src);
        const int32_t keepFrom = separate ? frame : 0;
        const int32_t keepTo = separate ? std::max(last, keepFrom) : 0;
        std::memset(dst, 0, sizeof(float) * static_cast<size_t>(std::min(keepFrom, limit)));
        if (limit > keepTo) std::memset(dst + keepTo, 0, sizeof(float) * static_cast<size_t>(limit - keepTo));
      }
      if (stride == 1 && last > frame)
        std::memmove(dst + frame, src + frame, sizeof(float) * static_cast<size_t>(last - frame));
      else
        for (int32_t i = frame; i < last; ++i) dst[i] = src[i * stride];
    }
    frame = end;
    ++p;
  }
}

void CZEPTMonoMix::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  CZEPTBuffer* a = inputs[0];
  CZEPTBuffer* b = inputs[1];
  CZEPTBuffer* o = outputs[0];
  if (!a || !b || !o || o->view.type == kBufferVirtual) return;
  if (a->view.data == b->view.data) {
    o->view.data = a->view.data;
    o->view.frames = a->view.frames;
    return;
  }
  if (!o->view.base) return;
  float* dst = static_cast<float*>(o->view.base);
  const float* sa = Samples(a);
  const float* sb = Samples(b);
  const CZEPTBuffer* lead = sa ? a : b;
  const int32_t frames = FramesHandled(lead, o);
  o->view.data = o->view.base;
  for (int32_t i = 0; i < frames; ++i) {
    const float va = sa ? sa[i * a->view.stride] : 0.0f;
    const float vb = sb ? sb[i * b->view.stride] : 0.0f;
    dst[i] = 0.7f * va + 0.7f * vb;
  }
}

CZEPTSilence::CZEPTSilence(int32_t outputs) : CZEPTProcessor(0, outputs) { SetCFName("Silence"); }

void CZEPTSilence::Process(CZEPTBuffer**, CZEPTBuffer** outputs) {
  for (int32_t o = 0; o < OutputCount(); ++o)
    if (outputs[o]) outputs[o]->view.data = nullptr;
}
