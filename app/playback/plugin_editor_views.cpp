#include "app/playback/plugin_editor_views.h"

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
    auto* host = content.addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, kBuiltinStartSize}));
    if (!instance.kestinPlugin() || !KestinOpenPluginEditor(instance.kestinPlugin(), host)) return std::nullopt;
    const appkit::Rect frame = host->frame();
    return sv::Size{frame.size.width, frame.size.height};
  }
  bool closeEditor(SvPluginInstance& instance) override {
    return instance.kestinPlugin() && KestinClosePluginEditor(instance.kestinPlugin());
  }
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
