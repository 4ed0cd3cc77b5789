/* A stereo gain with one control port of every kind a host shows
 * differently: decibels, hertz, seconds, a switch, a choice among named
 * values (one whose values are not evenly spread), whole numbers, a unit of
 * its own, and a level meter it writes. */
#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <lv2/core/lv2.h>

enum { IN_L, IN_R, OUT_L, OUT_R, GAIN_DB, CUTOFF, ATTACK, INVERT, MODE, VOICES, LENGTH, SHAPE, LEVEL_DB, PORTS };

/* What the meter shows whatever the signal, so that a test knows it. */
#define METER_LEVEL_DB -12.0f

typedef struct {
  void* ports[PORTS];
} Controls;

static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* path,
                              const LV2_Feature* const* features) {
  (void)d;
  (void)rate;
  (void)path;
  (void)features;
  return calloc(1, sizeof(Controls));
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  if (port < PORTS) ((Controls*)h)->ports[port] = data;
}

static void run(LV2_Handle h, uint32_t frames) {
  Controls* c = (Controls*)h;
  const float sign = *(const float*)c->ports[INVERT] != 0.0f ? -1.0f : 1.0f;
  const float factor = sign * powf(10.0f, *(const float*)c->ports[GAIN_DB] / 20.0f);
  for (int k = 0; k < 2; ++k) {
    const float* in = (const float*)c->ports[IN_L + k];
    float* out = (float*)c->ports[OUT_L + k];
    for (uint32_t i = 0; i < frames; ++i) out[i] = in[i] * factor;
  }
  *(float*)c->ports[LEVEL_DB] = METER_LEVEL_DB;
}

static void cleanup(LV2_Handle h) { free(h); }

static const LV2_Descriptor descriptor = {"urn:senvola:test:controls", instantiate, connect, NULL, run, NULL, cleanup,
                                          NULL};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return index == 0 ? &descriptor : NULL; }
