#include "app/shell/app_delegate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/document/file_name_order.h"
#include "platform/carbon/finder_info.h"

namespace carbon = platform::carbon;

void SvAppDelegate::applicationWillFinishLaunching() {
  m_services.setupMultithreading();
  m_services.createDocumentController();
  m_services.openSplashWindow();
  if (!m_services.engineInit()) {
    m_services.showEngineInitFailed();
    m_launchFailed = true;
    m_services.terminate();
    return;
  }
  m_services.enterMovies();
  m_services.closeSplashWindow();
}

void SvAppDelegate::applicationDidFinishLaunching() {
  m_services.primeSystemVersion();
  m_services.installResourceFlippers();
  m_services.openMainLevelMeter();
  m_services.updateLevelMeterMenuTitle();
  m_services.setupHelpMenu();
  m_services.fixActionsForArrowKeyCommands();
  m_launchInProgress = false;
  if (m_openRequestSeen) {
    // A path that does not open is said by its opener; the next is tried.
    for (const std::string& path : m_filePathsToOpen.value_or(std::vector<std::string>{})) openNow(path);
    m_filePathsToOpen.reset();
    return;
  }
  runStartAction();
}

void SvAppDelegate::runStartAction() {
  switch (m_services.startAction()) {
    case kSvStartNewDocument:
      m_services.newDocument();
      break;
    case kSvStartOpenPanel:
      m_services.runOpenPanel();
      break;
    case kSvStartReopen:
      m_services.reopenDocuments();
      break;
    default:
      break;
  }
}

void SvAppDelegate::doOpenFiles(std::vector<std::string> paths) {
  SvSortStringArray(paths);
  for (const std::string& path : paths) openFile(path);
}

bool SvAppDelegate::openFile(const std::string& path) {
  m_openRequestSeen = true;
  // Nothing can be opened while the engine starts: the path waits for the
  // end of the launch, never dropped.
  if (m_services.engineIsInitializing()) {
    if (!m_filePathsToOpen) m_filePathsToOpen.emplace();
    m_filePathsToOpen->push_back(path);
    return false;
  }
  return openNow(path);
}

bool SvAppDelegate::openNow(const std::string& path) {
  if (m_services.isAudioFile(path)) {
    if (m_services.addRegionToFrontDocument(path)) return true;
    m_services.newDocument();
    return m_services.addRegionToFrontDocument(path);
  }
  return m_services.openDocument(path);
}

SvAppDelegate::TerminateReply SvAppDelegate::applicationShouldTerminate() {
  if (m_services.engineIsBusy()) return TerminateReply::cancel;
  if (m_services.engineExists()) m_services.stopPlaying();
  return TerminateReply::now;
}

void SvAppDelegate::applicationWillTerminate() {
  m_services.saveOpenDocumentsList();
  m_services.detachCursorViews();
  m_services.levelMeterSaveAndClose();
  m_services.exitMovies();
}

void SvAppDelegate::applicationDidBecomeActive() { m_services.documentsAppDidBecomeActive(); }

void SvAppDelegate::applicationWillResignActive() {
  m_services.releaseTooltip();
  m_services.pluginWindowsActivation(false);
}

void SvAppDelegate::applicationWillBecomeActive() { m_services.pluginWindowsActivation(true); }

bool SvIsAudioFile(const std::string& path) {
  static const carbon::FourCharCode kAudioTypes[] = {
      carbon::fourCharCode("Sd2f"), carbon::fourCharCode("AIFF"), carbon::fourCharCode("WAVE"),
      carbon::fourCharCode(".WAV"), carbon::fourCharCode("MooV"), carbon::fourCharCode("Mp3 "),
      carbon::fourCharCode("caff")};
  carbon::TypeAndCreator codes;
  if (carbon::getTypeAndCreator(path, codes) == carbon::Status::ok &&
      std::find(std::begin(kAudioTypes), std::end(kAudioTypes), codes.type) != std::end(kAudioTypes))
    return true;
  std::string extension = std::filesystem::path(path).extension().string();
  if (extension.empty()) return false;
  extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const char* const kAudioExtensions[] = {"aiff", "aif", "sd2", "wave", "wav", "caf"};
  return std::find(std::begin(kAudioExtensions), std::end(kAudioExtensions), extension) != std::end(kAudioExtensions);
}
