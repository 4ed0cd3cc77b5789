#include "app/playback/batch/batch_window_host.h"

#include <cctype>

#include "app/playback/batch/batch_progress_sheet.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/window.h"
#include "platform/foundation/string_tables.h"

namespace {

// The printf conversions of a text in order ("%d", "%1.2f", "% 2.2lf"...);
// "%%" is none.
std::vector<std::string> conversionsOf(const std::string& text) {
  static const std::string flags = "-+ #0123456789.*$'hlLqjzt";
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t end = i + 1;
    while (end < text.size() && flags.find(text[end]) != std::string::npos) ++end;
    if (end >= text.size()) {
      found.push_back(text.substr(i));
      break;
    }
    if (text[end] == '%' && end == i + 1) {
      i = end;
      continue;
    }
    found.push_back(text.substr(i, end - i + 1));
    i = end;
  }
  return found;
}

}  // namespace

bool SvBatch_TranslationFitsKey(const std::string& key, const std::string& translation) {
  return conversionsOf(key) == conversionsOf(translation);
}

SvBatchWindowHost::SvBatchWindowHost(WindowResolver resolver) : m_resolver(std::move(resolver)) {}

SvBatchWindowHost::~SvBatchWindowHost() = default;

std::string SvBatchWindowHost::localized(const std::string& key, const std::string& table) {
  std::string text = platform::foundation::localizedString(key, table);
  // A table is outside data: a text that would make printf read arguments
  // it was never given is not used.
  if (!SvBatch_TranslationFitsKey(key, text)) return key;
  return text;
}

void SvBatchWindowHost::showAlert(const std::string& message) {
  platform::appkit::AlertContent alert;
  alert.message = message;
  platform::appkit::runAlert(alert);
}

bool SvBatchWindowHost::askReplace(const std::string& title, const std::string& message) {
  platform::appkit::AlertContent alert;
  alert.message = title;
  alert.informative = message;
  alert.buttons = {SvBatch_Str("Replace"), SvBatch_Str("Cancel")};
  return platform::appkit::runAlert(alert) == platform::appkit::kAlertFirstButton;
}

platform::appkit::Window* SvBatchWindowHost::resolveWindow(void* documentWindow) const {
  if (!documentWindow || !m_resolver) return nullptr;
  return m_resolver(documentWindow);
}

void SvBatchWindowHost::bringWindowToFront(void* window) {
  if (platform::appkit::Window* found = resolveWindow(window)) found->orderFront();
}

SvProgressView* SvBatchWindowHost::progressView(bool single) {
  std::unique_ptr<SvProgressSheet>& sheet = single ? m_single : m_several;
  if (!sheet) sheet = std::make_unique<SvProgressSheet>(single, [this](void* window) { return resolveWindow(window); });
  return sheet.get();
}
