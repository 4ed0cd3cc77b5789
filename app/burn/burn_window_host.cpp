#include "app/burn/burn_window_host.h"

#include <chrono>
#include <cmath>

#include "app/burn/burn_controller.h"
#include "app/burn/burn_progress.h"
#include "app/burn/burn_progress_sheet.h"
#include "app/burn/burn_setup.h"
#include "app/burn/burn_setup_sheet.h"
#include "app/burn/burn_strings.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/file_manager.h"
#include "platform/appkit/window.h"
#include "platform/foundation/run_loop.h"

SvBurnWindowHost::SvBurnWindowHost(WindowResolver resolver) : m_resolver(std::move(resolver)) {}

SvBurnWindowHost::~SvBurnWindowHost() = default;

platform::appkit::Window* SvBurnWindowHost::resolveWindow(void* documentWindow) const {
    if (!documentWindow || !m_resolver) return nullptr;
    return m_resolver(documentWindow);
}

void SvBurnWindowHost::showAlertWithInfo(const std::string& message, const std::string& info) {
    platform::appkit::AlertContent alert;
    alert.message = message;
    alert.informative = info;
    platform::appkit::runAlert(alert);
}

void SvBurnWindowHost::bringWindowToFront(void* window) {
    if (platform::appkit::Window* found = resolveWindow(window)) found->orderFront();
}

template <typename Sheet>
void SvBurnWindowHost::retire(std::unique_ptr<Sheet>& sheet) {
    std::shared_ptr<Sheet> going(sheet.release());
    platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), [going] {});
}

void SvBurnWindowHost::beginSetupSheet(SvBurnController& controller, void* window) {
    SvBurnSetup* setup = controller.currentSetup();
    if (!setup) return;
    if (m_setupSheet) retire(m_setupSheet);
    m_setupOwner = &controller;
    m_setupSheet = std::make_unique<SvBurnSetupSheet>(
        setup->setupPanel(), [this] { return attachedRecorders(); },
        [this, &controller, alive = std::weak_ptr<bool>(m_alive)](int code) {
            if (alive.expired()) return;
            retire(m_setupSheet);
            m_setupOwner = nullptr;
            // The controller hears of it once the click that ended the sheet is
            // over: what it starts (a render, the next sheet) runs outside the
            // sheet's own widgets.
            m_setupEnding = &controller;
            platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), [this, &controller, alive, code] {
                if (alive.expired() || m_setupEnding != &controller) return;
                m_setupEnding = nullptr;
                controller.burnSetup_end(code);
            });
        });
    m_setupSheet->begin(resolveWindow(window));
}

void SvBurnWindowHost::beginProgressSheet(SvBurnController& controller, void* window) {
    SvBurnProgress* progress = controller.currentProgress();
    if (!progress) return;
    if (m_progressSheet) retire(m_progressSheet);
    m_progressOwner = &controller;
    m_progressSheet = std::make_unique<SvBurnProgressSheet>(
        *progress, [this, &controller, alive = std::weak_ptr<bool>(m_alive)](int code) {
            if (alive.expired()) return;
            retire(m_progressSheet);
            m_progressOwner = nullptr;
            m_progressEnding = &controller;
            platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(0), [this, &controller, alive, code] {
                if (alive.expired() || m_progressEnding != &controller) return;
                m_progressEnding = nullptr;
                controller.burnProgress_end(code);
            });
        });
    m_progressSheet->begin(resolveWindow(window));
}

void SvBurnWindowHost::controllerWillGo(SvBurnController& controller) {
    // The sheets show the controller's setup and progress, which go with it.
    if (m_setupOwner == &controller) {
        m_setupSheet.reset();
        m_setupOwner = nullptr;
    }
    if (m_progressOwner == &controller) {
        m_progressSheet.reset();
        m_progressOwner = nullptr;
    }
    // An end not yet told is told to nobody.
    if (m_setupEnding == &controller) m_setupEnding = nullptr;
    if (m_progressEnding == &controller) m_progressEnding = nullptr;
}

void SvBurnWindowHost::performAfterDelay(double seconds, std::function<void()> work) {
    const auto delay = std::chrono::milliseconds(std::lround(std::max(0.0, seconds) * 1000.0));
    platform::foundation::mainRunLoop().scheduleOnce(delay, std::move(work));
}

void SvBurnWindowHost::showDiscImageSaved(const std::filesystem::path& image) {
    platform::appkit::AlertContent alert;
    alert.style = platform::appkit::AlertStyle::informational;
    alert.message = SvBurn_DiscImageSavedText(image);
    alert.buttons = {SvBurn_Str("OK"), SvBurn_Str("Show in File Manager")};
    if (platform::appkit::runAlert(alert) != platform::appkit::kAlertFirstButton + 1) return;
    if (platform::appkit::showInFileManager(image)) return;
    showAlertWithInfo(SvBurn_Str("The folder cannot be shown."),
                      SvBurn_Fill(SvBurn_Str("No file manager could be reached. The disc image is in the folder \"%@\"."),
                                  {image.parent_path().string()}));
}

std::vector<std::shared_ptr<platform::discrecording::Recorder>> SvBurnWindowHost::attachedRecorders() {
    std::vector<std::shared_ptr<platform::discrecording::Recorder>> recorders;
    if (m_listsDrives) recorders = SvBurnHost::attachedRecorders();
    recorders.insert(recorders.end(), m_extraRecorders.begin(), m_extraRecorders.end());
    return recorders;
}
