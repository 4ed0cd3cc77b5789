#include "app/window/widgets/counter_mode.h"

namespace {

int g_counterMode = 3;

}  // namespace

int SvCounterMode() { return g_counterMode; }

void SvSetCounterMode(int mode) { g_counterMode = mode >= 1 && mode <= 4 ? mode : 3; }

int64_t SvCounterPosition(int mode, int64_t cursor, int64_t trackStart, int64_t trackStop, int64_t discStop) {
  switch (mode) {
    case 1: return cursor - trackStart;
    case 2: return trackStop - cursor;
    case 4: return discStop - cursor;
    default: return cursor;
  }
}
