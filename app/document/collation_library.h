#pragma once
// The collator functions of the system's Unicode library, loaded when names
// are first compared: a process that never compares any (a bounce, a render)
// does not map the library and pays nothing for it.

#include <unicode/ucol.h>

struct SvCollationLibrary {
    decltype(&ucol_open) open = nullptr;
    decltype(&ucol_close) close = nullptr;
    decltype(&ucol_setStrength) setStrength = nullptr;
    decltype(&ucol_setAttribute) setAttribute = nullptr;
    decltype(&ucol_strcollUTF8) strcollUTF8 = nullptr;
};

// Loaded once, on the first call, and kept for the life of the process;
// null when the library or one of its functions cannot be had.
const SvCollationLibrary* SvLoadCollationLibrary();
