#include "engine/regions/envelope.h"

#include <cmath>

CZEPTEnvelope::~CZEPTEnvelope() {
  while (head_) {
    CZEPTEnvelopePoint* next = head_->next;
    delete head_;
    head_ = next;
  }
}

int32_t CZEPTEnvelope::AddPoint(int32_t position, float value, float curve) {
  auto* point = new CZEPTEnvelopePoint(position, value, curve);
  CZEPTEnvelopePoint* before = nullptr;  // the last point with a smaller position
  CZEPTEnvelopePoint* at = head_;
  while (at && at->position < position) {
    before = at;
    at = at->next;
  }
  bool replaced = false;
  if (at && at->position == position) {
    point->next = at->next;
    if (at->next) at->next->previous = point;
    if (segmentStart_ == at || segmentEnd_ == at) segmentStart_ = segmentEnd_ = nullptr;
    delete at;
    replaced = true;
  } else {
    point->next = at;
    if (at) at->previous = point;
    ++count_;
  }
  point->previous = before;
  if (before)
    before->next = point;
  else
    head_ = point;
  Seek(currentPosition_);
  return replaced ? count_ : count_ - 1;
}

int32_t CZEPTEnvelope::RemovePoint(int32_t index) {
  CZEPTEnvelopePoint* point = Point(index);
  if (!point) return count_;
  if (point->previous)
    point->previous->next = point->next;
  else
    head_ = point->next;
  if (point->next) point->next->previous = point->previous;
  if (segmentStart_ == point || segmentEnd_ == point) {
    segmentStart_ = segmentEnd_ = nullptr;
    valid_ = false;
  }
  delete point;
  --count_;
  Seek(currentPosition_);
  return count_;
}

CZEPTEnvelopePoint* CZEPTEnvelope::Point(int32_t index) const {
  if (index < 0) return nullptr;
  CZEPTEnvelopePoint* point = head_;
  for (int32_t i = 0; point && i < index; ++i) point = point->next;
  return point;
}

void CZEPTEnvelope::Seek(int32_t position) {
  currentPosition_ = position;
  if (count_ < 2) return;
  CZEPTEnvelopePoint* start = head_;
  while (start->next && !(start->position <= position && position < start->next->position)) start = start->next;
  if (!start->next) return;
  CZEPTEnvelopePoint* end = start->next;
  segmentStart_ = start;
  segmentEnd_ = end;
  segmentStartPosition_ = start->position;
  segmentEndPosition_ = end->position;
  valid_ = true;
  const float length = static_cast<float>(end->position - start->position);
  const float offset = static_cast<float>(position - start->position);
  const float delta = end->value - start->value;
  if (delta == 0.0f) {
    currentValue_ = start->value;
    curved_ = false;
    return;
  }
  curved_ = true;
  risingSpan_ = std::fabs(delta);
  const bool rising = delta > 0;
  baseValue_ = rising ? start->value : end->value;
  numerator_ = rising ? 0.0f : length;
  numeratorStep_ = rising ? 1.0f : -1.0f;
  denominator_ = length;
  denominatorStep_ = 0.0f;
  const float c = end->curve;
  if (c != 0.0f) {
    const float g = c > 0 ? 10.0f : 10.0f - c;
    if (rising) {
      numeratorStep_ = g;
      denominator_ = length * (c > 0 ? c + 10.0f : 10.0f);
      denominatorStep_ = c;
    } else {
      denominatorStep_ = -c;
      denominator_ = numerator_ = g * length;
      numeratorStep_ = -g;
    }
  }
  denominator_ -= offset * denominatorStep_;
  numerator_ += offset * numeratorStep_;
  currentValue_ = numerator_ / denominator_ * risingSpan_ + baseValue_;
}

float CZEPTEnvelope::ValueAt(int32_t position) {
  if (valid_ && position == currentPosition_) return currentValue_;
  if (valid_ && curved_ && position == currentPosition_ + 1 && position < segmentEndPosition_) {
    numerator_ += numeratorStep_;
    denominator_ -= denominatorStep_;
    currentPosition_ = position;
    currentValue_ = numerator_ / denominator_ * risingSpan_ + baseValue_;
    return currentValue_;
  }
  if (valid_ && !curved_ && position >= segmentStartPosition_ && position < segmentEndPosition_) {
    currentPosition_ = position;
    return currentValue_;
  }
  Seek(position);
  return currentValue_;
}
