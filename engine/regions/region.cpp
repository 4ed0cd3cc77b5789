#include "engine/regions/region.h"

CZEPTRegion::CZEPTRegion(int32_t lane, int32_t start, int32_t length)
    : start_(start), lane_(lane == kRecordLane ? kRecordLane : kPlaybackLane) {
  SetLength(length);
}

void CZEPTRegion::SetLength(int32_t length) {
  length_ = length;
  byteLength_ = static_cast<int32_t>(static_cast<float>(length) * frameSize_);
}

void CZEPTRegion::SetFrameSize(float frameSize) {
  frameSize_ = frameSize;
  SetLength(length_);
}

int CZEPTRegion::Hint(int32_t, int32_t) { return 1; }
int CZEPTRegion::Unhint(int32_t, int32_t) { return 0; }
int CZEPTRegion::Read(SSampleView*, SSampleView*, int32_t, bool) { return 0; }
int CZEPTRegion::EndRead(SSampleView*, SSampleView*, bool) { return 0; }
float CZEPTRegion::GainAt(int32_t, int32_t) { return 1.0f; }
bool CZEPTRegion::HasConstantGain(int32_t) const { return true; }
int32_t CZEPTRegion::LatencyShift(int32_t) const { return 0; }
