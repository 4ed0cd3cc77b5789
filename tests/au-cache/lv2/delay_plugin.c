/* A stereo delay of a fixed 100 frames: a plug-in that remembers what it
 * heard, for tests of hosts that must make it forget. Activation empties
 * its line, as LV2 asks of a plug-in's history. */
#include <stdlib.h>
#include <string.h>

#include <lv2/core/lv2.h>

enum { IN_L, IN_R, OUT_L, OUT_R };
enum { DELAY = 100 };

typedef struct {
  const float* in[2];
  float* out[2];
  float line[2][DELAY];
  unsigned at;
} Delay;

static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* path,
                              const LV2_Feature* const* features) {
  (void)d;
  (void)rate;
  (void)path;
  (void)features;
  return calloc(1, sizeof(Delay));
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  Delay* d = (Delay*)h;
  if (port == IN_L || port == IN_R) d->in[port - IN_L] = (const float*)data;
  if (port == OUT_L || port == OUT_R) d->out[port - OUT_L] = (float*)data;
}

static void activate(LV2_Handle h) {
  Delay* d = (Delay*)h;
  memset(d->line, 0, sizeof d->line);
  d->at = 0;
}

static void run(LV2_Handle h, uint32_t frames) {
  Delay* d = (Delay*)h;
  for (uint32_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const float x = d->in[c][i];
      d->out[c][i] = d->line[c][d->at];
      d->line[c][d->at] = x;
    }
    d->at = (d->at + 1) % DELAY;
  }
}

static void cleanup(LV2_Handle h) { free(h); }

static const LV2_Descriptor descriptor = {"urn:senvola:test:delay", instantiate, connect, activate, run, NULL, cleanup,
                                          NULL};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return index == 0 ? &descriptor : NULL; }
