#include "toolkit/foundation/last_error.h"

namespace {

thread_local int32_t lastResError = 0;
thread_local int32_t lastMemError = 0;

}  // namespace

int32_t GGetLastResError() { return lastResError; }
void GSetLastResError(int32_t code) { lastResError = code; }

int32_t GGetLastMemError() { return lastMemError; }
void GSetLastMemError(int32_t code) { lastMemError = code; }
