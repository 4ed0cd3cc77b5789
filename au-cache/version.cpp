#include "au-cache/version.h"

#ifndef PLUVEX_BUILDER
#define PLUVEX_BUILDER "unknown"
#endif

extern "C" {
const double PluvexVersionNumber = 91.7;
// "@(#)" marks the line for version-search tools.
const char PluvexVersionString[] =
    "@(#)PROGRAM:Pluvex  PROJECT:Pluvex-91.7  BUILT BY " PLUVEX_BUILDER " ON " __DATE__ " " __TIME__ "\n";
}
