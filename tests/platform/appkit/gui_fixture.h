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
inline void whenModalShown(std::function<void(QWidget* modal)> step) {
  // A timer of its own that polls until the modal window shows, runs the
  // step once and goes away with the step.
  auto* poll = new QTimer();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(step)]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    step(modal);
  });
  QTimer::singleShot(0, poll, [poll] { poll->start(); });
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { application(); }
};

}  // namespace guitest
