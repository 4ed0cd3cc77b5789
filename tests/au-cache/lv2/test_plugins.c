/* Tiny plug-ins that the tests install into a folder of their own: a stereo
 * gain that behaves, the same gain with a note input, and one that answers
 * every block with NaN. */
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <lv2/core/lv2.h>

#define URI_BASE "urn:senvola:test:"

enum { IN_L, IN_R, OUT_L, OUT_R, GAIN_DB, NOTES };

typedef struct {
  const float* in[2];
  float* out[2];
  const float* gainDb;
  int broken;
} Gain;

static LV2_Handle instantiateGain(const LV2_Descriptor* d, double rate, const char* path,
                                  const LV2_Feature* const* features) {
  (void)rate;
  (void)path;
  (void)features;
  Gain* g = (Gain*)calloc(1, sizeof(Gain));
  if (g) g->broken = strcmp(d->URI, URI_BASE "nan") == 0;
  return g;
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  Gain* g = (Gain*)h;
  switch (port) {
    case IN_L: case IN_R: g->in[port - IN_L] = (const float*)data; break;
    case OUT_L: case OUT_R: g->out[port - OUT_L] = (float*)data; break;
    case GAIN_DB: g->gainDb = (const float*)data; break;
    default: break;
  }
}

static void run(LV2_Handle h, uint32_t frames) {
  Gain* g = (Gain*)h;
  const float factor = g->broken ? NAN : powf(10.0f, *g->gainDb / 20.0f);
  for (int c = 0; c < 2; ++c)
    for (uint32_t i = 0; i < frames; ++i) g->out[c][i] = g->in[c][i] * factor;
}

static void cleanup(LV2_Handle h) { free(h); }

static const LV2_Descriptor descriptors[] = {
    {URI_BASE "gain", instantiateGain, connect, NULL, run, NULL, cleanup, NULL},
    {URI_BASE "nan", instantiateGain, connect, NULL, run, NULL, cleanup, NULL},
    {URI_BASE "note-gain", instantiateGain, connect, NULL, run, NULL, cleanup, NULL},
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index < sizeof descriptors / sizeof descriptors[0] ? &descriptors[index] : NULL;
}
