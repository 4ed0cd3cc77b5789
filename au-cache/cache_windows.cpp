#include "au-cache/cache_windows.h"

#include "au-cache/manager_window.h"
#include "au-cache/progress_window.h"
#include "au-cache/window_side.h"
#include "platform/appkit/modal_session.h"

namespace {

class ManagerWindowSession : public PLVManagerSession {
 public:
  explicit ManagerWindowSession(PLVCache& cache) : controller_(std::make_unique<PLVManagerController>(cache)) {}
  ~ManagerWindowSession() override {
    // Windows cannot be taken down once the application object is gone (a
    // cache released at the end of the process): the process ends with them.
    if (!platform::appkit::applicationIsRunning()) static_cast<void>(controller_.release());
  }
  bool run() override { return controller_->run(); }

 private:
  std::unique_ptr<PLVManagerController> controller_;
};

class ApplicationWindowSide : public PLVWindowSide {
 public:
  PLVProgressPanel* progressPanel() override {
    return platform::appkit::applicationIsRunning() ? &PLVProgressController::shared() : nullptr;
  }
  std::unique_ptr<PLVManagerSession> makeManager(PLVCache& cache) override {
    if (!platform::appkit::applicationIsRunning()) return nullptr;
    return std::make_unique<ManagerWindowSession>(cache);
  }
};

}  // namespace

void PLVInstallCacheWindows() {
  static ApplicationWindowSide side;
  PLVSetWindowSide(&side);
}
