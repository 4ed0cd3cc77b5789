#pragma once
// A plug-in's own editor of another toolkit than X11 (GTK and others), shown
// in a window of its own by a helper process, so that a crash or a toolkit
// clash in the editor never takes the program down. The helper loads the
// editor; the two exchange control values and atoms as editor messages over
// a socket pair. An atom from the editor (sent as an event or as a whole
// atom) reaches the plug-in's atom input as an event of its next render; the
// events of the plug-in's atom outputs reach the editor as events. Main thread only; the unit must outlive the editor.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/editor_messages.h"
#include "platform/audiounit/instance.h"

namespace platform::audiounit {

class EditorProcess {
 public:
  // The helper program; by default the one beside the running program.
  static void setHelperPath(const std::filesystem::path& path);
  static std::filesystem::path helperPath();

  // Whether the unit's plug-in brings an editor of a toolkit the helper
  // shows: GTK, or Qt, which the helper wraps.
  static bool isAvailable(const Instance& unit);
  // Starts the helper for the unit's plug-in; null (with `error` filled) when
  // the helper cannot be started.
  static std::unique_ptr<EditorProcess> start(Instance& unit, std::string* error);
  // Ends the helper.
  ~EditorProcess();
  EditorProcess(const EditorProcess&) = delete;
  EditorProcess& operator=(const EditorProcess&) = delete;

  // Takes what the editor sent (control values set the unit's parameters,
  // atoms go to the plug-in), then sends the editor every control value that
  // changed and every atom the plug-in sent. False once the editor is gone:
  // closed by the user, ended, crashed, or refused for a malformed message
  // (see why()).
  bool idle();
  // The ports whose values the editor set since the last call.
  std::vector<std::uint32_t> takeChangedPorts();
  // Whether the helper said its window is open.
  bool shown() const { return shown_; }
  // Why the editor is gone; empty while it runs.
  const std::string& why() const { return why_; }
  // The atoms refused either way since the editor started: malformed,
  // holding a URID of no name, larger than a frame or than the port's
  // buffer, or for a port that takes none. The first is logged with why.
  std::size_t refusedAtoms() const { return refusedAtoms_; }

 private:
  EditorProcess(Instance& unit, pid_t pid, int channel);
  void send(const std::vector<std::uint8_t>& frame);
  void take(const EditorMessage& message);
  void sendChangedValues();
  void end(const std::string& why);
  void refuseAtom(const std::string& what);

  Instance& unit_;
  pid_t pid_;
  int channel_;
  EditorMessageReader reader_;
  std::map<std::uint32_t, float> sentValues_;
  std::vector<std::uint32_t> changedPorts_;
  bool shown_ = false;
  std::size_t refusedAtoms_ = 0;
  std::string why_;
};

}  // namespace platform::audiounit
