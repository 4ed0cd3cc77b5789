#pragma once
// A plug-in's own editor, drawn by the plug-in's UI code inside a native
// X11 window the host lends it as parent. The editor's control writes set
// the unit's parameters as the generic view does, and the host sends it the
// values that changed (parameters and output meters) each time it idles.
// Atoms pass both ways: what the editor writes to an atom port reaches the
// plug-in in its next render, and what the plug-in writes to its atom
// outputs reaches the editor at its next idle.
// Main thread only; the unit must outlive the editor.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audiounit/instance.h"

namespace platform::audiounit {

class PluginUi {
 public:
  // Whether the unit's plug-in offers an X11 editor of its own.
  static bool isAvailable(const Instance& unit);
  // Opens the editor inside the native window `parentWindow`; null (with
  // `error` filled) when there is none, its code cannot be loaded, it
  // requires a feature this host does not offer, or it starts no editor.
  static std::unique_ptr<PluginUi> open(Instance& unit, std::uintptr_t parentWindow, std::string* error);
  // Closes the editor and unloads its code; the parent window must still
  // exist.
  ~PluginUi();
  PluginUi(const PluginUi&) = delete;
  PluginUi& operator=(const PluginUi&) = delete;

  // The editor's own native window, inside the parent.
  std::uintptr_t editorWindow() const;
  // The size the editor last asked for; zero until it asks.
  int requestedWidth() const;
  int requestedHeight() const;
  // Called when the editor asks for another size.
  void setResizeHandler(std::function<void(int width, int height)> handler);

  // Sends the editor every control value that changed and every atom the
  // plug-in sent since the last call, then lets it do its periodic work.
  // False when the editor asks to close.
  bool idle();
  // The value last sent to the editor for a port; NaN when none was.
  float sentValue(std::uint32_t port) const;
  // Passes a control value through the very function the editor writes with.
  void writeAsEditor(std::uint32_t port, float value);

  struct State;

 private:
  explicit PluginUi(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform::audiounit
