// A shared object in the resource folder without the look-up function.
extern "C" __attribute__((visibility("default"))) int SilentBundleValue() { return 7; }
