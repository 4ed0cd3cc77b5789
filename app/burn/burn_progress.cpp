#include "app/burn/burn_progress.h"

#include <cmath>
#include <cstdio>

#include "app/burn/burn_controller.h"
#include "app/burn/burn_host.h"
#include "app/burn/burn_strings.h"

using platform::discrecording::BurnState;
using platform::discrecording::BurnStatus;

// Hands the recorder's requests for track i to the producer with track i of
// the controller's array.
class SvBurnProgress::TrackProducer : public platform::discrecording::AudioProducer {
public:
    explicit TrackProducer(SvBurnController& controller) : m_controller(controller) {}
    int64_t producePreGap(int trackIndex, uint8_t* buffer, int64_t length, int64_t address) override {
        const auto& tracks = m_controller.burnTrackArray();
        return m_controller.burnProducer()->producePreGapForTrack(*tracks[static_cast<size_t>(trackIndex)], buffer,
                                                                  length, address);
    }
    int64_t produceData(int trackIndex, uint8_t* buffer, int64_t length, int64_t address) override {
        const auto& tracks = m_controller.burnTrackArray();
        return m_controller.burnProducer()->produceDataForTrack(*tracks[static_cast<size_t>(trackIndex)], buffer,
                                                                length, address);
    }
    std::string failureReason() const override {
        return m_controller.burnProducer()->fetchFailure().value_or(std::string());
    }

private:
    SvBurnController& m_controller;
};

SvBurnProgress::SvBurnProgress(SvBurnController* controller) : m_burnController(controller) {
    buttonTitle = SvBurn_Str("Abort");
    buttonEnabled = false;
}

SvBurnProgress::~SvBurnProgress() {
    // A burn that still runs is aborted and its thread waited for, so the
    // producer is never called after the sheet is gone.
    m_job.reset();
}

std::unique_ptr<SvBurnProgress> SvBurnProgress::initBurnProgress(SvBurnController* controller) {
    if (!controller || !controller->burnObject() || !controller->burnObject()->device ||
        controller->burnTrackArray().empty() || controller->numDiscBlocks() <= 0 || !controller->burnProducer())
        return nullptr;
    std::unique_ptr<SvBurnProgress> progress(new SvBurnProgress(controller));
    progress->m_totalKilobytes = controller->numDiscBlocks() * 2.296875;
    progress->m_isTestBurn = controller->burnObject()->properties.testing;
    SvBurn_Host().performAfterDelay(kAbortDelaySeconds,
                                    [alive = std::weak_ptr<bool>(progress->m_alive), target = progress.get()] {
                                        // The timer does nothing once the sheet is gone.
                                        if (!alive.expired()) target->myTimerFireMethod();
                                    });
    if (!progress->startBurning()) return nullptr;
    return progress;
}

bool SvBurnProgress::startBurning() {
    SvBurn& burn = *m_burnController->burnObject();
    std::vector<platform::discrecording::TrackLayout> layout;
    for (const auto& track : m_burnController->burnTrackArray()) layout.push_back(track->layout());
    m_producer = std::make_unique<TrackProducer>(*m_burnController);
    m_job = burn.device->startBurn(layout, burn.properties, *m_producer);
    m_observing = m_job != nullptr;
    return m_job != nullptr;
}

void SvBurnProgress::pollStatus() {
    if (!m_job || !m_observing) return;
    for (const BurnStatus& status : m_job->takeStatus()) {
        if (!m_observing) break;
        burnStatusChanged(status);
    }
}

void SvBurnProgress::burnStatusChanged(const BurnStatus& status) {
    switch (status.state) {
        case BurnState::trackWrite: {
            const double disc = m_burnController->currDiscPercent();
            discProgress = disc;
            trackProgress = m_burnController->currTrackPercent();
            const std::string pattern = SvBurn_Str(m_isTestBurn ? "Test Writing Track %d of %d" : "Writing Track %d of %d");
            statusState = SvBurn_Fill(pattern, {std::to_string(m_burnController->currTrackNumber()),
                                                std::to_string(status.totalTracks)});
            if (m_burnController->numOfBurnCopies() > 1)
                statusState += "\n\n" + SvBurn_DiscXofY(m_burnController->burnCopyIndex(),
                                                         m_burnController->numOfBurnCopies());
            const int speed = static_cast<int>(status.currentSpeedKBps);
            if (speed > 0) {
                const long seconds = std::lround((1.0 - disc) * m_totalKilobytes / speed);
                if (seconds <= 0) {
                    remainingTime.clear();
                } else {
                    char text[32];
                    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
                    remainingTime = SvBurn_Str("Remaining Time: ") + text;
                }
            }
            break;
        }
        case BurnState::preparing:
        case BurnState::sessionOpen: statusState = SvBurn_Str("Preparing burning..."); break;
        case BurnState::sessionClose: statusState = SvBurn_Str("Closing Session..."); break;
        case BurnState::finishing: statusState = SvBurn_Str("Finishing burning..."); break;
        case BurnState::done: burnDoneSuccessful(); break;
        case BurnState::failed: burnDoneFailed(status); break;
    }
}

void SvBurnProgress::burnDoneSuccessful() {
    burnDidFinish();
    m_endCode = 1;
}

void SvBurnProgress::burnDoneFailed(const BurnStatus& status) {
    barsHidden = true;
    remainingTime.clear();
    statusState = m_deviceWasDisconnected ? SvBurn_Str("The Recorder was disconnected")
                                          : status.errorString + "\r" + status.additionalSenseString;
    buttonTitle = SvBurn_Str("Ok");
    m_showingError = true;
}

void SvBurnProgress::burnDoneAborted() {
    if (m_job) m_job->abort();
    burnDidFinish();
}

void SvBurnProgress::closeButtonAction() {
    if (!buttonEnabled) return;
    if (m_showingError)
        burnDidFinish();
    else
        burnDoneAborted();
    m_endCode = 0;
}
