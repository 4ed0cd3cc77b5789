#pragma once
// The windows and panels the program puts behind the model's and the
// engine's hooks: the document save panel and its error alert, the audio
// and document open panels, the plug-in manager, and the question whether
// the front window's wave view has the keyboard. Each hook's own default
// cancels or does nothing, which suits tests but not a user.

#include <memory>

struct SvEngineHost;

class SvProgramSeams {
 public:
  SvProgramSeams();
  // Restores the hooks' defaults.
  ~SvProgramSeams();
  SvProgramSeams(const SvProgramSeams&) = delete;
  SvProgramSeams& operator=(const SvProgramSeams&) = delete;

  // Fills the plug-in manager's members of the engine's host.
  static void completeEngineHost(SvEngineHost& host);
  // Whether the front document window's wave view has the keyboard focus.
  static bool waveViewHasKeyboard();

 private:
  struct Panels;
  std::unique_ptr<Panels> m_panels;
};
