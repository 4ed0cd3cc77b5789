#pragma once
// The burn setup sheet on the window layer: the recorder (its name, or a
// pop-up when several are attached) with Eject, what it supports, the write
// speeds, the test, underrun and session boxes, the number of copies, the
// state of its medium, and Cancel and Burn. Every field shows the setup
// panel's logic; every control forwards to it. While the sheet is open the
// chosen recorder's status is polled, and the attached recorders now and
// then.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/discrecording/recorder.h"

class SvBurnSetupPanel;

namespace platform::appkit {
class Button;
class CheckBox;
class Label;
class PopUpButton;
class TextField;
class View;
class Window;
}  // namespace platform::appkit

class SvBurnSetupSheet {
 public:
  // `attached` lists the recorders for the picker; `ended` gets 1 for Burn
  // and 0 for Cancel once the sheet is down.
  SvBurnSetupSheet(SvBurnSetupPanel& panel,
                   std::function<std::vector<std::shared_ptr<platform::discrecording::Recorder>>()> attached,
                   std::function<void(int code)> ended);
  ~SvBurnSetupSheet();
  SvBurnSetupSheet(const SvBurnSetupSheet&) = delete;
  SvBurnSetupSheet& operator=(const SvBurnSetupSheet&) = delete;

  // On the window when there is one, else as a panel of its own.
  void begin(platform::appkit::Window* parent);
  // Looks at the recorders again (the timer does this while the sheet is open).
  void poll(bool listRecorders);

  platform::appkit::Window& window() { return *m_window; }
  platform::appkit::Label& deviceName() { return *m_deviceName; }
  platform::appkit::PopUpButton& devicePopup() { return *m_devicePopup; }
  platform::appkit::PopUpButton& speedPopup() { return *m_speedPopup; }
  platform::appkit::Label& userMessage() { return *m_userMessage; }
  platform::appkit::Label& writeCdText() { return *m_writeCdText; }
  platform::appkit::Label& writeIndexes() { return *m_writeIndexes; }
  platform::appkit::Label& writeIsrc() { return *m_writeIsrc; }
  platform::appkit::CheckBox& testBurn() { return *m_testBurn; }
  platform::appkit::CheckBox& underrunProt() { return *m_underrunProt; }
  platform::appkit::CheckBox& writeAsSession() { return *m_writeAsSession; }
  platform::appkit::TextField& numberOfCopies() { return *m_copies; }
  platform::appkit::Button& okButton() { return *m_ok; }
  platform::appkit::Button& cancelButton() { return *m_cancel; }

 private:
  void build();
  // build's rows, top down: each takes the row's top and gives the next's.
  double addRecorderRow(platform::appkit::View& content, double y);
  double addWriteSummary(platform::appkit::View& content, double y);
  double addSpeedRow(platform::appkit::View& content, double y);
  double addOptions(platform::appkit::View& content, double y);
  double addCopiesRow(platform::appkit::View& content, double y);
  void addMessageAndButtons(platform::appkit::View& content, double y);
  // Shows the panel's fields.
  void refresh();
  void refreshSpeeds();
  void endIfAsked();
  void stopTimers();

  SvBurnSetupPanel& m_panel;
  std::function<std::vector<std::shared_ptr<platform::discrecording::Recorder>>()> m_attached;
  std::function<void(int)> m_ended;
  std::unique_ptr<platform::appkit::Window> m_window;
  platform::appkit::Label* m_deviceName = nullptr;
  platform::appkit::PopUpButton* m_devicePopup = nullptr;
  platform::appkit::Button* m_eject = nullptr;
  platform::appkit::Label* m_writeCdText = nullptr;
  platform::appkit::Label* m_writeIndexes = nullptr;
  platform::appkit::Label* m_writeIsrc = nullptr;
  platform::appkit::Label* m_speedLabel = nullptr;
  platform::appkit::PopUpButton* m_speedPopup = nullptr;
  platform::appkit::CheckBox* m_testBurn = nullptr;
  platform::appkit::CheckBox* m_underrunProt = nullptr;
  platform::appkit::CheckBox* m_writeAsSession = nullptr;
  platform::appkit::TextField* m_copies = nullptr;
  platform::appkit::Label* m_userMessage = nullptr;
  platform::appkit::Button* m_cancel = nullptr;
  platform::appkit::Button* m_ok = nullptr;
  std::vector<std::string> m_shownSpeedTitles;
  std::vector<std::string> m_shownDeviceTitles;
  std::optional<platform::discrecording::RecorderStatus> m_lastStatus;
  std::shared_ptr<platform::discrecording::Recorder> m_lastDevice;
  uint64_t m_statusTimer = 0;
  int m_polls = 0;
  bool m_hasEnded = false;
};
