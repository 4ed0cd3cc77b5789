#pragma once
// The batches on real windows, drawn off screen: the window host with
// preferences of its own, the document window a sheet attaches to, and
// alerts answered from a script.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/playback/batch/batch_window_host.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/window.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace batch_gui_test {

inline constexpr const char* kProgram = "app_playback_batch_gui_tests";

// The batches name the document window by the window layer's window itself.
class TestWindowHost : public SvBatchWindowHost {
 public:
  explicit TestWindowHost(const std::filesystem::path& prefsFile)
      : SvBatchWindowHost([](void* window) { return static_cast<platform::appkit::Window*>(window); }),
        defaults_(prefsFile) {}
  platform::foundation::UserDefaults* userDefaults() override { return &defaults_; }
  void stopPlaying() override {}

 private:
  platform::foundation::UserDefaults defaults_;
};

// Alerts answered in turn (kAlertFirstButton + n), each recorded.
struct ScriptedAlerts {
  ScriptedAlerts() {
    platform::appkit::setAlertRunner([this](const platform::appkit::AlertContent& alert) {
      shown.push_back(alert);
      if (answers.empty()) return platform::appkit::kAlertFirstButton;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~ScriptedAlerts() { platform::appkit::setAlertRunner(nullptr); }
  std::deque<int> answers;
  std::vector<platform::appkit::AlertContent> shown;
};

// The push button of that title in any window on screen.
inline QPushButton* findButton(const QString& title) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QPushButton* button : top->findChildren<QPushButton*>())
      if (button->text() == title && button->isVisible()) return button;
  }
  return nullptr;
}

}  // namespace batch_gui_test
