#pragma once
// The batches' surroundings on real windows: texts from the string tables,
// alerts, the bounce and conversion save panels with their accessory, the
// progress sheets on the document window and the results window. The
// application installs one with SvBatch_SetHost.

#include <functional>
#include <memory>
#include <string>

#include "app/playback/batch/batch_host.h"

namespace platform::appkit {
class Window;
}

class SvProgressSheet;

class SvBatchWindowHost : public SvBatchHost {
 public:
  // Finds the window of the window layer behind the document window a batch
  // names; without one (or when it answers null) a sheet shows as a window
  // of its own.
  using WindowResolver = std::function<platform::appkit::Window*(void* documentWindow)>;
  explicit SvBatchWindowHost(WindowResolver resolver = {});
  ~SvBatchWindowHost() override;

  std::string localized(const std::string& key, const std::string& table) override;
  void showAlert(const std::string& message) override;
  bool askReplace(const std::string& title, const std::string& message) override;
  SvSavePanelAnswer runSavePanel(
      const SvSavePanelRequest& request, const std::function<bool(const std::string& fileName)>& validate,
      const std::function<std::optional<std::string>(const std::string& path)>& confirm) override;
  SvProgressView* progressView(bool single) override;
  void runResultsWindow(SvDlogBatchResults& results) override;
  void bringWindowToFront(void* window) override;

  platform::appkit::Window* resolveWindow(void* documentWindow) const;
  // The progress sheets, made on first use and kept (null before).
  SvProgressSheet* progressSheet(bool single) const { return single ? m_single.get() : m_several.get(); }

 private:
  WindowResolver m_resolver;
  std::unique_ptr<SvProgressSheet> m_single, m_several;
};

// A translation is used only when it asks for the same printf conversions
// as its key, in the same order; batch texts are filled by printf.
bool SvBatch_TranslationFitsKey(const std::string& key, const std::string& translation);
