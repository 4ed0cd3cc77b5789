#include "engine/regions/region_track.h"

#include <algorithm>

#include "engine/locks.h"
#include "engine/regions/region.h"
#include "engine/regions/track_gain.h"

namespace {

void Silence(SSampleView* view, int32_t frames) {
  view->data = nullptr;
  view->frames = frames;
}

bool Overlaps(const CZEPTRegion* region, int32_t position, int32_t frames) {
  return region->Start() < position + frames && position < region->End();
}

}  // namespace

CZEPTRegionTrack::CZEPTRegionTrack() = default;

// On the main thread, before the track's first region: most of the device
// node's tracks never hold one, and a track without regions makes no hints.
void CZEPTRegionTrack::ReserveHints() {
  for (auto& lane : hints_)
    for (auto& stack : lane)
      if (stack.capacity() < kHintCapacity) stack.reserve(kHintCapacity);
}

CZEPTRegionTrack::~CZEPTRegionTrack() {
  for (int32_t lane = 0; lane < 2; ++lane) {
    EndRead(lane);
    UnhintStack(0, lane);
    UnhintStack(1, lane);
  }
  if (gain_) gain_->Release();
}

void CZEPTRegionTrack::RefreshGainLookups() {
  if (gain_) {
    gain_->LookUp(0, 0);
    gain_->LookUp(1, 0);
  }
}

bool CZEPTRegionTrack::InsertRegion(CZEPTRegion* region) {
  if (!RenderGateEnter()) return false;
  ReserveHints();
  CZEPTRegionList::Insert(region);
  RefreshGainLookups();
  RenderGateLeave();
  return true;
}

bool CZEPTRegionTrack::RemoveRegion(CZEPTRegion* region) {
  if (!RenderGateEnter()) return false;
  CZEPTRegionList::Remove(region);
  RefreshGainLookups();
  RenderGateLeave();
  return true;
}

bool CZEPTRegionTrack::TruncateRegionsAfter(CZEPTRegion* region) {
  if (!RenderGateEnter()) return false;
  CZEPTRegionList::TruncateAfter(region);
  RefreshGainLookups();
  RenderGateLeave();
  return true;
}

CZEPTTrackGain* CZEPTRegionTrack::GainProcessor() {
  if (!gain_) gain_ = new CZEPTTrackGain(this);
  return gain_;
}

int CZEPTRegionTrack::Hint(int32_t position, int32_t frames, int32_t lane) {
  const int32_t previous = activeStack_[LaneIndex(lane)];
  const int32_t fresh = 1 - previous;
  std::vector<CHint>& stack = Stack(fresh, lane);
  int result = 0;
  for (CZEPTRegion* region = Head(lane); region; region = region->Next()) {
    if (!Overlaps(region, position, frames)) continue;
    const int32_t start = std::max(position, region->Start());
    const int32_t length = std::min(position + frames, region->End()) - start;
    result = region->Hint(start, length);
    if (result == 0 && stack.size() < stack.capacity()) {
      region->AddRef();
      region->AddRef();
      stack.push_back({region, start, length});
    } else if (result == 0) {
      region->Unhint(start, length);  // no room to remember it, so give it back
    }
  }
  UnhintStack(previous, lane);
  activeStack_[LaneIndex(lane)] = fresh;
  return result;
}

int CZEPTRegionTrack::UnhintStack(int32_t stack, int32_t lane) {
  std::vector<CHint>& hints = Stack(stack, lane);
  int first = 0;
  while (!hints.empty()) {
    const CHint hint = hints.back();
    hints.pop_back();
    const int result = hint.region->Unhint(hint.start, hint.length);
    if (first == 0) first = result;
    hint.region->Release();
    hint.region->Release();
  }
  return first;
}

bool CZEPTRegionTrack::DropHints(int32_t lane) {
  UnhintStack(activeStack_[LaneIndex(lane)], lane);
  return !Stack(0, lane).empty() || !Stack(1, lane).empty();
}

void CZEPTRegionTrack::WithdrawHints(CZEPTRegion* region, int32_t start, int32_t length) {
  for (int32_t lane : {1, 0}) {
    const int32_t active = activeStack_[LaneIndex(lane)];
    std::vector<CHint>& from = Stack(active, lane);
    std::vector<CHint>& to = Stack(1 - active, lane);
    for (const CHint& hint : from) {
      const bool touches = hint.region == region && hint.start < start + length && start < hint.start + hint.length;
      if (touches) {
        hint.region->Unhint(hint.start, hint.length);
        hint.region->Release();
        hint.region->Release();
      } else if (to.size() < to.capacity()) {
        to.push_back(hint);
      } else {
        hint.region->Unhint(hint.start, hint.length);
        hint.region->Release();
        hint.region->Release();
      }
    }
    from.clear();
    activeStack_[LaneIndex(lane)] = 1 - active;
  }
  region->WithdrawnHints();
}

int CZEPTRegionTrack::Read(SSampleView* left, SSampleView* right, int32_t position, int32_t frames, int32_t lane,
                           bool synchronous) {
  OpenRead& open = open_[LaneIndex(lane)];
  if (open.region) {
    // The caller never ended its last read: end the region's side of it, but
    // keep it open until the track's end read.
    open.region->EndRead(&open.left, &open.right, open.synchronous);
    left->data = nullptr;
    right->data = nullptr;
    return 1;
  }
  CZEPTRegion* region = Head(lane);
  if (!region) return 0;
  while (region && region->End() <= position) region = region->Next();
  if (!region || !Overlaps(region, position, frames)) {
    Silence(left, frames);
    Silence(right, frames);
    return 0;
  }
  if (region->Start() > position) {
    Silence(left, region->Start() - position);
    Silence(right, region->Start() - position);
    return 0;
  }
  const int result = region->Read(left, right, position, synchronous);
  region->AddRef();
  open.region = region;
  open.left = *left;
  open.right = *right;
  open.synchronous = synchronous;
  if (result == 0) {
    const int32_t upToEnd = region->End() - position;
    for (SSampleView* view : {left, right})
      view->frames = view->data ? std::min(view->frames, upToEnd) : upToEnd;
  }
  return result;
}

int CZEPTRegionTrack::EndRead(int32_t lane) {
  OpenRead& open = open_[LaneIndex(lane)];
  if (!open.region) return 0;
  const int result = open.region->EndRead(&open.left, &open.right, open.synchronous);
  open.region->Release();
  open.region = nullptr;
  return result;
}

void CZEPTRegionTrack::ReleaseAndResetRegions() {
  for (CZEPTRegion* region = Head(CZEPTRegion::kPlaybackLane); region; region = region->Next()) {
    region->ReleaseCache();
    region->ResetResampler();
  }
}

int32_t CZEPTRegionTrack::HintCount(int32_t lane) const {
  return static_cast<int32_t>(hints_[LaneIndex(lane)][0].size() + hints_[LaneIndex(lane)][1].size());
}
