// Shows one plug-in's own editor in a GTK window of its own, for the program
// that started it: `senvola-editor-host PLUGIN_URI`. Standard input and
// output are the program's channel: the control values and atoms the program
// sends go to the editor, what the editor writes goes to the program, as
// editor messages; atoms carry the URIs of their URIDs, which each side
// numbers in its own map. The editor may be of any toolkit the editor library can put in a
// GTK window. Ends when the window is closed or the program closes the
// channel; whatever the editor does, only this process suffers it.

#include <gtk/gtk.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <suil/suil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/audiounit/editor_messages.h"

namespace au = platform::audiounit;

namespace {

constexpr const char* kHostType = LV2_UI__GtkUI;
constexpr guint kIdleMilliseconds = 30;

struct Host {
  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;
  SuilInstance* editor = nullptr;
  GtkWidget* window = nullptr;
  au::EditorMessageReader reader;
  std::map<std::string, LV2_URID> uris;
  std::vector<std::string> names{""};
  LV2_URID eventTransfer = 0, atomTransfer = 0;
  bool quitting = false;
};

Host host;

void put(const std::vector<std::uint8_t>& frame) {
  std::size_t at = 0;
  while (at < frame.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, frame.data() + at, frame.size() - at);
    if (n <= 0) {
      gtk_main_quit();
      return;
    }
    at += static_cast<std::size_t>(n);
  }
}

LV2_URID mapUri(const char* uri) {
  if (!uri) return 0;
  auto [it, added] = host.uris.emplace(uri, static_cast<LV2_URID>(host.names.size()));
  if (added) host.names.push_back(uri);
  return it->second;
}

const char* unmapUri(LV2_URID urid) { return urid > 0 && urid < host.names.size() ? host.names[urid].c_str() : nullptr; }

LV2_URID mapForEditor(LV2_URID_Map_Handle, const char* uri) { return mapUri(uri); }
const char* unmapForEditor(LV2_URID_Unmap_Handle, LV2_URID urid) { return unmapUri(urid); }

// What the editor writes goes to the program: a control value, or an atom
// (as an event or whole, both of which reach the plug-in as an event) with
// the URIs of this process's numbers in it.
void editorWrites(SuilController, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  if (!buffer) return;
  if (protocol != 0 && (protocol == host.eventTransfer || protocol == host.atomTransfer)) {
    std::string why;
    const auto frame = au::encodeAtom(port, buffer, size, &unmapUri, &why);
    if (frame.empty()) {
      std::fprintf(stderr, "senvola-editor-host: the editor's atom for port %u is refused: %s\n", port, why.c_str());
      return;
    }
    put(frame);
    return;
  }
  if (protocol != 0 || size != sizeof(float)) return;
  float value;
  std::memcpy(&value, buffer, sizeof value);
  put(au::encodeControlValue(port, value));
}

uint32_t portIndex(SuilController, const char* symbol) {
  LilvNode* name = lilv_new_string(host.world, symbol);
  const LilvPort* port = lilv_plugin_get_port_by_symbol(host.plugin, name);
  lilv_node_free(name);
  return port ? lilv_port_get_index(host.plugin, port) : LV2UI_INVALID_PORT_INDEX;
}

gboolean programWrote(GIOChannel*, GIOCondition, gpointer) {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    gtk_main_quit();
    return FALSE;
  }
  host.reader.feed(buffer, static_cast<std::size_t>(n));
  while (auto message = host.reader.next()) {
    if (message->type == au::EditorMessageType::ControlValue) {
      const float value = message->controlValue();
      suil_instance_port_event(host.editor, message->port, sizeof value, 0, &value);
    } else if (message->type == au::EditorMessageType::Atom) {
      // The plug-in's event, in this process's numbers.
      const std::vector<std::uint8_t> atom = au::decodeAtom(*message, &mapUri);
      if (atom.empty()) {
        std::fprintf(stderr, "senvola-editor-host: the plug-in's atom for port %u names a URI of no number\n",
                     message->port);
        continue;
      }
      suil_instance_port_event(host.editor, message->port, static_cast<uint32_t>(atom.size()), host.eventTransfer,
                               atom.data());
    }
  }
  if (host.reader.failed()) {
    std::fprintf(stderr, "senvola-editor-host: the program sent %s\n", host.reader.error().c_str());
    gtk_main_quit();
    return FALSE;
  }
  return TRUE;
}

