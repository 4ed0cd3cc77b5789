/* Plug-ins with editors of their own that need no display: one that starts
   and records what its host tells it, one that refuses to start. The
   recording is read by the tests through ui_test_record(). */
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* ---- The plug-in: a level control on a mono signal, with a meter ---- */

typedef struct {
  const float* in;
  float* out;
  const float* level;
  float* meter;
} Plugin;

static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* path, const LV2_Feature* const* f) {
  (void)d; (void)rate; (void)path; (void)f;
  return calloc(1, sizeof(Plugin));
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  Plugin* p = (Plugin*)h;
  switch (port) {
    case 0: p->in = (const float*)data; break;
    case 1: p->out = (float*)data; break;
    case 2: p->level = (const float*)data; break;
    case 3: p->meter = (float*)data; break;
  }
}

static void run(LV2_Handle h, uint32_t frames) {
  Plugin* p = (Plugin*)h;
  for (uint32_t i = 0; i < frames; ++i) p->out[i] = p->in[i] * *p->level;
  *p->meter = *p->level;
}

static void cleanup(LV2_Handle h) { free(h); }

#define PLUGIN(uri) {uri, instantiate, connect, NULL, run, NULL, cleanup, NULL}
static const LV2_Descriptor plugins[] = {
    PLUGIN("urn:senvola:test:ui-works"), PLUGIN("urn:senvola:test:ui-refuses"),
    PLUGIN("urn:senvola:test:ui-needs"), PLUGIN("urn:senvola:test:ui-escapes"),
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index < sizeof plugins / sizeof plugins[0] ? &plugins[index] : NULL;
}

/* ---- The editors ---- */

typedef struct {
  int instances;       /* started and not yet cleaned up */
  int cleanups;
  int portEvents;
  float lastValue[4];  /* per port, the last value sent */
  int idleCalls;
  int closeAtIdle;     /* the idle call that asks to close; 0 never */
  uintptr_t parent;
  LV2UI_Write_Function write;
  LV2UI_Controller controller;
} Record;

static Record record;

LV2_SYMBOL_EXPORT Record* ui_test_record(void) { return &record; }

static LV2UI_Handle uiInstantiate(const LV2UI_Descriptor* d, const char* plugin, const char* bundle,
                                  LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features) {
  (void)d; (void)plugin; (void)bundle;
  const LV2UI_Resize* resize = NULL;
  record.parent = 0;
  for (int i = 0; features && features[i]; ++i) {
    if (!strcmp(features[i]->URI, LV2_UI__parent)) record.parent = (uintptr_t)features[i]->data;
    if (!strcmp(features[i]->URI, LV2_UI__resize)) resize = (const LV2UI_Resize*)features[i]->data;
  }
  record.write = write;
  record.controller = controller;
  ++record.instances;
  *widget = (LV2UI_Widget)(uintptr_t)0x1234;
  if (resize) resize->ui_resize(resize->handle, 222, 111);
  return &record;
}

static void uiCleanup(LV2UI_Handle h) {
  (void)h;
  --record.instances;
  ++record.cleanups;
}

static void uiPortEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  (void)h;
  if (format != 0 || size != sizeof(float) || port >= 4) return;
  ++record.portEvents;
  memcpy(&record.lastValue[port], buffer, sizeof(float));
}

static int uiIdle(LV2UI_Handle h) {
  (void)h;
  ++record.idleCalls;
  return record.closeAtIdle != 0 && record.idleCalls >= record.closeAtIdle;
}

static const LV2UI_Idle_Interface idleInterface = {uiIdle};

static const void* uiExtensionData(const char* uri) {
  return strcmp(uri, LV2_UI__idleInterface) ? NULL : &idleInterface;
}

static LV2UI_Handle uiRefuse(const LV2UI_Descriptor* d, const char* plugin, const char* bundle,
                             LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                             const LV2_Feature* const* features) {
  (void)d; (void)plugin; (void)bundle; (void)write; (void)controller; (void)widget; (void)features;
  return NULL;
}

static const LV2UI_Descriptor editors[] = {
    {"urn:senvola:test:ui-works#ui", uiInstantiate, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-refuses#ui", uiRefuse, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-needs#ui", uiInstantiate, uiCleanup, uiPortEvent, uiExtensionData},
};

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index < sizeof editors / sizeof editors[0] ? &editors[index] : NULL;
}
