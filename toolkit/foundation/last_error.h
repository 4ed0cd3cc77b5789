#pragma once
// The last error of the toolkit's resource code and of its memory code, as
// the checks in exceptions.h read them. The code that loads resources or
// allocates handles sets its error (0 after a success); each thread keeps
// its own, so one thread's failure is never reported by another's check.

#include <cstdint>

int32_t GGetLastResError();
void GSetLastResError(int32_t code);

int32_t GGetLastMemError();
void GSetLastMemError(int32_t code);
