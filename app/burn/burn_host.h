#pragma once
// What the burn needs of the application around it: alerts, the sheets of
// the document window, delayed calls on the main run loop, the attached
// recorders and the preferences. The application installs its own; the
// default shows nothing and calls delayed work at once.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/discrecording/recorder.h"

namespace platform::foundation {
class UserDefaults;
}

class SvBurnController;

class SvBurnHost {
public:
    virtual ~SvBurnHost() = default;
    virtual void showAlertWithInfo(const std::string& /*message*/, const std::string& /*info*/) {}
    virtual void bringWindowToFront(void* /*window*/) {}
    // Shows the controller's setup sheet (currentSetup) or progress sheet
    // (currentProgress) on the window. When the sheet's panel says it has
    // ended, the application calls burnSetup_end or burnProgress_end.
    virtual void beginSetupSheet(SvBurnController& /*controller*/, void* /*window*/) {}
    virtual void beginProgressSheet(SvBurnController& /*controller*/, void* /*window*/) {}
    // The controller goes away: a sheet it still shows must go first.
    virtual void controllerWillGo(SvBurnController& /*controller*/) {}
    // Runs the work on the main run loop after the delay.
    virtual void performAfterDelay(double /*seconds*/, std::function<void()> work) { work(); }
    // The recorders the picker lists.
    virtual std::vector<std::shared_ptr<platform::discrecording::Recorder>> attachedRecorders();
    virtual platform::foundation::UserDefaults& userDefaults();
    // A burn series wrote the disc as this image file: tells the user where.
    virtual void showDiscImageSaved(const std::filesystem::path& /*image*/) {}
    // The folder of the burn's temporary disc images; nothing when it cannot be made.
    virtual std::optional<std::filesystem::path> cacheFolder();
};

// The installed host; a default one when none is installed.
SvBurnHost& SvBurn_Host();
void SvBurn_SetHost(SvBurnHost* host);

// The burn's preferences and their defaults.
struct SvBurnPrefs {
    static bool writeCdText();
    static bool writeIndexes();
    static bool writeUpcEan();
    static bool writeIsrc();
    static bool writePreEmphasis();
    static bool writeScms();
    // 1 eject, 2 mount.
    static int64_t burnCompletionAction();
    static std::optional<std::string> lastUsedRecorderName();
    static void setLastUsedRecorderName(const std::string& name);
    static std::optional<double> lastUsedRecorderSpeed();
    static void setLastUsedRecorderSpeed(double speed);
};
