// The system's font configuration library keeps its caches until the
// process ends, and the message bus library keeps the connection the
// desktop platform opens on an X display: the leak check under
// AddressSanitizer leaves both out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
