#include "app/playback/batch/batch_progress_sheet.h"

#include "app/playback/batch/batch_host.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

namespace {

using platform::appkit::Rect;

constexpr double kWidth = 480;
constexpr double kMargin = 20;
constexpr double kLineHeight = 18;
constexpr double kBarHeight = 16;
constexpr double kButtonWidth = 96;
constexpr double kButtonHeight = 30;

std::string nav(const char* key) { return SvBatch_Str(key, "StrNavigation"); }

}  // namespace

SvProgressSheet::SvProgressSheet(bool single, WindowResolver resolver)
    : m_single(single), m_resolver(std::move(resolver)) {}

SvProgressSheet::~SvProgressSheet() = default;

bool SvProgressSheet::loadWindow() {
  if (m_window) return true;
  using namespace platform::appkit;
  const double contentWidth = kWidth - 2 * kMargin;
  double y = kMargin;
  const Font font{13.0, false};
  const Font bold{13.0, true};
  const Color text{0.0, 0.0, 0.0, 1.0};
  // Header, message, one or two bars, the buttons.
  const double height = kMargin + 2 * (kLineHeight + 6) + (m_single ? 1 : 2) * (kBarHeight + 10) + 8 + kButtonHeight +
                        kMargin;
  m_window = std::make_unique<Window>(Size{kWidth, height}, WindowStyle::titled, WindowLevel::modalPanel);
  m_window->setTitle(nav("Progress"));
  // While the batch runs it ends the sheet itself; the close box stops it
  // as Stop does.
  m_window->setShouldCloseHandler([this] {
    if (!m_sessionRunning) return true;
    SvBatch_SharedProgress(m_single).doCancelAll();
    return false;
  });
  View& content = m_window->contentView();
  m_header = content.addSubview(std::make_unique<Label>(Rect{{kMargin, y}, {contentWidth, kLineHeight}}, "", bold, text));
  y += kLineHeight + 6;
  m_message = content.addSubview(std::make_unique<Label>(Rect{{kMargin, y}, {contentWidth, kLineHeight}}, "", font, text));
  y += kLineHeight + 6;
  m_barOne = content.addSubview(std::make_unique<ProgressIndicator>(Rect{{kMargin, y}, {contentWidth, kBarHeight}}));
  y += kBarHeight + 10;
  if (!m_single) {
    m_barAll = content.addSubview(std::make_unique<ProgressIndicator>(Rect{{kMargin, y}, {contentWidth, kBarHeight}}));
    y += kBarHeight + 10;
  }
  y += 8;
  const bool single = m_single;
  double x = kWidth - kMargin - kButtonWidth;
  m_cancelAll = content.addSubview(std::make_unique<Button>(Rect{{x, y}, {kButtonWidth, kButtonHeight}}, nav("Stop"),
                                                            [single] { SvBatch_SharedProgress(single).doCancelAll(); }));
  m_cancelAll->setKeyEquivalent(KeyEquivalent::escape);
  if (!m_single) {
    x -= kButtonWidth + 12;
    m_cancelOne = content.addSubview(std::make_unique<Button>(
        Rect{{x, y}, {kButtonWidth, kButtonHeight}}, nav("Cancel"), [] { SvBatch_SharedProgress(false).doCancelOne(); }));
  }
  return true;
}

void SvProgressSheet::setHeaderText(const std::string& text) {
  if (!m_header) return;
  m_header->setText(text);
  m_header->displayNow();
}

void SvProgressSheet::setMessageText(const std::string& text) {
  if (!m_message) return;
  m_message->setText(text);
  m_message->displayNow();
}

void SvProgressSheet::setProgressOne(double percent) {
  if (m_barOne) m_barOne->setValue(percent);
}

void SvProgressSheet::setProgressAll(double percent) {
  if (m_barAll) m_barAll->setValue(percent);
}

void SvProgressSheet::beginSheet(void* documentWindow) {
  if (!m_window) return;
  platform::appkit::Window* parent = m_resolver && documentWindow ? m_resolver(documentWindow) : nullptr;
  if (parent && parent->isVisible()) {
    m_window->beginSheet(*parent);
  } else {
    // No window to attach to: the sheet shows as a panel of its own.
    m_window->center();
    m_window->orderFront();
  }
}

void SvProgressSheet::endSheet() {
  if (!m_window) return;
  if (m_window->isSheet()) m_window->endSheet(0);
  // Ordered out, kept for the next batch.
  m_window->close();
}

bool SvProgressSheet::beginModalSession() {
  m_sessionRunning = m_window != nullptr;
  return m_sessionRunning;
}

int SvProgressSheet::runModalSessionOnce() {
  if (!m_sessionRunning) return 1;
  // The buttons reach the controller from here, once per rendered block.
  if (auto* application = platform::appkit::Application::shared()) application->processPendingEvents();
  return kSessionContinues;
}

void SvProgressSheet::endModalSession() { m_sessionRunning = false; }
