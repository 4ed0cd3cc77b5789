#pragma once
// Two lanes of regions ordered by start: lane 1 plays, lane 0 records. The
// list holds one reference per region.

#include <cstdint>

class CZEPTRegion;

class CZEPTRegionList {
 public:
  CZEPTRegionList() = default;
  CZEPTRegionList(const CZEPTRegionList&) = delete;
  CZEPTRegionList& operator=(const CZEPTRegionList&) = delete;
  virtual ~CZEPTRegionList();

  // Goes before the first region of its lane that starts later, so regions
  // with equal starts keep their order of insertion.
  virtual void Insert(CZEPTRegion* region);
  // Nothing when the region is not in its lane.
  virtual void Remove(CZEPTRegion* region);
  // Drops every region after the given one in its lane.
  virtual void TruncateAfter(CZEPTRegion* region);
  virtual CZEPTRegion* Head(int32_t lane) const;
  // The region with start <= position < end, or null.
  virtual CZEPTRegion* Find(int32_t lane, int32_t position);
  virtual void RemoveHead(int32_t lane);
  // The head's start and the tail's end; 0 for an empty lane.
  virtual int32_t FirstStart(int32_t lane) const;
  virtual int32_t End(int32_t lane) const;
  virtual bool NonEmpty(int32_t lane) const;
  virtual bool Contains(int32_t lane, int32_t position);

 private:
  struct LaneState {
    CZEPTRegion* head = nullptr;
    CZEPTRegion* tail = nullptr;
    CZEPTRegion* findCursor = nullptr;
    CZEPTRegion* testCursor = nullptr;
  };
  static int32_t LaneIndex(int32_t lane) { return lane == 0 ? 0 : 1; }
  bool InLane(const CZEPTRegion* region) const;
  CZEPTRegion* Search(int32_t lane, int32_t position, CZEPTRegion*& cursor);
  void Unlink(CZEPTRegion* region);

  LaneState lanes_[2];
};
