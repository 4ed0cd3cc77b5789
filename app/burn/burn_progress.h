#pragma once
// The burn progress sheet without its widgets: it starts writing the
// controller's layout at once, follows the recorder's status, and keeps the
// bars, the status and remaining-time texts and the button that the sheet
// shows. The application calls pollStatus from its run loop (the burn's
// notifications) and buttonClicked for the sheet's button; endCode tells
// when the sheet should end (1 success, 0 abort or failure).

#include <memory>
#include <optional>
#include <string>

#include "platform/discrecording/recorder.h"

class SvBurnController;

class SvBurnProgress {
public:
    // The button stays disabled this long after the burn starts.
    static constexpr double kAbortDelaySeconds = 8.0;

    // Nothing without a controller, a burn object, a track array or a disc
    // size, or when the recorder cannot start the burn.
    static std::unique_ptr<SvBurnProgress> initBurnProgress(SvBurnController* controller);
    ~SvBurnProgress();

    // Takes the burn's status changes since the last call.
    void pollStatus();
    void burnStatusChanged(const platform::discrecording::BurnStatus& status);
    // The recorder went away during the burn.
    void deviceDisappeared() { m_deviceWasDisconnected = true; }
    // The timer that enables the button.
    void myTimerFireMethod() { buttonEnabled = true; }
    void closeButtonAction();

    std::optional<int> endCode() const { return m_endCode; }
    // The disc image a successful burn wrote; empty for a medium.
    const std::string& writtenFile() const { return m_writtenFile; }
    bool isShowingError() const { return m_showingError; }

    // What the sheet shows.
    double trackProgress = 0.0;
    double discProgress = 0.0;
    bool barsHidden = false;
    std::string statusState;
    std::string remainingTime;
    std::string buttonTitle;
    bool buttonEnabled = false;

private:
    class TrackProducer;
    explicit SvBurnProgress(SvBurnController* controller);
    bool startBurning();
    void burnDoneSuccessful(const platform::discrecording::BurnStatus& status);
    void burnDoneFailed(const platform::discrecording::BurnStatus& status);
    void burnDoneAborted();
    void burnDidFinish() { m_observing = false; }

    SvBurnController* m_burnController;
    double m_totalKilobytes = 0.0;
    bool m_isTestBurn = false;
    bool m_showingError = false;
    bool m_deviceWasDisconnected = false;
    bool m_observing = false;
    std::optional<int> m_endCode;
    std::string m_writtenFile;
    std::unique_ptr<TrackProducer> m_producer;
    std::unique_ptr<platform::discrecording::BurnJob> m_job;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