gboolean idle(gpointer) {
  const auto* interface =
      static_cast<const LV2UI_Idle_Interface*>(suil_instance_extension_data(host.editor, LV2_UI__idleInterface));
  if (interface && interface->idle(suil_instance_get_handle(host.editor)) != 0) {
    gtk_widget_destroy(host.window);
    return FALSE;
  }
  return TRUE;
}

void windowClosed(GtkWidget*, gpointer) {
  host.window = nullptr;
  if (host.quitting) return;  // closed by the program, which knows
  put(au::encodeNotice(au::EditorMessageType::Closed));
  gtk_main_quit();
}

// The first editor the library can show in a GTK window, the plug-in's own
// GTK editor before one it must wrap.
const LilvUI* chooseEditor(const LilvUIs* editors, const LilvNode** type) {
  LilvNode* hostType = lilv_new_uri(host.world, kHostType);
  const LilvUI* best = nullptr;
  unsigned bestQuality = 0;
  LILV_FOREACH(uis, it, editors) {
    const LilvUI* ui = lilv_uis_get(editors, it);
    const LilvNode* uiType = nullptr;
    const unsigned quality = lilv_ui_is_supported(ui, suil_ui_supported, hostType, &uiType);
    if (quality > bestQuality) {
      best = ui;
      bestQuality = quality;
      *type = uiType;
    }
  }
  lilv_node_free(hostType);
  return best;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "senvola-editor-host: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: senvola-editor-host PLUGIN_URI");
  suil_init(&argc, &argv, SUIL_ARG_NONE);
  gtk_init(&argc, &argv);
  host.world = lilv_world_new();
  lilv_world_load_all(host.world);
  LilvNode* uri = lilv_new_uri(host.world, argv[1]);
  host.plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(host.world), uri);
  lilv_node_free(uri);
  if (!host.plugin) return fail(std::string("no plug-in ") + argv[1]);
  LilvUIs* editors = lilv_plugin_get_uis(host.plugin);
  const LilvNode* type = nullptr;
  const LilvUI* ui = chooseEditor(editors, &type);
  if (!ui) return fail("the plug-in has no editor this helper can show");

  host.eventTransfer = mapUri(LV2_ATOM__eventTransfer);
  host.atomTransfer = mapUri(LV2_ATOM__atomTransfer);
  LV2_URID_Map map{nullptr, mapForEditor};
  LV2_URID_Unmap unmap{nullptr, unmapForEditor};
  const LV2_Feature mapFeature{LV2_URID__map, &map};
  const LV2_Feature unmapFeature{LV2_URID__unmap, &unmap};
  const LV2_Feature residentFeature{LV2_UI_PREFIX "makeResident", nullptr};
  const LV2_Feature* features[] = {&mapFeature, &unmapFeature, &residentFeature, nullptr};
  SuilHost* suil = suil_host_new(editorWrites, portIndex, nullptr, nullptr);
  char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
  char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
  host.editor = suil_instance_new(suil, nullptr, kHostType, argv[1], lilv_node_as_uri(lilv_ui_get_uri(ui)),
                                  lilv_node_as_uri(type), bundle, binary, features);
  lilv_free(bundle);
  lilv_free(binary);
  if (!host.editor) return fail("the editor could not be started");

  host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  LilvNode* name = lilv_plugin_get_name(host.plugin);
  gtk_window_set_title(GTK_WINDOW(host.window), name ? lilv_node_as_string(name) : argv[1]);
  lilv_node_free(name);
  gtk_container_add(GTK_CONTAINER(host.window), static_cast<GtkWidget*>(suil_instance_get_widget(host.editor)));
  g_signal_connect(host.window, "destroy", G_CALLBACK(windowClosed), nullptr);
  gtk_widget_show_all(host.window);
  GIOChannel* program = g_io_channel_unix_new(STDIN_FILENO);
  g_io_add_watch(program, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), programWrote, nullptr);
  g_timeout_add(kIdleMilliseconds, idle, nullptr);
  put(au::encodeNotice(au::EditorMessageType::Shown));
  gtk_main();

  host.quitting = true;
  if (host.window) gtk_widget_destroy(host.window);
  suil_instance_free(host.editor);
  suil_host_free(suil);
  lilv_uis_free(editors);
  lilv_world_free(host.world);
  return 0;
}
