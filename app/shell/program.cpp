#include "app/shell/program.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <syslog.h>

#include "app/burn/burn_setup.h"
#include "app/burn/burn_window_host.h"
#include "app/document/document.h"
#include "app/document/document_commands.h"
#include "app/document/document_object_services.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/files/open_panels.h"
#include "app/document/files/stale_cache_files.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_window_host.h"
#include "app/playback/batch/normalize.h"
#include "app/playback/engine_glue.h"
#include "app/playback/level_meter.h"
#include "app/playback/level_meter_window.h"
#include "app/playback/player.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_recheck.h"
#include "app/playback/plugin_window.h"
#include "app/shell/about_box.h"
#include "app/shell/alerts.h"
#include "app/shell/app_delegate.h"
#include "app/shell/app_menus.h"
#include "app/shell/dialogs/dialog_services.h"
#include "app/shell/dialogs/small_dialogs.h"
#include "app/shell/document_alerts.h"
#include "app/shell/document_controller.h"
#include "app/document/files/folders.h"
#include "app/shell/memory_check.h"
#include "app/shell/open_documents.h"
#include "app/shell/program_menus.h"
#include "app/shell/program_seams.h"
#include "au-cache/cache_windows.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_table.h"
#include "app/shell/unit_editor_views.h"
#include "toolkit/host/host_pulse.h"
#include "toolkit/host/host_root_view.h"
#include "app/prefs/prefs_sv2.h"
#include "app/prefs/prefs_sv3.h"
#include "app/prefs/sd2_import_prefs.h"
#include "app/shell/resources.h"
#include "app/shell/shell_document_services.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/lists/column_setup.h"
#include "platform/appkit/file_manager.h"
#include "platform/appkit/application.h"
#include "platform/appkit/instance_channel.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/panels.h"
#include "platform/appkit/window.h"
#include "platform/carbon/folders.h"
#include "platform/discrecording/image_recorder.h"
#include "platform/foundation/run_loop.h"
#include "plugins/delay/delay_family.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/eq-filter/eq_filter_family.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/reverb/reverb_family.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/metering-utility/metering_family.h"
#include "engine/plugins/builtin_library.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "plugins/distortion-amp/distortion_amp_family.h"

namespace fs = std::filesystem;
using platform::appkit::MenuItem;

namespace {

// The window behind a document window as the batches and the burn name it.
platform::appkit::Window* documentWindowOf(void* documentWindow) {
  SvDocwController* window = SvDocwController::fromHandle(documentWindow);
  return window ? &window->window() : nullptr;
}

constexpr const char* kApplicationName = "Senvola";
constexpr const char* kInstanceName = "senvola";
constexpr const char* kOpenRequest = "open";

// The batch's windows, with the normalize dialog the batch asks for.
class ProgramBatchHost final : public SvBatchWindowHost {
 public:
  using SvBatchWindowHost::SvBatchWindowHost;
  bool runNormalizeDialog(double* amount, bool* individually) override {
    return SvDlogNormalize::presentDlog(amount, individually);
  }
  // Results speak in the time format the document window shows.
  int32_t timeFormatOfWindow(void* window) override {
    SvDocwController* controller = SvDocwController::fromHandle(window);
    return controller ? controller->waveHandler().timeFormat() : SvBatchWindowHost::timeFormatOfWindow(window);
  }
};

// The document commands: the dialogs, and the batches on the document's
// window.
class ProgramCommandServices final : public SvDialogCommandServices {
 public:
  bool engineIsFree() override { return !SvEngine_IsBusy(); }
  void normalizeRegions(SvDocument& document, const std::vector<SvRegion*>& regions) override {
    SvBatch_NormalizeRegions(&document.docData(), regions, windowOf(document));
  }
  void bounceDisc(SvDocument& document) override { SvBatch_BounceDisc(&document.docData(), windowOf(document)); }
  void bounceRegions(SvDocument& document, const std::vector<SvRegion*>& regions) override {
    SvBatch_BounceRegions(&document.docData(), regions, windowOf(document));
  }
  void bounceTracks(SvDocument& document, const std::vector<SvTrackMarker*>& tracks) override {
    SvBatch_BounceTracks(&document.docData(), tracks, windowOf(document));
  }
  void checkDiscClipping(SvDocument& document) override {
    SvBatch_CheckDiscClipping(&document.docData(), windowOf(document));
  }
  void checkRegionClipping(SvDocument& document, const std::vector<SvRegion*>& regions) override {
    SvBatch_CheckRegionClipping(&document.docData(), regions, windowOf(document));
  }
  std::vector<std::string> chooseFilesToImport() override { return SvChooseFilesToImport(); }
  void openMainLevelMeter() override { SvLevelMeter_Toggle(); }

