#pragma once
// An automation envelope: points ordered by position with curved segments
// between them, evaluated incrementally as the play position moves on.

#include <cstdint>

class CZEPTEnvelopePoint {
 public:
  CZEPTEnvelopePoint(int32_t position, float value, float curve)
      : position(position), value(value), curve(curve) {}
  virtual ~CZEPTEnvelopePoint() = default;

  CZEPTEnvelopePoint* next = nullptr;
  CZEPTEnvelopePoint* previous = nullptr;
  int32_t position;
  float value;
  float curve;  // 0 straight; positive bends one way, negative the other
};

class CZEPTEnvelope {
 public:
  CZEPTEnvelope() = default;
  CZEPTEnvelope(const CZEPTEnvelope&) = delete;
  CZEPTEnvelope& operator=(const CZEPTEnvelope&) = delete;
  virtual ~CZEPTEnvelope();

  // A point at an existing position replaces that point and answers the
  // unchanged count; otherwise answers the new point's index.
  int32_t AddPoint(int32_t position, float value, float curve);
  // Answers the new count, or the unchanged count when there is no such point.
  int32_t RemovePoint(int32_t index);
  CZEPTEnvelopePoint* Point(int32_t index) const;
  int32_t Count() const { return count_; }

  // Finds the segment holding the position and computes the value there.
  void Seek(int32_t position);
  // The value at a position relative to the envelope's start: the same
  // position answers again, the next one inside the segment steps on, any
  // other position seeks.
  float ValueAt(int32_t position);
  float CurrentValue() const { return currentValue_; }

 private:
  CZEPTEnvelopePoint* head_ = nullptr;
  int32_t count_ = 0;
  int32_t currentPosition_ = 0;
  CZEPTEnvelopePoint* segmentStart_ = nullptr;
  CZEPTEnvelopePoint* segmentEnd_ = nullptr;
  int32_t segmentStartPosition_ = 0;
  int32_t segmentEndPosition_ = 0;
  float currentValue_ = 0.0f;
  float numerator_ = 0.0f;
  float denominator_ = 1.0f;
  float numeratorStep_ = 0.0f;
  float denominatorStep_ = 0.0f;
  float risingSpan_ = 0.0f;
  float baseValue_ = 0.0f;
  bool curved_ = false;
  bool valid_ = false;
};
