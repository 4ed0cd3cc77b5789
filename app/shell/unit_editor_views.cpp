#include "app/shell/unit_editor_views.h"

#include "app/playback/plugin_editor_views.h"
#include "app/playback/plugin_instance.h"
#include "au-cache/editor_view_controller.h"
#include "engine/engine_interface.h"
#include "platform/appkit/window.h"

SvUnitEditorViews::SvUnitEditorViews() = default;
SvUnitEditorViews::~SvUnitEditorViews() = default;

std::optional<sv::Size> SvUnitEditorViews::openEditor(SvPluginInstance& instance, platform::appkit::View& content) {
  SKestinPlugin* plugin = instance.kestinPlugin();
  platform::audiounit::Instance* unit = plugin ? KestinGetPluginNativeUnit(plugin) : nullptr;
  platform::appkit::Window* window = content.window();
  if (!unit || !window) return std::nullopt;
  OpenEditor opened;
  opened.stateAtOpening = SvPluginStateBytes(plugin);
  opened.controller = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit, content, *window);
  if (!opened.controller) return std::nullopt;
  const platform::appkit::Size size = content.frame().size;
  m_open[&instance] = std::move(opened);
  return sv::Size{size.width, size.height};
}

bool SvUnitEditorViews::closeEditor(SvPluginInstance& instance) {
  const auto found = m_open.find(&instance);
  if (found == m_open.end()) return false;
  const bool changed = instance.kestinPlugin() && SvPluginStateBytes(instance.kestinPlugin()) != found->second.stateAtOpening;
  m_open.erase(found);
  return changed;
}
