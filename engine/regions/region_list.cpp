#include "engine/regions/region_list.h"

#include "engine/locks.h"
#include "engine/regions/region.h"

namespace {
struct EngineLockScope {
  EngineLockScope() { EngineLock(); }
  ~EngineLockScope() { EngineUnlock(); }
};

bool Covers(const CZEPTRegion* region, int32_t position) {
  return region && region->Start() <= position && position < region->End();
}
}  // namespace

CZEPTRegionList::~CZEPTRegionList() {
  for (LaneState& lane : lanes_) {
    while (CZEPTRegion* region = lane.head) {
      lane.head = region->Next();
      region->SetNext(nullptr);
      region->SetPrevious(nullptr);
      region->Release();
    }
  }
}

bool CZEPTRegionList::InLane(const CZEPTRegion* region) const {
  if (!region) return false;
  for (const CZEPTRegion* r = lanes_[LaneIndex(region->Lane())].head; r; r = r->Next())
    if (r == region) return true;
  return false;
}

void CZEPTRegionList::Insert(CZEPTRegion* region) {
  if (!region) return;
  EngineLockScope lock;
  region->AddRef();
  LaneState& lane = lanes_[LaneIndex(region->Lane())];
  CZEPTRegion* after = lane.head;
  while (after && after->Start() <= region->Start()) after = after->Next();
  CZEPTRegion* before = after ? after->Previous() : lane.tail;
  region->SetPrevious(before);
  region->SetNext(after);
  if (before)
    before->SetNext(region);
  else
    lane.head = region;
  if (after)
    after->SetPrevious(region);
  else
    lane.tail = region;
}

void CZEPTRegionList::Unlink(CZEPTRegion* region) {
  LaneState& lane = lanes_[LaneIndex(region->Lane())];
  if (region->Previous())
    region->Previous()->SetNext(region->Next());
  else
    lane.head = region->Next();
  if (region->Next())
    region->Next()->SetPrevious(region->Previous());
  else
    lane.tail = region->Previous();
  if (lane.findCursor == region) lane.findCursor = nullptr;
  if (lane.testCursor == region) lane.testCursor = nullptr;
  region->SetNext(nullptr);
  region->SetPrevious(nullptr);
}

void CZEPTRegionList::Remove(CZEPTRegion* region) {
  EngineLockScope lock;
  if (!InLane(region)) return;
  Unlink(region);
  region->Release();
}

void CZEPTRegionList::TruncateAfter(CZEPTRegion* region) {
  EngineLockScope lock;
  if (!InLane(region)) return;
  while (CZEPTRegion* next = region->Next()) {
    Unlink(next);
    next->Release();
  }
}

CZEPTRegion* CZEPTRegionList::Head(int32_t lane) const { return lanes_[LaneIndex(lane)].head; }

CZEPTRegion* CZEPTRegionList::Search(int32_t lane, int32_t position, CZEPTRegion*& cursor) {
  if (Covers(cursor, position)) return cursor;
  cursor = nullptr;
  for (CZEPTRegion* r = lanes_[LaneIndex(lane)].head; r; r = r->Next()) {
    if (Covers(r, position)) {
      cursor = r;
      break;
    }
  }
  return cursor;
}

CZEPTRegion* CZEPTRegionList::Find(int32_t lane, int32_t position) {
  EngineLockScope lock;
  return Search(lane, position, lanes_[LaneIndex(lane)].findCursor);
}

bool CZEPTRegionList::Contains(int32_t lane, int32_t position) {
  EngineLockScope lock;
  return Search(lane, position, lanes_[LaneIndex(lane)].testCursor) != nullptr;
}

void CZEPTRegionList::RemoveHead(int32_t lane) {
  if (CZEPTRegion* head = Head(lane)) Remove(head);
}

int32_t CZEPTRegionList::FirstStart(int32_t lane) const {
  const CZEPTRegion* head = lanes_[LaneIndex(lane)].head;
  return head ? head->Start() : 0;
}

int32_t CZEPTRegionList::End(int32_t lane) const {
  const CZEPTRegion* tail = lanes_[LaneIndex(lane)].tail;
  return tail ? tail->End() : 0;
}

bool CZEPTRegionList::NonEmpty(int32_t lane) const { return lanes_[LaneIndex(lane)].head != nullptr; }
