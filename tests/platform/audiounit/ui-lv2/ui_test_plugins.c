/* Plug-ins with editors of their own that need no display: one that starts
   and records what its host tells it, one that refuses to start, one that
   talks with its editor over atom ports. The recording is read by the tests
   through ui_test_record(). Two GTK editors, for the helper process that
   shows them: one that crashes, one that talks in atoms. */
#define _GNU_SOURCE /* RTLD_DEFAULT */
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "tests/platform/audiounit/atom_fixture_message.h"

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

/* ---- A plug-in that echoes each atom its editor sends and, each run,
   notifies the editor of the number of runs so far as an atom:Int ---- */

typedef struct {
  const float* in;
  float* out;
  const LV2_Atom_Sequence* control;
  LV2_Atom_Sequence* notify;
  LV2_URID sequenceType, intType;
  int32_t runs;
} AtomPlugin;

static LV2_Handle atomInstantiate(const LV2_Descriptor* d, double rate, const char* path, const LV2_Feature* const* f) {
  (void)d; (void)rate; (void)path;
  const LV2_URID_Map* map = NULL;
  for (int i = 0; f && f[i]; ++i)
    if (!strcmp(f[i]->URI, LV2_URID__map)) map = (const LV2_URID_Map*)f[i]->data;
  if (!map) return NULL;
  AtomPlugin* p = (AtomPlugin*)calloc(1, sizeof(AtomPlugin));
  p->sequenceType = map->map(map->handle, LV2_ATOM__Sequence);
  p->intType = map->map(map->handle, LV2_ATOM__Int);
  return p;
}

static void atomConnect(LV2_Handle h, uint32_t port, void* data) {
  AtomPlugin* p = (AtomPlugin*)h;
  switch (port) {
    case 0: p->in = (const float*)data; break;
    case 1: p->out = (float*)data; break;
    case 2: p->control = (const LV2_Atom_Sequence*)data; break;
    case 3: p->notify = (LV2_Atom_Sequence*)data; break;
  }
}

static void atomRun(LV2_Handle h, uint32_t frames) {
  AtomPlugin* p = (AtomPlugin*)h;
  for (uint32_t i = 0; i < frames; ++i) p->out[i] = p->in[i];
  /* The host gives the room it has as the output's size. */
  const uint32_t capacity = p->notify->atom.size;
  p->notify->atom.type = p->sequenceType;
  lv2_atom_sequence_clear(p->notify);
  LV2_ATOM_SEQUENCE_FOREACH(p->control, event) lv2_atom_sequence_append_event(p->notify, capacity, event);
  struct {
    LV2_Atom_Event event;
    int32_t value;
  } runs = {{{0}, {sizeof(int32_t), p->intType}}, ++p->runs};
  lv2_atom_sequence_append_event(p->notify, capacity, &runs.event);
}

