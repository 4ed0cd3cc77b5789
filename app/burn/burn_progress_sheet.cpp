#include "app/burn/burn_progress_sheet.h"

#include <algorithm>

#include "app/burn/burn_progress.h"
#include "app/burn/burn_strings.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/run_loop.h"

namespace {

using namespace platform::appkit;

constexpr double kWidth = 460;
constexpr double kHeight = 230;
constexpr double kMargin = 20;
constexpr double kButtonWidth = 96;
constexpr double kButtonHeight = 30;
constexpr std::chrono::milliseconds kPollInterval{100};

std::string displayed(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

}  // namespace

SvBurnProgressSheet::SvBurnProgressSheet(SvBurnProgress& progress, std::function<void(int)> ended)
    : m_progress(progress), m_ended(std::move(ended)) {
  m_window = std::make_unique<Window>(Size{kWidth, kHeight}, WindowStyle::titled, WindowLevel::modalPanel);
  m_window->setTitle(SvBurn_Str("Burning"));
  View& content = m_window->contentView();
  const double width = kWidth - 2 * kMargin;
  double y = kMargin;
  m_statusState = content.addSubview(
      std::make_unique<Label>(Rect{{kMargin, y}, {width, 60}}, "", Font{13.0, true}, Color{0, 0, 0, 1}));
  y += 66;
  // The bars run over the fractions in hundredths.
  m_discProgress = content.addSubview(std::make_unique<ProgressIndicator>(Rect{{kMargin, y}, {width, 16}}, 0.0, 100.0));
  y += 24;
  m_trackProgress = content.addSubview(std::make_unique<ProgressIndicator>(Rect{{kMargin, y}, {width, 16}}, 0.0, 100.0));
  y += 26;
  m_remainingTime = content.addSubview(
      std::make_unique<Label>(Rect{{kMargin, y}, {width, 20}}, "", Font{12.0, false}, Color{0, 0, 0, 1}));
  m_button = content.addSubview(std::make_unique<Button>(
      Rect{{kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight}, {kButtonWidth, kButtonHeight}},
      m_progress.buttonTitle, [this] {
        m_progress.closeButtonAction();
        endIfAsked();
      }));
  // The burn ends the sheet itself; the close box does nothing.
  m_window->setShouldCloseHandler([this] { return m_hasEnded; });
  refresh();
}

SvBurnProgressSheet::~SvBurnProgressSheet() {
  if (m_timer) platform::foundation::mainRunLoop().cancelTimer(m_timer);
  m_window->setShouldCloseHandler(nullptr);
  if (m_window->isSheet()) m_window->endSheet(0);
}

void SvBurnProgressSheet::begin(Window* parent) {
  if (parent && parent->isVisible()) {
    m_window->beginSheet(*parent);
  } else {
    m_window->center();
    m_window->orderFront();
  }
  m_timer = platform::foundation::mainRunLoop().scheduleRepeating(kPollInterval, [this] { poll(); });
}

void SvBurnProgressSheet::poll() {
  if (m_hasEnded) return;
  m_progress.pollStatus();
  endIfAsked();
}

void SvBurnProgressSheet::refresh() {
  m_statusState->setText(displayed(m_progress.statusState));
  m_remainingTime->setText(m_progress.remainingTime);
  m_discProgress->setValue(m_progress.discProgress * 100.0);
  m_trackProgress->setValue(m_progress.trackProgress * 100.0);
  m_discProgress->setHidden(m_progress.barsHidden);
  m_trackProgress->setHidden(m_progress.barsHidden);
  m_button->setTitle(m_progress.buttonTitle);
  m_button->setEnabled(m_progress.buttonEnabled);
}

void SvBurnProgressSheet::endIfAsked() {
  if (m_hasEnded) return;
  const auto code = m_progress.endCode();
  if (!code) {
    refresh();
    return;
  }
  m_hasEnded = true;
  if (m_timer) platform::foundation::mainRunLoop().cancelTimer(m_timer);
  m_timer = 0;
  if (m_window->isSheet()) m_window->endSheet(*code);
  m_window->close();
  // The controller lets the progress go here: nothing of it is touched after.
  if (m_ended) m_ended(*code);
}
