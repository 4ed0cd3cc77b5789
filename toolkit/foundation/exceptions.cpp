#include "toolkit/foundation/exceptions.h"

#include "toolkit/foundation/last_error.h"

namespace {

bool IsResourceError(int32_t code) {
    switch (code) {
    case -199: case -198: case -196: case -194: case -193: case -192:
        return true;
    default:
        return false;
    }
}

// The file-system errors from "directory full" to "volume gone", without the
// codes that name a bad volume, a bad name or a bad parameter.
bool IsFileError(int32_t code) {
    if (code == -124 || code == -121 || code == -120 || code == -61) return true;
    if (code >= -57 && code <= -51) return true;
    if (code >= -49 && code <= -38) return true;
    return code == -36 || code == -34 || code == -33;
}

constexpr int32_t kOutOfMemory = -108;
constexpr int32_t kResourceNotFound = -192;

}  // namespace

void GThrowIf(bool condition) {
    if (condition) throw GSystemException(0, "conditional error");
}

void GThrowOSError(int32_t code) {
    if (code == kOutOfMemory) throw GSysMemoryException();
    if (IsResourceError(code)) throw GSystemException(code, "Resource error");
    if (IsFileError(code)) throw GSystemException(code, "File error");
    throw GSystemException(code, "Error");
}

int32_t GThrowIfOSError(int32_t code) {
    if (code != 0) GThrowOSError(code);
    return 0;
}

int32_t GCheckResource(const void* handle) {
    if (handle == nullptr) throw GSystemException(kResourceNotFound, "Resource was NULL");
    return GThrowIfResError();
}

int32_t GCheckMemory(const void* pointer) {
    if (pointer == nullptr) throw GSysMemoryException();
    return GThrowIfMemError();
}

int32_t GThrowIfResError() { return GThrowIfOSError(GGetLastResError()); }

int32_t GThrowIfMemError() { return GThrowIfOSError(GGetLastMemError()); }
