#include "app/playback/plugin_editor_views.h"

#include <map>

#include "app/playback/builtin_parameter_view.h"
#include "app/playback/plugin_instance.h"
#include "engine/engine_interface.h"
#include "platform/appkit/toolkit_host_view.h"

namespace appkit = platform::appkit;

namespace {

// The size a built-in editor's host view starts at; the plug-in's editor
// resizes the window to fit.
constexpr appkit::Size kBuiltinStartSize{500, 300};

class BuiltinViews final : public SvPluginEditorViews {
 public:
  std::optional<sv::Size> openEditor(SvPluginInstance& instance, appkit::View& content) override {
    SKestinPlugin* plugin = instance.kestinPlugin();
    if (!plugin) return std::nullopt;
    if (!instance.hasEditor()) return openParameterView(instance, content);
    auto* host = content.addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, kBuiltinStartSize}));
    if (!KestinOpenPluginEditor(plugin, host)) return std::nullopt;
    const appkit::Rect frame = host->frame();
    return sv::Size{frame.size.width, frame.size.height};
  }
  bool closeEditor(SvPluginInstance& instance) override {
    if (const auto open = parameterViews_.find(&instance); open != parameterViews_.end()) {
      const bool changed = instance.kestinPlugin() && SvPluginStateBytes(instance.kestinPlugin()) != open->second.stateAtOpening;
      parameterViews_.erase(open);
      return changed;
    }
    return instance.kestinPlugin() && KestinClosePluginEditor(instance.kestinPlugin());
  }

 private:
  // A plug-in without an editor of its own still opens a window: its
  // parameters, one row each.
  std::optional<sv::Size> openParameterView(SvPluginInstance& instance, appkit::View& content) {
    OpenParameterView opened{std::make_unique<SvBuiltinParameterView>(instance.kestinPlugin(), content),
                             SvPluginStateBytes(instance.kestinPlugin())};
    const appkit::Size size = opened.view->size();
    parameterViews_[&instance] = std::move(opened);
    return sv::Size{size.width, size.height};
  }

  struct OpenParameterView {
    std::unique_ptr<SvBuiltinParameterView> view;
    std::vector<char> stateAtOpening;
  };
  std::map<const SvPluginInstance*, OpenParameterView> parameterViews_;
};

// Until the plug-in cache's editor views are installed: the plug-in's name
// on a plain view.
class PlaceholderViews final : public SvPluginEditorViews {
 public:
  std::optional<sv::Size> openEditor(SvPluginInstance& instance, appkit::View& content) override {
    constexpr sv::Size kSize{360, 120};
    content.addSubview(std::make_unique<appkit::Label>(appkit::Rect{{20, 48}, {kSize.width - 40, 24}},
                                                       instance.name() + ": no editor view available",
                                                       appkit::Font{13, false}, appkit::Color{0.3, 0.3, 0.3, 1}));
    return kSize;
  }
  bool closeEditor(SvPluginInstance&) override { return false; }
};

std::shared_ptr<SvPluginEditorViews>& audioUnitViews() {
  static std::shared_ptr<SvPluginEditorViews> views;
  return views;
}

}  // namespace

std::vector<char> SvPluginStateBytes(SKestinPlugin* plugin) {
  const int32_t size = plugin ? KestinGetPluginSettingData(plugin, nullptr) : 0;
  if (size <= 0) return {};
  std::vector<char> bytes(static_cast<size_t>(size));
  const int32_t written = KestinGetPluginSettingData(plugin, bytes.data());
  bytes.resize(written > 0 && written <= size ? static_cast<size_t>(written) : 0);
  return bytes;
}

SvPluginEditorViews& SvPluginEditorViews_Builtin() {
  static BuiltinViews views;
  return views;
}

void SvPluginEditorViews_SetAudioUnitViews(std::shared_ptr<SvPluginEditorViews> views) {
  audioUnitViews() = std::move(views);
}

SvPluginEditorViews& SvPluginEditorViews_For(const SvPluginInstance& instance) {
  if (!instance.isAudioUnit()) return SvPluginEditorViews_Builtin();
  if (audioUnitViews()) return *audioUnitViews();
  static PlaceholderViews placeholder;
  return placeholder;
}
