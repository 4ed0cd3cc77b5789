#pragma once
// One application object for the whole test program, drawn off screen, and
// a folder beside the build for the screenshots the tests leave behind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/appkit/application.h"

namespace guitest {

inline platform::appkit::Application& application() {
  static platform::appkit::Application* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "senvola-tests";
    static char* argv[] = {name, nullptr};
    return new platform::appkit::Application(argc, argv, "Senvola");
  }();
  return *app;
}

// The test program's screenshot folder: test-output/<program> in the build.
inline std::filesystem::path outputFolder(const std::string& program) {
  const std::filesystem::path folder = std::filesystem::path(SENVOLA_BINARY_DIR) / "test-output" / program;
  std::filesystem::create_directories(folder);
  return folder;
}

inline bool saveScreenshot(QWidget* widget, const std::string& program, const std::string& name) {
  return widget && widget->grab().save(QString::fromStdString((outputFolder(program) / (name + ".png")).string()));
}

// Runs `step` from the event loop once the modal window about to open is up.
// Each look that finds none schedules the next one, carrying the step with
// it (no object keeps itself alive).
struct ModalPoll {
  std::function<void(QWidget* modal)> step;
  void operator()() const {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
      step(modal);
      return;
    }
    QTimer::singleShot(10, ModalPoll{step});
  }
};

inline void whenModalShown(std::function<void(QWidget* modal)> step) {
  QTimer::singleShot(0, ModalPoll{std::move(step)});
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { application(); }
};

}  // namespace guitest
