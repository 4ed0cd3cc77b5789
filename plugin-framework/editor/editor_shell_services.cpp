// What the shell offers a plug-in's editor besides its controls: the
// background's drag alias, a busy indicator in the host view and alerts in
// front of the editor's window.

#include <memory>
#include <string>

#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/foundation/string_tables.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/core/root_view.h"

namespace appkit = platform::appkit;

namespace {

constexpr double kBusySize = 20;
constexpr long kCriticalAlert = 2;
constexpr std::string_view kAlertTable = "Localizable";
// Never a text of a table: tells a missing key from one whose text is its
// own key.
constexpr std::string_view kMissing = "\x01";

std::string AlertText(const char* key) {
    if (!key) return std::string();
    const std::string text = platform::foundation::localizedString(key, kAlertTable, kMissing);
    return text == kMissing ? std::string() : text;
}

}  // namespace

void CEditorShellBasis::CreateBackgroundAlias() {
    GView* background = nullptr;
    if (!root_ || !root_->FindViewById(backgroundId_ + kBackgroundViewOffset, background) || !background) return;
    // No hot area of its own and no parameter: it opens only where a plug-in
    // gives it an area, and lets every other press through to the background.
    auto* alias = new GContextMenu(background, kDragAliasControl, false, false, true);
    alias->AddListener(this);
}

bool CEditorShellBasis::CreateBusyIndicator(long x, long y) {
    if (busyIndicator_) return true;
    appkit::ToolkitHostView* host = attached_ ? GetHostView() : nullptr;
    if (!host) return false;
    auto indicator = std::make_unique<appkit::ProgressIndicator>(
        appkit::Rect{{static_cast<double>(x), static_cast<double>(y)}, {kBusySize, kBusySize}});
    indicator->setIndeterminate(true);
    busyIndicator_ = host->addSubview(std::move(indicator));
    // A view added to a shown one shows; the indicator waits for BeginBusy.
    busyIndicator_->setHidden(true);
    return true;
}

void CEditorShellBasis::BeginBusy() {
    CPlugInShell::BeginBusy();
    if (!busyIndicator_) return;
    busyIndicator_->setIndeterminate(true);
    busyIndicator_->setHidden(false);
    if (appkit::ToolkitHostView* host = GetHostView()) host->setNeedsDisplay();
}

void CEditorShellBasis::EndBusy() {
    CPlugInShell::EndBusy();
    if (!busyIndicator_) return;
    busyIndicator_->setHidden(true);
    busyIndicator_->setIndeterminate(false);
    if (appkit::ToolkitHostView* host = GetHostView()) host->setNeedsDisplay();
}

long CEditorShellBasis::ShowAlert(const char* titleKey, const char* messageKey, long option) {
    appkit::AlertContent alert;
    alert.style = option == kCriticalAlert ? appkit::AlertStyle::critical : appkit::AlertStyle::warning;
    alert.message = AlertText(titleKey);
    alert.informative = AlertText(messageKey);
    // A button needs a title: a table without one keeps the plain word.
    const std::string ok = AlertText("OK");
    alert.buttons = {ok.empty() ? std::string("OK") : ok};
    appkit::ToolkitHostView* host = attached_ ? GetHostView() : nullptr;
    return host ? appkit::runAlertFor(*host, alert) : appkit::runAlert(alert);
}
