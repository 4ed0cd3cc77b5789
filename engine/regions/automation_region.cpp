#include "engine/regions/automation_region.h"

CZEPTAutomationRegion::CZEPTAutomationRegion(int32_t start, int32_t length, float value)
    : CZEPTRegion(kPlaybackLane, start, length), initialValue_(value) {
  envelope_.AddPoint(0, value, 0);
  envelope_.AddPoint(length, value, 0);
}