 private:
  // The batches name a document's window by its handle.
  static void* windowOf(SvDocument& document) { return static_cast<void*>(document.docWindow()); }
};

class Program : public SvShellServices {
 public:
  explicit Program(platform::appkit::Application& application) : m_application(application) {}
  // The batches' and the burn's hosts go with the program.
  ~Program() override {
    SvBurn_SetHost(nullptr);
    SvBatch_SetHost(nullptr);
    SvSetSd2ImportRunner(nullptr);
    SvPluginWindow_SetDocumentKeyTarget(nullptr);
    GRemoveHostPulse();
  }

  int run(const std::vector<std::string>& files, std::function<void()> whenLaunched = {});
  void terminate() override;

  // Launch, first half.
  void setupMultithreading() override {
    static std::once_flag once;
    std::call_once(once, [] { std::thread([] {}).detach(); });
  }
  void createDocumentController() override {
    m_controller = std::make_unique<SvDocumentController>();
    m_controller->setAudioFileOpener(m_controllerAudioOpener);
    SvDocument::registerDocumentTypes();
  }
  void openSplashWindow() override { SvDlogAbout::openSplashWindow(); }
  // The program offers every installed plug-in in its menus: the third-party
  // ones are listed while the splash shows, before the first window.
  bool engineInit() override {
    // The built-in plug-ins' own editors draw with the toolkit: the plug-in
    // lists start it with the program's pictures and pulse it from the main
    // run loop while they live.
    SetToolkitSeam({[](const char* name) {
                      if (!GMain::Instance()->Start(GInitInfo(nullptr, name, nullptr))) return false;
                      // The controls' tips show in the host's tooltip window.
                      GInstallHostToolTipWindow();
                      // The editors' texts use the toolkit's own fonts.
                      static GStartupFonts fonts;
                      GRegisterBuiltInFonts();
                      return GRegisterStartupFonts(fonts);
                    },
                    [] {
                      GFont::ShutdownFonts();
                      GMain::Instance()->Stop();
                    },
                    [] { GPulse(); }});
    SvEngine_SetBuiltInFamilies({
        [] { return RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterEqFilterPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterDelayPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterReverbPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); },
        [] { return RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory); },
    });
    // Plug-ins that show a file in the file manager reach it through the
    // window system's session, which only the program itself links.
    KestinSetRevealFileCallback(
        [](const std::filesystem::path& file) { return platform::appkit::showInFileManager(file); });
    if (!SvEngine_Init()) return false;
    SvEngine_LoadThirdPartyPlugins();
    return true;
  }
  bool engineIsInitializing() override { return SvEngine_IsInitializing(); }
  void showEngineInitFailed() override { SvAlert_EngineInitFailed(); }
  // Other formats are converted through a library that needs no session.
  void enterMovies() override {}
  void closeSplashWindow() override { SvDlogAbout::closeSplashWindow(); }

  // Launch, second half.
  void primeSystemVersion() override { SvBurnOS_IsAfter1042(); }
  // The resource reader reads big-endian fields as such; nothing to install.
  void installResourceFlippers() override {}
  // The meter is made at launch and its editor opened when it was open at
  // the last quit; without a level meter plug-in there is none.
  void openMainLevelMeter() override {
    SvLevelMeterWindow_Install();
    SvLevelMeter_Setup();
  }
  void updateLevelMeterMenuTitle() override { m_menus->updateLevelMeterMenuTitle(); }
  void setupHelpMenu() override { m_menus->setupHelpMenu(); }
  void fixActionsForArrowKeyCommands() override { m_menus->fixActionsForArrowKeyCommands(); }
  int startAction() override { return SvPrefsSv2::sharedPrefs_sv2().startAction(); }
  void newDocument() override { show(m_controller->newDocument()); }
  void runOpenPanel() override { m_controller->openDocument(); }
  void reopenDocuments() override {
    SvOpenDocs_Reopen(SvPrefsSv3::sharedPrefs_sv3(), [this](const std::string& path) { return openDocument(path); });
  }
  bool openDocument(const std::string& path) override {
    SvDocument* document = m_controller->openDocumentTellingFailure(path);
    show(document);
    return document != nullptr;
  }

  bool isAudioFile(const std::string& path) override { return SvIsAudioFile(path); }
  bool addRegionToFrontDocument(const std::string& path) override {
    SvDocument* front = m_controller->currentDocument();
    if (!front) return false;
    front->addOneRegionAtEndWithPath(path);
    return true;
  }

  // Quit.
  bool engineIsBusy() override { return SvEngine_IsBusy(); }
  bool engineExists() override { return SvEngine_Exists(); }
  void stopPlaying() override { SvPlayer::stopPlaying(); }
  void saveOpenDocumentsList() override {
    std::vector<std::string> paths;
    for (SvDocument* document : m_controller->orderedDocuments()) paths.push_back(document->fileName());
    SvOpenDocs_SaveList(paths, SvPrefsSv3::sharedPrefs_sv3());
  }
  // The plain document window keeps no cursor views.
  void detachCursorViews() override {}
  void levelMeterSaveAndClose() override { SvLevelMeter_SaveStateAndClose(); }
  void exitMovies() override {}

  void documentsAppDidBecomeActive() override {
    for (SvDocument* document : m_controller->orderedDocuments()) document->appDidBecomeActive();
  }
  // No tooltip window and no plug-in editor windows exist here yet.
  void releaseTooltip() override {}
  void pluginWindowsActivation(bool) override {}

 private:
  void show(SvDocument* document) {
    if (document && document->docWindow()) document->docWindow()->bringToFront();
  }
  void buildMenus();
  void installDocumentSurroundings();
  int launchAndRun(const std::vector<std::string>& files, std::function<void()> whenLaunched);
  void releaseLaunch();
  bool closeDocumentAsked(platform::documents::Document* document);

  platform::appkit::Application& m_application;
  std::unique_ptr<SvDocumentController> m_controller;
  std::unique_ptr<SvAppMenus> m_menus;
  std::unique_ptr<SvAppDelegate> m_delegate;
  SvShellAlerts m_alerts;
  ShellDocumentServices m_documentServices;
  ProgramBatchHost m_batchHost{documentWindowOf};
  SvBurnWindowHost m_burnHost{documentWindowOf};
  ProgramCommandServices m_commandServices;
  SvSd2PrefsImportRunner m_sd2ImportRunner{SvPrefsSv2::sharedPrefs_sv2()};
  SvProgramSeams m_seams;
  std::function<void(const std::string&)> m_controllerAudioOpener;
  bool m_terminating = false;
  bool m_terminated = false;
};

