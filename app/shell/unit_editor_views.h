#pragma once
// The editors of LV2 plug-ins in their plug-in windows: the plug-in cache's
// editor view controller puts the plug-in's own editor, or its generic
// parameter view, into the window's content. Closing reports a change when the plug-in's state differs from
// what it was when the editor opened.

#include <map>
#include <memory>
#include <vector>

#include "app/playback/plugin_editor_views.h"

class PLVViewController;

class SvUnitEditorViews final : public SvPluginEditorViews {
 public:
  SvUnitEditorViews();
  ~SvUnitEditorViews() override;
  std::optional<sv::Size> openEditor(SvPluginInstance& instance, platform::appkit::View& content) override;
  bool closeEditor(SvPluginInstance& instance) override;

 private:
  struct OpenEditor {
    std::unique_ptr<PLVViewController> controller;
    std::vector<char> stateAtOpening;
  };
  std::map<const SvPluginInstance*, OpenEditor> m_open;
};
