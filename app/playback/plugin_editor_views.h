#pragma once
// What puts a plug-in's editor view into the content of its window. The
// built-in plug-ins draw their editors with the GUI toolkit: the engine
// hands the plug-in a toolkit host view (a platform::appkit::ToolkitHostView
// passed as the engine's host view), in which the plug-in's toolkit root
// view draws. The editors of LV2 plug-ins come from the plug-in cache's
// editor view controller, which the application installs here; until it
// does, a placeholder view names the plug-in.

#include <memory>
#include <optional>
#include <vector>

#include "app/document/plist_forms.h"

namespace platform::appkit {
class View;
}
class SvPluginInstance;
struct SKestinPlugin;

class SvPluginEditorViews {
 public:
  virtual ~SvPluginEditorViews() = default;
  // Opens the instance's editor inside the content view; the size the
  // window's content must take, or none when there is no editor to show.
  virtual std::optional<sv::Size> openEditor(SvPluginInstance& instance, platform::appkit::View& content) = 0;
  // Closes it; true when the plug-in's setting changed while it was open.
  virtual bool closeEditor(SvPluginInstance& instance) = 0;
};

// The plug-in's whole state as the engine stores it: what an editor's
// closing compares to tell whether the setting changed while it was open.
std::vector<char> SvPluginStateBytes(SKestinPlugin* plugin);

// The editors of the built-in plug-ins, through the engine; a plug-in
// without an editor of its own shows its parameters.
SvPluginEditorViews& SvPluginEditorViews_Builtin();
// Where LV2 plug-ins' editors come from; null restores the placeholder.
void SvPluginEditorViews_SetAudioUnitViews(std::shared_ptr<SvPluginEditorViews> views);
// The views for this instance's kind of plug-in.
SvPluginEditorViews& SvPluginEditorViews_For(const SvPluginInstance& instance);
