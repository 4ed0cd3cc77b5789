#pragma once
// The spine of the application: the order in which it starts, how files
// asked for before, during and after start-up are opened, how it quits, and
// what it does when it becomes active or inactive.

#include <optional>
#include <string>
#include <vector>

#include "app/shell/shell_services.h"

// The start action of the preferences.
enum SvStartAction { kSvStartNothing = 0, kSvStartNewDocument = 1, kSvStartOpenPanel = 2, kSvStartReopen = 3 };

class SvAppDelegate {
 public:
  explicit SvAppDelegate(SvShellServices& services) : m_services(services) {}

  // Launch: the first half before the files asked for at start are opened,
  // the second after.
  void applicationWillFinishLaunching();
  void applicationDidFinishLaunching();
  // True when the engine failed to start and the application quits.
  bool launchFailed() const { return m_launchFailed; }

  // A batch of files from the system (the command line, a later start):
  // sorted by name and opened one by one; while the engine starts they wait
  // for the end of the launch.
  void doOpenFiles(std::vector<std::string> paths);
  // One file: an audio file becomes a region of the front document (of a
  // new one when none is open), anything else is opened as a document.
  // True when it was taken.
  bool openFile(const std::string& path);
  // The platform asks to open an untitled document: nothing is made.
  bool applicationOpenUntitledFile() { return true; }

  enum class TerminateReply { cancel = 0, now = 1 };
  TerminateReply applicationShouldTerminate();
  void applicationWillTerminate();

  void applicationDidBecomeActive();
  void applicationWillResignActive();
  void applicationWillBecomeActive();

  bool launchInProgress() const { return m_launchInProgress; }
  bool openRequestSeen() const { return m_openRequestSeen; }
  const std::optional<std::vector<std::string>>& queuedPaths() const { return m_filePathsToOpen; }

 private:
  void runStartAction();
  bool openNow(const std::string& path);

  SvShellServices& m_services;
  std::optional<std::vector<std::string>> m_filePathsToOpen = std::vector<std::string>{};
  bool m_launchInProgress = true;
  bool m_openRequestSeen = false;
  bool m_launchFailed = false;
};

// Whether the file is one the application adds as a region: by its type
// code, else by its extension.
bool SvIsAudioFile(const std::string& path);
