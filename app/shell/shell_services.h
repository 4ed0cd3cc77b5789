#pragma once
// Everything the application delegate asks of the rest of the program while
// it starts, opens files and quits. The program's own set calls the engine
// glue, the player, the document controller, the splash window and the
// menus; tests put a recording set in its place.

#include <string>

class SvShellServices {
 public:
  virtual ~SvShellServices() = default;

  // Launch, first half.
  virtual void setupMultithreading() = 0;
  virtual void createDocumentController() = 0;
  virtual void openSplashWindow() = 0;
  // Starts the engine; false when it could not be made or no driver opened.
  virtual bool engineInit() = 0;
  virtual bool engineIsInitializing() = 0;
  virtual void showEngineInitFailed() = 0;
  virtual void enterMovies() = 0;
  virtual void closeSplashWindow() = 0;

  // Launch, second half.
  virtual void primeSystemVersion() = 0;
  virtual void installResourceFlippers() = 0;
  virtual void openMainLevelMeter() = 0;
  virtual void updateLevelMeterMenuTitle() = 0;
  virtual void setupHelpMenu() = 0;
  virtual void fixActionsForArrowKeyCommands() = 0;
  virtual int startAction() = 0;
  virtual void newDocument() = 0;
  virtual void runOpenPanel() = 0;
  virtual void reopenDocuments() = 0;
  // Opens a document file with its window; false when none came back.
  virtual bool openDocument(const std::string& path) = 0;

  // Files opened while running.
  virtual bool isAudioFile(const std::string& path) = 0;
  // Adds the audio file as one region at the end of the frontmost document;
  // false when no document is open.
  virtual bool addRegionToFrontDocument(const std::string& path) = 0;

  // Quit.
  virtual bool engineIsBusy() = 0;
  virtual bool engineExists() = 0;
  virtual void stopPlaying() = 0;
  virtual void saveOpenDocumentsList() = 0;
  virtual void detachCursorViews() = 0;
  virtual void levelMeterSaveAndClose() = 0;
  virtual void exitMovies() = 0;
  // Asks the application to quit (it runs the quit in order).
  virtual void terminate() = 0;

  // Activation.
  virtual void documentsAppDidBecomeActive() = 0;
  virtual void releaseTooltip() = 0;
  virtual void pluginWindowsActivation(bool becomingActive) = 0;
};