void Program::buildMenus() {
  SvMenuHooks hooks;
  hooks.waveViewHasKeyboard = SvProgramSeams::waveViewHasKeyboard;
  hooks.currentDocumentIsBurning = [this] {
    SvDocument* current = m_controller ? m_controller->currentDocument() : nullptr;
    return current && current->isBurning();
  };
  hooks.openUrl = [](const std::string& url) { platform::appkit::Application::openUrl(url); };
  hooks.showAbout = [] { SvDlogAbout::showAboutWindow(); };
  hooks.startAuManager = [] { SvEngine_RunAudioUnitManager(); };
  hooks.levelMeterExists = [] { return SvLevelMeter_Instance() != nullptr; };
  hooks.levelMeterEditorOpen = [] { return SvLevelMeter_IsEditorOpen(); };
  hooks.setLevelMeterEditorOpen = [](bool open) { open ? SvLevelMeter_OpenEditor() : SvLevelMeter_CloseEditor(); };
  hooks.populateOpenRecent = [this](platform::appkit::Menu& menu) {
    if (m_controller) m_controller->populateOpenRecentMenu(menu);
  };
  m_menus = std::make_unique<SvAppMenus>(platform::appkit::MainMenu::shared(), std::move(hooks));
  SvDocumentMenus_Install(*m_menus, platform::appkit::MainMenu::shared(),
                          {[this] { return m_controller ? m_controller->currentDocument() : nullptr; },
                           [this](SvDocument& document) { m_controller->revertDocument(document); }});
  m_menus->setActionHandler("terminate:", [this](MenuItem&) { terminate(); });
  m_menus->setActionHandler("newDocument:", [this](MenuItem&) { newDocument(); });
  m_menus->setActionHandler("openDocument:", [this](MenuItem&) { runOpenPanel(); });
  m_menus->setActionHandler("saveDocument:", [this](MenuItem&) {
    // A document saved under a name is one the user may want again.
    if (SvDocument* current = m_controller->currentDocument(); current && current->saveDocument())
      m_controller->noteNewRecentDocumentPath(current->fileName());
  });
  m_menus->setActionHandler("saveDocumentAs:", [this](MenuItem&) {
    if (SvDocument* current = m_controller->currentDocument(); current && current->saveDocumentAs())
      m_controller->noteNewRecentDocumentPath(current->fileName());
  });
  m_menus->setActionHandler("performClose:", [this](MenuItem&) {
    if (SvDocument* current = m_controller->currentDocument()) closeDocumentAsked(current);
  });
  // The front document's burn, first in the Burn menu.
  auto burnFrontDocument = [this](MenuItem&) {
    if (SvDocument* current = m_controller->currentDocument()) SvDocCommands(*current).docCommand_burnDisc(false);
  };
  m_menus->setActionHandler("doBurnDisc:", burnFrontDocument);
  if (platform::appkit::Menu* burn = platform::appkit::MainMenu::shared().menuWithTitle("Burn")) {
    burn->insertItem(MenuItem::separator(), 0);
    burn->insertItem(std::make_unique<MenuItem>("Burn Disc...", "doBurnDisc:", "b"), 0)->setHandler(burnFrontDocument);
  }
}

