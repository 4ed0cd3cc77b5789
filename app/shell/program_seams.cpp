#include "app/shell/program_seams.h"

#include <filesystem>

#include "app/document/document.h"
#include "app/document/files/open_panels.h"
#include "app/playback/engine_glue.h"
#include "app/shell/alerts.h"
#include "app/shell/prefs/prefs_sv3.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/wave/wave_view.h"
#include "au-cache/cache.h"
#include "au-cache/manager_window.h"
#include "platform/appkit/panels.h"
#include "platform/documents/document.h"

namespace fs = std::filesystem;
using platform::documents::SaveOperation;

namespace {

const char* titleOf(SaveOperation operation) {
  switch (operation) {
    case SaveOperation::SaveAs: return "Save As";
    case SaveOperation::SaveTo: return "Save To";
    default: return "Save";
  }
}

// The document's own folder, else the one documents were last saved in.
fs::path startFolderFor(const platform::documents::Document& document) {
  if (!document.fileName().empty()) return fs::path(document.fileName()).parent_path();
  if (const std::string* folder = SvPrefsSv3::sharedPrefs_sv3().get_Directory_svDocFiles()) return *folder;
  return {};
}

// The save panel for a document on the toolkit's file dialog. A name the
// document refuses (it has said why) brings the panel back.
class DocumentSavePanels final : public platform::documents::DocumentPanels {
 public:
  std::optional<std::string> runSavePanel(platform::documents::Document& document, SaveOperation operation) override {
    if (!document.prepareSavePanel()) return std::nullopt;
    platform::appkit::SavePanelOptions options;
    options.title = titleOf(operation);
    options.directory = startFolderFor(document);
    options.suggestedName = document.displayName();
    options.requiredExtension = SvDocument::kPackageExtension;
    for (;;) {
      const auto chosen = platform::appkit::runSavePanel(options);
      if (!chosen) return std::nullopt;
      fs::path path = *chosen;
      if (path.extension() != std::string(".") + SvDocument::kPackageExtension)
        path += std::string(".") + SvDocument::kPackageExtension;
      if (document.isValidFilename(path.string())) return path.string();
      options.directory = path.parent_path();
      options.suggestedName = path.filename().string();
    }
  }

  void presentError(const platform::documents::DocumentError& error) override {
    if (error.isUserCancelled()) return;
    SvAlert_Show(error.description.empty() ? std::string("The document could not be opened or saved.")
                                           : error.description);
  }
};

// The model's open panels on the toolkit's file dialog. Document packages
// are chosen as files unless the setup asks to enter them.
class ToolkitOpenPanels final : public SvOpenPanels {
 public:
  SvOpenPanelAnswer runModal(const SvOpenPanelSetup& setup) override {
    platform::appkit::OpenPanelOptions options;
    options.title = setup.title;
    options.message = setup.message;
    options.directory = setup.startFolder;
    options.allowsMultipleSelection = setup.allowsMultipleSelection;
    options.treatsPackagesAsFiles = !setup.treatsFilePackagesAsDirectories;
    // Types in quotes are old four-character codes no file name carries.
    for (const std::string& type : setup.fileTypes)
      if (!type.empty() && type.front() != '\'') options.allowedExtensions.push_back(type);
    SvOpenPanelAnswer answer;
    const auto chosen = platform::appkit::runOpenPanel(options);
    if (!chosen || chosen->empty()) return answer;
    answer.confirmed = true;
    for (const fs::path& path : *chosen) answer.paths.push_back(path.string());
    answer.folder = chosen->front().parent_path().string();
    return answer;
  }
};

bool runPluginManager() {
  PLVCache* cache = PLVCache::sharedAUCache();
  if (!cache) {
    SvAlert_Show("No plug-ins were found, so there is nothing to manage.");
    return false;
  }
  PLVManagerController manager(*cache);
  return manager.run();
}

bool savePluginCache() {
  PLVCache* cache = PLVCache::sharedAUCache();
  std::string error;
  if (cache && cache->save(&error)) return true;
  SvAlert_ShowWithInfo("The plug-in settings could not be saved.", error);
  return false;
}

}  // namespace

struct SvProgramSeams::Panels {
  DocumentSavePanels savePanels;
  ToolkitOpenPanels openPanels;
};

SvProgramSeams::SvProgramSeams() : m_panels(std::make_unique<Panels>()) {
  platform::documents::setPanels(&m_panels->savePanels);
  SvSetOpenPanels(&m_panels->openPanels);
}

SvProgramSeams::~SvProgramSeams() {
  platform::documents::setPanels(nullptr);
  SvSetOpenPanels(nullptr);
}

void SvProgramSeams::completeEngineHost(SvEngineHost& host) {
  host.runAudioUnitManager = runPluginManager;
  host.saveAudioUnitCache = savePluginCache;
  host.updateAddPluginMenus = [] { SvDocument::updateAddPluginMenus(); };
}

bool SvProgramSeams::waveViewHasKeyboard() {
  SvDocwController* front = SvFrontmostDocwController();
  return front && front->mainWaveView().isFocused();
}
