#pragma once
// The results window of a batch on the window layer: the header, the table
// of the elements with the columns of the batch's type, and OK. It runs
// modally in front of everything, placed where it was last left; the
// column widths the user sets go back to the results (and so to the
// preferences when the results go away).

#include <memory>

class SvDlogBatchResults;

namespace platform::appkit {
class Button;
class ColumnTableView;
class Label;
class Window;
}  // namespace platform::appkit

class SvBatchResultsWindow {
 public:
  explicit SvBatchResultsWindow(SvDlogBatchResults& results);
  ~SvBatchResultsWindow();
  SvBatchResultsWindow(const SvBatchResultsWindow&) = delete;
  SvBatchResultsWindow& operator=(const SvBatchResultsWindow&) = delete;

  // Runs the window until OK, then closes it and saves its frame.
  void runModal();

  platform::appkit::Window& window() { return *m_window; }
  platform::appkit::Label& headerField() { return *m_header; }
  platform::appkit::ColumnTableView& table() { return *m_table; }
  platform::appkit::Button& okButton() { return *m_ok; }

 private:
  void reloadData();

  SvDlogBatchResults& m_results;
  std::unique_ptr<platform::appkit::Window> m_window;
  platform::appkit::Label* m_header = nullptr;
  platform::appkit::Label* m_message = nullptr;
  platform::appkit::ColumnTableView* m_table = nullptr;
  platform::appkit::Button* m_ok = nullptr;
};