bool Program::closeDocumentAsked(platform::documents::Document* document) {
  if (!SvAlert_SaveChangesBeforeClosing(*document)) return false;
  // The window goes with its document once the close event has finished.
  platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), [this, document] {
    if (m_controller) m_controller->closeDocument(document);
  });
  return true;
}

void Program::installDocumentSurroundings() {
  SvSetAlerts(&m_alerts);
  SvAlert_InstallPluginCacheAlerts();
  // The plug-in cache's progress panel and manager window are ours to show.
  PLVInstallCacheWindows();
  // The built-in editors' timers and idlers run on the pulse their host
  // views share.
  GInstallHostPulse();
  SvBatch_SetHost(&m_batchHost);
  // Besides the drives, a recorder that writes the disc as an image with
  // its cue sheet into the application's support folder.
  if (auto folder = SvFolders_SupportFolder("Disc Images", true))
    m_burnHost.setExtraRecorders({std::make_shared<platform::discrecording::ImageRecorder>(*folder, "Disc")});
  SvBurn_SetHost(&m_burnHost);
  SvInstallEngineDiskFiles();
  SvSetDocumentServices(&m_documentServices);
  SvSetSd2ImportRunner(&m_sd2ImportRunner);
  SvSetDocCommandServices(&m_commandServices);
  SvPluginEditorViews_SetAudioUnitViews(std::make_shared<SvUnitEditorViews>());
  // The lists' column definitions lie among the program's resources.
  SvOutlineSetup_SetResourceFolder(SvResources_Folder());
  SvSetDocWindowFactory([](SvDocData& docData) { return std::make_unique<SvDocwController>(docData); });
  SvDocwController::setCloseRequestHandler(
      [this](platform::documents::Document* document) { return closeDocumentAsked(document); });
  // Keys pressed in a plug-in editor go to the front document window.
  SvPluginWindow_SetDocumentKeyTarget([](const platform::appkit::KeyEvent& event) {
    SvDocwController* front = SvFrontmostDocwController();
    return front && front->keyDownFromOtherWindow(event);
  });
  SvDocwController::setBecameFrontHandler([this](platform::documents::Document* document) {
    if (m_controller) m_controller->documentBecameFront(document);
  });

  SvEngineHost host;
  host.showStringInSplash = [](const std::string& text) { SvDlogAbout::showStringInSplash(text); };
  host.runOpenPanel = [](const std::string& title, const std::vector<std::string>& types)
      -> std::optional<std::vector<std::filesystem::path>> {
    platform::appkit::OpenPanelOptions options;
    options.title = title;
    for (const std::string& type : types)
      if (!type.empty() && type.front() != '\'') options.allowedExtensions.push_back(type);
    return platform::appkit::runOpenPanel(options);
  };
  SvProgramSeams::completeEngineHost(host);
  SvEngine_SetHost(std::move(host));
}

void Program::terminate() {
  // A second request while the first one asks about unsaved documents waits
  // for that answer.
  if (m_terminating) return;
  m_terminating = true;
  if (m_delegate->applicationShouldTerminate() == SvAppDelegate::TerminateReply::cancel ||
      (m_controller && !m_controller->reviewUnsavedDocuments())) {
    m_terminating = false;
    return;
  }
  m_delegate->applicationWillTerminate();
  if (m_controller) m_controller->closeAllDocuments();
  m_terminated = true;
  m_application.stop(0);
}

