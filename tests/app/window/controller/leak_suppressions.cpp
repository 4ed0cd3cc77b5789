// The system's font configuration library keeps its caches until the
// process ends: the leak check under AddressSanitizer leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