#define PLUGIN(uri) {uri, instantiate, connect, NULL, run, NULL, cleanup, NULL}
static const LV2_Descriptor plugins[] = {
    PLUGIN("urn:senvola:test:ui-works"), PLUGIN("urn:senvola:test:ui-refuses"),
    PLUGIN("urn:senvola:test:ui-needs"), PLUGIN("urn:senvola:test:ui-escapes"), PLUGIN("urn:senvola:test:ui-gtk"),
    {"urn:senvola:test:ui-atoms", atomInstantiate, atomConnect, NULL, atomRun, NULL, cleanup, NULL},
    {"urn:senvola:test:ui-gtk-atoms", atomInstantiate, atomConnect, NULL, atomRun, NULL, cleanup, NULL},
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
  /* Atoms, by the numbers the editor mapped their URIs to. */
  uint32_t eventTransfer, intType, chunkType;
  int notifications;      /* atom:Int atoms: the plug-in's count of runs */
  int32_t lastNotification;
  int echoes;             /* any other atom: an echo of what the editor sent */
  uint32_t echoPort;
  uint32_t lastEchoSize;  /* of the whole atom, which lastEcho holds the start of */
  uint8_t lastEcho[64];
  int64_t nextChunk;      /* chunks carry a number first: the one due next */
  int chunksOutOfOrder;
  int otherEvents;        /* atoms of another format or on an unknown port */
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
    if (!strcmp(features[i]->URI, LV2_URID__map)) {
      const LV2_URID_Map* map = (const LV2_URID_Map*)features[i]->data;
      record.eventTransfer = map->map(map->handle, LV2_ATOM__eventTransfer);
      record.intType = map->map(map->handle, LV2_ATOM__Int);
      record.chunkType = map->map(map->handle, LV2_ATOM__Chunk);
    }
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

static void recordAtom(uint32_t port, uint32_t size, const LV2_Atom* atom) {
  if (port != 3 || size < sizeof(LV2_Atom) || size != sizeof(LV2_Atom) + atom->size) {
    ++record.otherEvents;
    return;
  }
  if (atom->type == record.intType && atom->size == sizeof(int32_t)) {
    ++record.notifications;
    memcpy(&record.lastNotification, atom + 1, sizeof(int32_t));
    return;
  }
  ++record.echoes;
  record.echoPort = port;
  record.lastEchoSize = size;
  memcpy(record.lastEcho, atom, size < sizeof record.lastEcho ? size : sizeof record.lastEcho);
  if (atom->type == record.chunkType && atom->size >= sizeof(int64_t)) {
    int64_t number = 0;
    memcpy(&number, atom + 1, sizeof number);
    if (number != record.nextChunk) ++record.chunksOutOfOrder;
    record.nextChunk = number + 1;
  }
}

static void uiPortEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  (void)h;
  if (format != 0 && format == record.eventTransfer) {
    recordAtom(port, size, (const LV2_Atom*)buffer);
    return;
  }
  if (format != 0) ++record.otherEvents;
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

/* The GTK editor crashes as it starts: only the process that shows it may
 * go down. */
static LV2UI_Handle uiCrash(const LV2UI_Descriptor* d, const char* plugin, const char* bundle,
                            LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features) {
  (void)d; (void)plugin; (void)bundle; (void)write; (void)controller; (void)widget; (void)features;
  abort();
}

/* The GTK editor of the atom echo sends the fixture's message as it starts
   and answers each echo of an object with an atom:String, "same" when it is
   the fixture's message in its own numbers, else "other"; the plug-in echoes
   the answer back. Its widget is a label made by the GTK of the process that
   shows it, so this library needs no GTK of its own. */
typedef struct {
  LV2UI_Write_Function write;
  LV2UI_Controller controller;
  LV2_URID eventTransfer, objectType, stringType;
  uint64_t message[256];
  uint32_t messageSize;
} GtkAtomEditor;

static void gtkAtomSay(GtkAtomEditor* editor, const char* text) {
  struct {
    LV2_Atom atom;
    char text[8];
  } answer = {{(uint32_t)strlen(text) + 1, editor->stringType}, {0}};
  memcpy(answer.text, text, answer.atom.size);
  editor->write(editor->controller, 2, (uint32_t)sizeof(LV2_Atom) + answer.atom.size, editor->eventTransfer, &answer);
}

static LV2UI_Handle gtkAtomInstantiate(const LV2UI_Descriptor* d, const char* plugin, const char* bundle,
                                       LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                       const LV2_Feature* const* features) {
  (void)d; (void)plugin; (void)bundle;
  LV2_URID_Map* map = NULL;
  for (int i = 0; features && features[i]; ++i)
    if (!strcmp(features[i]->URI, LV2_URID__map)) map = (LV2_URID_Map*)features[i]->data;
  void* (*labelNew)(const char*) = (void* (*)(const char*))dlsym(RTLD_DEFAULT, "gtk_label_new");
  if (!map || !labelNew) return NULL;
  GtkAtomEditor* editor = (GtkAtomEditor*)calloc(1, sizeof(GtkAtomEditor));
  editor->write = write;
  editor->controller = controller;
  editor->eventTransfer = map->map(map->handle, LV2_ATOM__eventTransfer);
  editor->objectType = map->map(map->handle, LV2_ATOM__Object);
  editor->stringType = map->map(map->handle, LV2_ATOM__String);
  editor->messageSize = atom_fixture_forge_message(map, editor->message, sizeof editor->message);
  *widget = labelNew("Atom Echo");
  write(controller, 2, editor->messageSize, editor->eventTransfer, editor->message);
  return editor;
}

static void gtkAtomPortEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  GtkAtomEditor* editor = (GtkAtomEditor*)h;
  if (port != 3 || format != editor->eventTransfer || size < sizeof(LV2_Atom)) return;
  if (((const LV2_Atom*)buffer)->type != editor->objectType) return;  /* its count of runs, its echoed answers */
  gtkAtomSay(editor, size == editor->messageSize && !memcmp(buffer, editor->message, size) ? "same" : "other");
}

static void gtkAtomCleanup(LV2UI_Handle h) { free(h); }

static const LV2UI_Descriptor editors[] = {
    {"urn:senvola:test:ui-works#ui", uiInstantiate, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-refuses#ui", uiRefuse, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-needs#ui", uiInstantiate, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-atoms#ui", uiInstantiate, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-gtk#ui", uiCrash, uiCleanup, uiPortEvent, uiExtensionData},
    {"urn:senvola:test:ui-gtk-atoms#ui", gtkAtomInstantiate, gtkAtomCleanup, gtkAtomPortEvent, NULL},
};

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index < sizeof editors / sizeof editors[0] ? &editors[index] : NULL;
}
