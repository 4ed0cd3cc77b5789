#pragma once
// The progress sheet of a batch on the window layer: a header and a message
// line, a bar for the current element (and, for several elements, one for
// the whole batch), and the buttons that cancel the current element or stop
// the batch. The sheet takes the user's events only when the render loop
// polls it between blocks.

#include <functional>
#include <memory>
#include <string>

#include "app/playback/batch/batch_progress.h"

namespace platform::appkit {
class Button;
class Label;
class ProgressIndicator;
class Window;
}  // namespace platform::appkit

class SvProgressSheet : public SvProgressView {
 public:
  using WindowResolver = std::function<platform::appkit::Window*(void* documentWindow)>;
  // `single`: the sheet of a batch of one element (one bar, Stop only).
  SvProgressSheet(bool single, WindowResolver resolver);
  ~SvProgressSheet() override;

  bool loadWindow() override;
  void setHeaderText(const std::string& text) override;
  void setMessageText(const std::string& text) override;
  void setProgressOne(double percent) override;
  void setProgressAll(double percent) override;
  void beginSheet(void* documentWindow) override;
  void endSheet() override;
  bool beginModalSession() override;
  int runModalSessionOnce() override;
  void endModalSession() override;

  // The window and its controls, once loaded (null before).
  platform::appkit::Window* window() const { return m_window.get(); }
  platform::appkit::Label* headerField() const { return m_header; }
  platform::appkit::Label* messageField() const { return m_message; }
  platform::appkit::ProgressIndicator* barOne() const { return m_barOne; }
  platform::appkit::ProgressIndicator* barAll() const { return m_barAll; }
  platform::appkit::Button* cancelOneButton() const { return m_cancelOne; }
  platform::appkit::Button* cancelAllButton() const { return m_cancelAll; }

 private:
  bool m_single;
  WindowResolver m_resolver;
  std::unique_ptr<platform::appkit::Window> m_window;
  platform::appkit::Label* m_header = nullptr;
  platform::appkit::Label* m_message = nullptr;
  platform::appkit::ProgressIndicator* m_barOne = nullptr;
  platform::appkit::ProgressIndicator* m_barAll = nullptr;
  platform::appkit::Button* m_cancelOne = nullptr;
  platform::appkit::Button* m_cancelAll = nullptr;
  bool m_sessionRunning = false;
};
