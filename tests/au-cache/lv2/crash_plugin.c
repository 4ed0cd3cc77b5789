/* A plug-in that takes its host down as soon as it is started, for the tests
 * of crash recovery. Installed in a folder of its own so that only those
 * tests see it. */
#include <stdlib.h>

#include <lv2/core/lv2.h>

static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* path,
                              const LV2_Feature* const* features) {
  (void)d;
  (void)rate;
  (void)path;
  (void)features;
  abort();
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  (void)h;
  (void)port;
  (void)data;
}

static void run(LV2_Handle h, uint32_t frames) {
  (void)h;
  (void)frames;
}

static void cleanup(LV2_Handle h) { (void)h; }

static const LV2_Descriptor descriptor = {"urn:senvola:test:crash", instantiate, connect, NULL, run, NULL, cleanup, NULL};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return index == 0 ? &descriptor : NULL; }
