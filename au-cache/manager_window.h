#pragma once
// The plug-in manager: a modal window in which the user decides which of
// the cached units the host may use (and, for one host family, which may
// run on remote nodes), disables the units that failed validation and
// validates the selected units again, with the validation tool's output in
// a results window of its own.

#include <memory>

#include "au-cache/manager_model.h"

class PLVCache;

namespace platform::appkit {
class Button;
class CheckTableView;
class Label;
class TextView;
class Window;
}  // namespace platform::appkit

class PLVManagerController {
 public:
  // Builds the windows for the cache's host; needs the application object.
  explicit PLVManagerController(PLVCache& cache);
  ~PLVManagerController();

  // Runs the window modally until Done; true when anything was changed.
  bool run();

  // The buttons.
  void done();
  void disableFailed();
  void rescanSelected();

  PLVManagerModel& model() { return model_; }
  bool showsDebugArea() const { return showsDebugArea_; }
  platform::appkit::Window& window() { return *window_; }
  platform::appkit::Window& resultsWindow() { return *resultsWindow_; }
  platform::appkit::CheckTableView& table() { return *table_; }
  platform::appkit::TextView& resultsTextView() { return *resultsTextView_; }

 private:
  class ResultsView;
  void buildResultsWindow();
  void buildWindow(PLVCache& cache);
  void refreshRows();
  void showResultsWindow();

  PLVManagerModel model_;
  bool showsDebugArea_ = false;
  std::unique_ptr<platform::appkit::Window> window_;
  std::unique_ptr<platform::appkit::Window> resultsWindow_;
  platform::appkit::Label* instructionLabel_ = nullptr;
  platform::appkit::CheckTableView* table_ = nullptr;
  platform::appkit::TextView* debugView_ = nullptr;
  platform::appkit::TextView* resultsTextView_ = nullptr;
  std::unique_ptr<ResultsView> resultsView_;
};
