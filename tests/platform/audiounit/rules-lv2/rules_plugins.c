/* Mono plug-ins, each with one habit that a validation rule must judge:
 * settling   leaves its output alone for its first blocks, then copies
 * gaps       writes only the first sample of every block
 * rate       a frequency whose range is in multiples of the sample rate
 * default    a default outside its range
 * activate   reads its controls in activate
 * state      a value the state's text rounds, and an own state that counts
 *            its saves
 * heap       adds heap memory it never wrote to its output */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#define URI_BASE "urn:senvola:test:rules:"
#define SETTLING_BLOCKS 4
#define HEAP_FLOATS 16384 /* served from the heap itself, not a cache of small blocks */

enum { IN, OUT, CONTROL };

typedef struct {
  const float* in;
  float* out;
  const float* control;
  const char* kind;
  uint32_t runs;
  float level;
  float* heap;
  int32_t saves;
  LV2_URID savesKey, intType;
} Rules;

static int is(const Rules* r, const char* kind) { return strcmp(r->kind, kind) == 0; }

static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* path,
                              const LV2_Feature* const* features) {
  (void)rate;
  (void)path;
  Rules* r = (Rules*)calloc(1, sizeof(Rules));
  if (!r) return NULL;
  r->kind = d->URI + strlen(URI_BASE);
  if (is(r, "heap")) r->heap = (float*)malloc(HEAP_FLOATS * sizeof(float));
  for (int i = 0; features && features[i]; ++i)
    if (strcmp(features[i]->URI, LV2_URID__map) == 0) {
      const LV2_URID_Map* map = (const LV2_URID_Map*)features[i]->data;
      r->savesKey = map->map(map->handle, URI_BASE "saves");
      r->intType = map->map(map->handle, LV2_ATOM__Int);
    }
  return r;
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  Rules* r = (Rules*)h;
  if (port == IN) r->in = (const float*)data;
  if (port == OUT) r->out = (float*)data;
  if (port == CONTROL) r->control = (const float*)data;
}

static void activate(LV2_Handle h) {
  Rules* r = (Rules*)h;
  r->runs = 0;
  if (is(r, "activate")) r->level = *r->control; /* a host that connects later crashes here */
}

static void run(LV2_Handle h, uint32_t frames) {
  Rules* r = (Rules*)h;
  if (is(r, "settling") && r->runs++ < SETTLING_BLOCKS) return;
  if (is(r, "gaps")) {
    if (frames > 0) r->out[0] = r->in[0];
    return;
  }
  for (uint32_t i = 0; i < frames; ++i)
    r->out[i] = r->heap ? r->in[i] + 4.0f * r->heap[i % HEAP_FLOATS] : r->in[i];
}

static void cleanup(LV2_Handle h) {
  free(((Rules*)h)->heap);
  free(h);
}

static LV2_State_Status save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t flags,
                             const LV2_Feature* const* features) {
  (void)flags;
  (void)features;
  Rules* r = (Rules*)h;
  ++r->saves;
  return store(handle, r->savesKey, &r->saves, sizeof r->saves, r->intType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

static LV2_State_Status restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                                uint32_t flags, const LV2_Feature* const* features) {
  (void)flags;
  (void)features;
  Rules* r = (Rules*)h;
  size_t size = 0;
  uint32_t type = 0, valueFlags = 0;
  const void* value = retrieve(handle, r->savesKey, &size, &type, &valueFlags);
  if (value && size == sizeof r->saves && type == r->intType) memcpy(&r->saves, value, sizeof r->saves);
  return LV2_STATE_SUCCESS;
}

static const void* extensionData(const char* uri) {
  static const LV2_State_Interface state = {save, restore};
  return strcmp(uri, LV2_STATE__interface) == 0 ? &state : NULL;
}

static const void* noExtensionData(const char* uri) {
  (void)uri;
  return NULL;
}

#define RULES(kind, extensions) {URI_BASE kind, instantiate, connect, activate, run, NULL, cleanup, extensions}
static const LV2_Descriptor descriptors[] = {
    RULES("settling", noExtensionData), RULES("gaps", noExtensionData),     RULES("rate", noExtensionData),
    RULES("default", noExtensionData),  RULES("activate", noExtensionData), RULES("state", extensionData),
    RULES("heap", noExtensionData),
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index < sizeof descriptors / sizeof descriptors[0] ? &descriptors[index] : NULL;
}