int Program::run(const std::vector<std::string>& files, std::function<void()> whenLaunched) {
  const int code = launchAndRun(files, std::move(whenLaunched));
  releaseLaunch();
  return code;
}

// Every way out, a hand-over, a quit during the launch or the end of the
// run, leaves through releaseLaunch(); the exit status says whether the
// program failed, and a quit the user asked for is no failure.
int Program::launchAndRun(const std::vector<std::string>& files, std::function<void()> whenLaunched) {
  installDocumentSurroundings();
  buildMenus();
  m_delegate = std::make_unique<SvAppDelegate>(*this);
  m_controllerAudioOpener = [this](const std::string& path) { m_delegate->openFile(path); };
  m_application.setQuitRequestHandler([this] { terminate(); });
  m_application.setAboutToWaitHandler([] { SvApp_CheckMemory(); });
  m_application.setActivationHandler([this](bool active) {
    if (active) {
      m_delegate->applicationWillBecomeActive();
      m_delegate->applicationDidBecomeActive();
    } else {
      m_delegate->applicationWillResignActive();
    }
  });

  // One instance per user: later starts hand their files over.
  std::unique_ptr<platform::appkit::InstanceChannel> channel;
  if (auto socket = platform::appkit::instanceSocketPath(kInstanceName)) {
    channel = std::make_unique<platform::appkit::InstanceChannel>(*socket);
    std::vector<std::string> request{kOpenRequest};
    request.insert(request.end(), files.begin(), files.end());
    if (channel->sendToRunningInstance(request)) return 0;
    // Taken now, served once launched: a file sent meanwhile waits in the
    // backlog until there is a window and a menu to open it with.
    if (!channel->claim()) {
      std::fprintf(stderr, "senvola: another instance could not be told apart; running on its own\n");
      channel.reset();
    }
  } else {
    // Later starts then open their files in instances of their own; the
    // user is told why once, here and in the system log.
    const char* note =
        "senvola: the folder of the one-instance channel is missing or belongs to someone else; running without "
        "the channel, so later starts open their own windows";
    std::fprintf(stderr, "%s\n", note);
    ::syslog(LOG_USER | LOG_WARNING, "%s", note);
  }
  // Only the instance that runs on clears what a crashed run left behind.
  if (const auto caches = platform::carbon::applicationCacheFolder())
    SvRemoveStaleCacheFiles(*caches, kSvStaleCacheFileAge);

  // The engine starts with the plug-ins the cache kept; what changed since
  // is read behind the first window.
  SvPluginRecheck_DeferAtStart();
  m_delegate->applicationWillFinishLaunching();
  // The launch's alerts run the event loop, so a quit can come before the
  // launch is over: only a launch whose engine did not start has failed.
  if (m_terminated) return m_delegate->launchFailed() ? 1 : 0;
  m_delegate->doOpenFiles(files);
  m_delegate->applicationDidFinishLaunching();
  // The menus live in the document windows: a launch that opened none (no
  // start action, a file that did not open) leaves an empty document, never
  // a program without a window.
  if (!m_terminated && m_controller && m_controller->orderedDocuments().empty()) newDocument();
  if (channel && !m_terminated)
    channel->serve([this](const std::vector<std::string>& lines) {
      if (lines.empty() || lines.front() != kOpenRequest) return;
      m_delegate->doOpenFiles(std::vector<std::string>(lines.begin() + 1, lines.end()));
    });
  if (m_terminated) return 0;
  platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), SvPluginRecheck_Start);
  if (whenLaunched) platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), std::move(whenLaunched));
  return m_application.run();
}

// What the launch opened goes before the window system does: the splash
// first, then the plug-in reading, the engine and the documents.
void Program::releaseLaunch() {
  SvDlogAbout::closeSplashWindow_local();
  SvPluginRecheck_Finish();
  SvEngine_Dispose();
  m_controller.reset();
}

}  // namespace

int SvProgram_Main(int argc, char** argv) { return SvProgram_Run(argc, argv, {}); }

int SvProgram_Run(int argc, char** argv, std::function<void()> whenLaunched) {
  std::string reason;
  if (!platform::appkit::Application::canReachDisplay(&reason)) {
    std::fprintf(stderr, "senvola: %s\n", reason.c_str());
    return 1;
  }
  platform::appkit::Application application(argc, argv, kApplicationName);
  SvResources_LoadStringTables();
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    const fs::path path = fs::absolute(argv[i], ec);
    if (!ec) files.push_back(path.lexically_normal().string());
  }
  Program program(application);
  return program.run(files, std::move(whenLaunched));
}
