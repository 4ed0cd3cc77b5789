#include "app/burn/burn_setup_sheet.h"

#include <algorithm>

#include "app/burn/burn_setup.h"
#include "app/burn/burn_strings.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/run_loop.h"

namespace {

using namespace platform::appkit;
using platform::discrecording::RecorderStatus;

constexpr double kWidth = 520;
constexpr double kHeight = 410;
constexpr double kMargin = 20;
constexpr double kRow = 22;
constexpr double kValueX = 130;
constexpr double kButtonWidth = 96;
constexpr double kButtonHeight = 30;
// The chosen recorder's status is read this often; the recorders are
// listed again every few reads (a scan of the drives is slow).
constexpr std::chrono::milliseconds kStatusInterval{1000};
constexpr int kListEvery = 5;

const Font kFont{13.0, false};
const Color kText{0, 0, 0, 1};

bool sameMedia(const std::optional<platform::discrecording::MediaInfo>& a,
               const std::optional<platform::discrecording::MediaInfo>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->type == b->type && a->blocksFree == b->blocksFree && a->blank == b->blank &&
         a->reservedForUs == b->reservedForUs && a->burnSpeedsKBps == b->burnSpeedsKBps;
}

bool sameStatus(const std::optional<RecorderStatus>& a, const std::optional<RecorderStatus>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->state == b->state && sameMedia(a->media, b->media) &&
         a->maximumWriteSpeedKBps == b->maximumWriteSpeedKBps && a->currentWriteSpeedKBps == b->currentWriteSpeedKBps;
}

// The message field shows carriage returns as line breaks.
std::string displayed(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

Label* addLabel(View& content, const Rect& frame, const std::string& text) {
  return content.addSubview(std::make_unique<Label>(frame, text, kFont, kText));
}

void show(CheckBox& box, const SvBurnCheckBox& state) {
  box.setChecked(state.on);
  box.setEnabled(state.enabled);
}

}  // namespace

SvBurnSetupSheet::SvBurnSetupSheet(
    SvBurnSetupPanel& panel, std::function<std::vector<std::shared_ptr<platform::discrecording::Recorder>>()> attached,
    std::function<void(int)> ended)
    : m_panel(panel), m_attached(std::move(attached)), m_ended(std::move(ended)) {
  build();
  m_lastDevice = m_panel.controller().selectedDevice();
  if (m_lastDevice) m_lastStatus = m_lastDevice->status();
  refresh();
}

SvBurnSetupSheet::~SvBurnSetupSheet() {
  stopTimers();
  m_window->setShouldCloseHandler(nullptr);
  if (m_window->isSheet()) m_window->endSheet(0);
}

void SvBurnSetupSheet::build() {
  m_window = std::make_unique<Window>(Size{kWidth, kHeight}, WindowStyle::titled, WindowLevel::modalPanel);
  m_window->setTitle(SvBurn_Str("Burn Disc"));
  View& content = m_window->contentView();
  double y = kMargin;
  y = addRecorderRow(content, y);
  y = addWriteSummary(content, y);
  y = addSpeedRow(content, y);
  y = addOptions(content, y);
  y = addCopiesRow(content, y);
  addMessageAndButtons(content, y);
}

// The recorder: its name, or a pop-up where there are several, and Eject.
double SvBurnSetupSheet::addRecorderRow(View& content, double y) {
  addLabel(content, {{kMargin, y + 4}, {100, kRow}}, SvBurn_Str("Recorder:"));
  // The name field for one recorder and the pop-up for several share a place.
  m_deviceName = addLabel(content, {{kValueX, y + 4}, {250, kRow}}, "");
  m_devicePopup = content.addSubview(std::make_unique<PopUpButton>(Rect{{kValueX, y}, {250, 28}}));
  m_devicePopup->setHidden(true);
  m_devicePopup->setAction([this](int index) {
    m_panel.controller().deviceSelected(index);
    m_lastDevice = m_panel.controller().selectedDevice();
    m_lastStatus = m_lastDevice ? std::optional<RecorderStatus>(m_lastDevice->status()) : std::nullopt;
    refresh();
  });
  m_eject = content.addSubview(std::make_unique<Button>(
      Rect{{kWidth - kMargin - kButtonWidth, y}, {kButtonWidth, kButtonHeight}}, SvBurn_Str("Eject"),
      [this] { m_panel.eject(); }));
  y += 40;
  return y;
}

// What the burn writes besides the audio: CD-Text, ISRC and index points.
double SvBurnSetupSheet::addWriteSummary(View& content, double y) {
  addLabel(content, {{kMargin, y}, {110, kRow}}, SvBurn_Str("CD-Text:"));
  m_writeCdText = addLabel(content, {{kValueX, y}, {120, kRow}}, "");
  addLabel(content, {{270, y}, {60, kRow}}, SvBurn_Str("ISRC:"));
  m_writeIsrc = addLabel(content, {{330, y}, {120, kRow}}, "");
  y += kRow;
  addLabel(content, {{kMargin, y}, {110, kRow}}, SvBurn_Str("Index Points:"));
  m_writeIndexes = addLabel(content, {{kValueX, y}, {120, kRow}}, "");
  y += kRow + 12;
  return y;
}

// The speed pop-up.
double SvBurnSetupSheet::addSpeedRow(View& content, double y) {
  m_speedLabel = addLabel(content, {{kMargin, y + 4}, {110, kRow}}, SvBurn_Str("Speed:"));
  m_speedPopup = content.addSubview(std::make_unique<PopUpButton>(Rect{{kValueX, y}, {180, 28}}));
  m_speedPopup->setAction([this](int index) {
    // The pop-up does not count the separator; the panel's list does.
    int item = -1;
    for (size_t i = 0, shown = 0; i < m_panel.speedItems.size(); ++i) {
      if (m_panel.speedItems[i].isSeparator) continue;
      if (static_cast<int>(shown++) == index) item = static_cast<int>(i);
    }
    m_panel.selectedSpeedItem = item;
  });
  y += 38;
  return y;
}

// Test burn, underrun protection and writing as a session.
double SvBurnSetupSheet::addOptions(View& content, double y) {
  m_testBurn = content.addSubview(std::make_unique<CheckBox>(Rect{{kMargin, y}, {300, kRow}}, SvBurn_Str("Test Burn")));
  m_testBurn->setAction([this](bool on) {
    m_panel.testBurnBox.on = on;
    m_panel.testBurn();
  });
  y += kRow + 2;
  m_underrunProt = content.addSubview(
      std::make_unique<CheckBox>(Rect{{kMargin, y}, {300, kRow}}, SvBurn_Str("Underrun Protection")));
  m_underrunProt->setAction([this](bool on) { m_panel.underrunProt.on = on; });
  y += kRow + 2;
  m_writeAsSession =
      content.addSubview(std::make_unique<CheckBox>(Rect{{kMargin, y}, {300, kRow}}, SvBurn_Str("Write as Session")));
  m_writeAsSession->setAction([this](bool on) { m_panel.writeAsSession.on = on; });
  y += kRow + 12;
  return y;
}

// The number of copies, digits only.
double SvBurnSetupSheet::addCopiesRow(View& content, double y) {
  addLabel(content, {{kMargin, y + 4}, {110, kRow}}, SvBurn_Str("Copies:"));
  m_copies = content.addSubview(std::make_unique<TextField>(Rect{{kValueX, y}, {70, 26}}));
  m_copies->setTextChangedHandler([this](const std::string& text) {
    // Only digits are taken while typing; anything else is undone.
    if (!m_panel.setCopiesText(text)) m_copies->setText(m_panel.copiesText);
  });
  y += 38;
  return y;
}

// The user message, Cancel and Burn; the close box cancels.
void SvBurnSetupSheet::addMessageAndButtons(View& content, double y) {
  m_userMessage = addLabel(content, {{kMargin, y}, {kWidth - 2 * kMargin, 86}}, "");
  m_cancel = content.addSubview(std::make_unique<Button>(
      Rect{{kWidth - kMargin - 2 * kButtonWidth - 10, kHeight - kMargin - kButtonHeight}, {kButtonWidth, kButtonHeight}},
      SvBurn_Str("Cancel"), [this] {
        m_panel.cancel();
        endIfAsked();
      }));
  m_cancel->setKeyEquivalent(KeyEquivalent::escape);
  m_ok = content.addSubview(std::make_unique<Button>(
      Rect{{kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight}, {kButtonWidth, kButtonHeight}},
      SvBurn_Str("Burn"), [this] {
        m_panel.ok();
        endIfAsked();
      }));
  m_ok->setKeyEquivalent(KeyEquivalent::returnKey);
  // The close box cancels.
  m_window->setShouldCloseHandler([this] {
    if (!m_hasEnded) {
      m_panel.cancel();
      endIfAsked();
    }
    return true;
  });
}

void SvBurnSetupSheet::begin(Window* parent) {
  if (parent && parent->isVisible()) {
    m_window->beginSheet(*parent);
  } else {
    m_window->center();
    m_window->orderFront();
  }
  m_statusTimer = platform::foundation::mainRunLoop().scheduleRepeating(kStatusInterval, [this] {
    poll(++m_polls % kListEvery == 0);
  });
}

void SvBurnSetupSheet::poll(bool listRecorders) {
  if (m_hasEnded) return;
  SvBurnDevicePicker& picker = m_panel.controller();
  if (listRecorders && m_attached) picker.syncWithAttached(m_attached());
  const auto& device = picker.selectedDevice();
  const std::optional<RecorderStatus> status =
      device ? std::optional<RecorderStatus>(device->status()) : std::nullopt;
  // A changed recorder was reported by the picker already; an unchanged one
  // only when its status moved, so the user's choice of speed stays.
  if (device && device == m_lastDevice && !sameStatus(status, m_lastStatus)) picker.deviceStatusChanged();
  m_lastDevice = device;
  m_lastStatus = status;
  refresh();
}

void SvBurnSetupSheet::refresh() {
  SvBurnDevicePicker& picker = m_panel.controller();
  m_deviceName->setHidden(picker.popupIsVisible());
  m_devicePopup->setHidden(!picker.popupIsVisible());
  m_deviceName->setText(picker.deviceNameText());
  if (picker.popupTitles() != m_shownDeviceTitles) {
    m_devicePopup->removeAllItems();
    for (const std::string& title : picker.popupTitles()) m_devicePopup->addItem(title);
    m_shownDeviceTitles = picker.popupTitles();
  }
  m_devicePopup->selectIndex(picker.popupSelectedIndex());
  m_eject->setEnabled(picker.selectedDevice() != nullptr);
  m_writeCdText->setText(m_panel.writeCdText);
  m_writeIndexes->setText(m_panel.writeIndexes);
  m_writeIsrc->setText(m_panel.writeIsrc);
  refreshSpeeds();
  show(*m_testBurn, m_panel.testBurnBox);
  show(*m_underrunProt, m_panel.underrunProt);
  show(*m_writeAsSession, m_panel.writeAsSession);
  if (m_copies->text() != m_panel.copiesText) m_copies->setText(m_panel.copiesText);
  m_copies->setEnabled(m_panel.copiesEnabled);
  m_copies->setEditable(m_panel.copiesEnabled);
  m_userMessage->setText(displayed(m_panel.userMessage));
  m_ok->setEnabled(m_panel.okEnabled);
}

void SvBurnSetupSheet::refreshSpeeds() {
  std::vector<std::string> titles;
  for (const SvBurnSpeedItem& item : m_panel.speedItems) titles.push_back(item.isSeparator ? "-" : item.title);
  if (titles != m_shownSpeedTitles) {
    m_speedPopup->removeAllItems();
    for (const SvBurnSpeedItem& item : m_panel.speedItems) {
      if (item.isSeparator)
        m_speedPopup->addSeparator();
      else
        m_speedPopup->addItem(item.title);
    }
    m_shownSpeedTitles = titles;
  }
  int shown = -1;
  for (int i = 0, counted = 0; i < static_cast<int>(m_panel.speedItems.size()); ++i) {
    if (m_panel.speedItems[static_cast<size_t>(i)].isSeparator) continue;
    if (i == m_panel.selectedSpeedItem) shown = counted;
    ++counted;
  }
  m_speedPopup->selectIndex(shown);
  m_speedPopup->setEnabled(m_panel.burnSpeedPopupEnabled);
  m_speedLabel->setEnabled(m_panel.burnSpeedLabelEnabled);
}

void SvBurnSetupSheet::endIfAsked() {
  const auto code = m_panel.endCode();
  if (!code || m_hasEnded) {
    refresh();
    return;
  }
  m_hasEnded = true;
  stopTimers();
  m_window->setShouldCloseHandler(nullptr);
  if (m_window->isSheet()) m_window->endSheet(*code);
  m_window->close();
  // The controller takes the burn and lets the panel go: nothing of the
  // panel is touched after this.
  if (m_ended) m_ended(*code);
}

void SvBurnSetupSheet::stopTimers() {
  if (m_statusTimer) platform::foundation::mainRunLoop().cancelTimer(m_statusTimer);
  m_statusTimer = 0;
}
