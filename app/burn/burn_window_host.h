#pragma once
// The burn's surroundings on real windows: alerts, the setup and progress
// sheets on the document window, delayed work on the main run loop, and
// the recorders attached to the machine together with any the application
// adds (a disc-image recorder). The application installs one with
// SvBurn_SetHost.

#include <functional>
#include <memory>
#include <vector>

#include "app/burn/burn_host.h"

namespace platform::appkit {
class Window;
}

class SvBurnSetupSheet;
class SvBurnProgressSheet;

class SvBurnWindowHost : public SvBurnHost {
public:
    // Finds the window of the window layer behind the document window a burn
    // names; without one a sheet shows as a panel of its own.
    using WindowResolver = std::function<platform::appkit::Window*(void* documentWindow)>;
    explicit SvBurnWindowHost(WindowResolver resolver = {});
    ~SvBurnWindowHost() override;

    void showAlertWithInfo(const std::string& message, const std::string& info) override;
    void bringWindowToFront(void* window) override;
    void beginSetupSheet(SvBurnController& controller, void* window) override;
    void beginProgressSheet(SvBurnController& controller, void* window) override;
    void controllerWillGo(SvBurnController& controller) override;
    void performAfterDelay(double seconds, std::function<void()> work) override;
    // An alert naming the image's folder, with a button that shows the image
    // in the file manager.
    void showDiscImageSaved(const std::filesystem::path& image) override;
    std::vector<std::shared_ptr<platform::discrecording::Recorder>> attachedRecorders() override;

    // Listed after the attached recorders.
    void setExtraRecorders(std::vector<std::shared_ptr<platform::discrecording::Recorder>> recorders) {
        m_extraRecorders = std::move(recorders);
    }
    // Whether the machine's drives are looked for (a scan may take a while).
    void setListsDrives(bool lists) { m_listsDrives = lists; }

    // The sheet shown now; null when none is.
    SvBurnSetupSheet* setupSheet() const { return m_setupSheet.get(); }
    SvBurnProgressSheet* progressSheet() const { return m_progressSheet.get(); }

private:
    platform::appkit::Window* resolveWindow(void* documentWindow) const;
    // A sheet that has ended goes once the event that ended it is over.
    template <typename Sheet>
    void retire(std::unique_ptr<Sheet>& sheet);

    WindowResolver m_resolver;
    std::vector<std::shared_ptr<platform::discrecording::Recorder>> m_extraRecorders;
    bool m_listsDrives = true;
    std::unique_ptr<SvBurnSetupSheet> m_setupSheet;
    std::unique_ptr<SvBurnProgressSheet> m_progressSheet;
    SvBurnController* m_setupOwner = nullptr;
    SvBurnController* m_progressOwner = nullptr;
    // The controller whose sheet has ended and who is about to be told.
    SvBurnController* m_setupEnding = nullptr;
    SvBurnController* m_progressEnding = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
