#include "app/burn/burn_controller.h"

#include <cstdio>

#include "app/burn/burn_host.h"
#include "app/burn/burn_progress.h"
#include "app/burn/burn_setup.h"
#include "app/burn/burn_strings.h"
#include "platform/discrecording/disc_codes.h"

namespace {

constexpr int32_t kMinTrackBlocks = 300;  // 4 seconds
constexpr size_t kMaxTracks = 99;
constexpr int kMaxCopies = 1000;

SvBurnController*& runningController() {
    static SvBurnController* running = nullptr;
    return running;
}

void notOverridden(const char* selector) { std::fprintf(stderr, "%s wasn't overridden\n", selector); }

struct Switches {
    bool simulation = false, underrunProtection = false, burnAsSession = false;
};
Switches& switches() {
    static Switches value;
    return value;
}

}  // namespace

SvBurnController::SvBurnController() = default;

SvBurnController::~SvBurnController() {
    if (runningController() == this) runningController() = nullptr;
    SvBurn_Host().controllerWillGo(*this);
    // A progress that still runs ends its burn before the producer goes.
    m_progress.reset();
    m_setup.reset();
}

bool SvBurnController::isBurningAnywhere() { return runningController() != nullptr; }

void SvBurnController::doStartBurnSeries() {
    if (!doCreateBurnData()) return;
    m_burnCopyIndex = 0;
    m_numOfBurnCopies = 1;
    burnSetup_start();
}

void SvBurnController::showCddaAlert(const std::string& info) {
    SvBurn_Host().showAlertWithInfo(SvBurn_Str("The current state of the project does not comply with the CDDA format."),
                                    info);
}

bool SvBurnController::doCreateBurnData() {
    std::unique_ptr<SvBurnProducer> producer = createBurnProducer();
    if (!producer) return false;
    std::optional<SvCdTextBlock> block;
    if (cdTextCanBeWritten()) block.emplace("", SvCdTextEncoding::isoLatin1);
    auto tracks = createBurnTrackArray(producer.get(), block ? &*block : nullptr);
    if (!tracks) return false;

    std::string problem;
    if (tracks->empty())
        problem = "A project must contain at least one track.";
    else if (tracks->size() > kMaxTracks)
        problem = "A project can contain up to 99 tracks.";
    else
        for (const auto& track : *tracks)
            if (track->trackStopBlocks() - track->trackStartBlocks() < kMinTrackBlocks) {
                problem = "Each track must be at least 4 seconds long. ";
                break;
            }
    if (!problem.empty()) {
        showCddaAlert(SvBurn_Str(problem));
        return false;
    }

    int64_t blocks = 0;
    for (const auto& track : *tracks) blocks += track->trackBlocks();
    m_numDiscBlocks = static_cast<int32_t>(blocks);
    m_mcnUpc_isOn = SvBurnPrefs::writeUpcEan();
    m_preEmphasis_isOn = SvBurnPrefs::writePreEmphasis();
    m_SCMS_isOn = SvBurnPrefs::writeScms();
    m_ISRC_isOn = SvBurnPrefs::writeIsrc();
    m_IndexPoints_isOn = SvBurnPrefs::writeIndexes();
    m_cdText_isOn = SvBurnPrefs::writeCdText();
    m_bTrackArray = std::move(*tracks);
    m_cdTextBlock = std::move(block);
    m_burnProducer = std::move(producer);
    return true;
}

void SvBurnController::burnSetup_start() {
    auto setup = SvBurnSetup::initBurnSetup(this);
    if (!setup) return;
    m_setup = std::move(setup);
    SvBurn_Host().bringWindowToFront(mainDocWindow());
    SvBurn_Host().beginSetupSheet(*this, mainDocWindow());
}

std::optional<std::string> SvBurnController::mcnDataForDisc() {
    std::optional<std::string> mcn = createMCN();
    if (!mcn || !SvIsValidMcn(*mcn)) return std::nullopt;
    return mcn;
}

void SvBurnController::applyBurnOptions() {
    const platform::discrecording::WriteCapabilities can = m_burnObject->device->capabilities();
    auto& properties = m_burnObject->properties;
    // Options are applied afresh for each copy: a copy on a recorder that
    // lacks a capability carries none of the items of the copy before.
    for (auto& track : m_bTrackArray) track->clearOptions();
    properties.mediaCatalogNumber.reset();
    properties.cdText.reset();
    properties.discName = createDiscName();
    if (m_preEmphasis_isOn)
        for (auto& track : m_bTrackArray) track->addPreEmphasis();
    if (m_SCMS_isOn)
        for (auto& track : m_bTrackArray) track->addSCMS();
    const std::optional<std::string> mcn = m_mcnUpc_isOn ? mcnDataForDisc() : std::nullopt;
    if (mcn) properties.mediaCatalogNumber = mcn;
    if (m_ISRC_isOn && can.isrc)
        for (auto& track : m_bTrackArray) track->addISRC();
    if (m_IndexPoints_isOn && can.indexPoints)
        for (auto& track : m_bTrackArray) track->addIndexPoints();
    if (m_cdText_isOn && can.cdText && m_cdTextBlock) {
        SvCdTextBlock block = *m_cdTextBlock;
        if (mcn) block.setValue(0, SvCdTextKey::mcnIsrc, *mcn);
        properties.cdText = std::move(block);
    }
}

void SvBurnController::burnSetup_end(int returnCode) {
    if (m_setup) m_burnObject = m_setup->closeSetupPanel();
    m_setup.reset();
    if (returnCode == 1 && m_burnObject && m_burnObject->device) {
        applyBurnOptions();
        if (!isFirstBurnOfSeries() || m_burnProducer->prepareForBurn()) {
            const int copies = m_burnObject->properties.numberOfCopies;
            m_numOfBurnCopies = copies >= 1 && copies <= kMaxCopies ? copies : 1;
            burnProgress_start();
            return;
        }
    }
    burnFinished();
    burnSeriesFinishedPriv();
}

void SvBurnController::burnProgress_start() {
    m_isBurning = true;
    runningController() = this;
    m_burnProducer->initNextBurnOfSeries();
    m_progress = SvBurnProgress::initBurnProgress(this);
    if (!m_progress) {
        // Nothing to show: the burn could not even start. The series ends
        // rather than leave the process marked as burning.
        burnFinished();
        burnSeriesFinishedPriv();
        return;
    }
    SvBurn_Host().bringWindowToFront(mainDocWindow());
    SvBurn_Host().beginProgressSheet(*this, mainDocWindow());
}

void SvBurnController::burnProgress_end(int returnCode) {
    // Releasing the progress waits for the recorder's thread to let go of
    // the producer.
    m_progress.reset();
    burnFinished();
    if (returnCode == 1 && ++m_burnCopyIndex < m_numOfBurnCopies) {
        SvBurn_Host().performAfterDelay(0.2, [this] { askForNextDiscMedia_start(); });
        return;
    }
    burnSeriesFinishedPriv();
}

void SvBurnController::burnFinished() {
    m_isBurning = false;
    if (runningController() == this) runningController() = nullptr;
    m_burnObject.reset();
}

void SvBurnController::burnSeriesFinishedPriv() {
    m_numDiscBlocks = 0;
    m_bTrackArray.clear();
    if (m_burnProducer) m_burnProducer->dealloc_inThisThread();
    m_burnProducer.reset();
    burnSeriesFinished();
}

void* SvBurnController::mainDocWindow() {
    notOverridden("mainDocWindow");
    return nullptr;
}
std::unique_ptr<SvBurnProducer> SvBurnController::createBurnProducer() {
    notOverridden("createBurnProducer");
    return nullptr;
}
std::optional<std::string> SvBurnController::createMCN() {
    notOverridden("createMCN");
    return std::nullopt;
}
std::optional<std::vector<std::unique_ptr<SvBurnTrack>>> SvBurnController::createBurnTrackArray(SvBurnProducer*,
                                                                                                SvCdTextBlock*) {
    notOverridden("createBurnTrackArrayWithBurnProducer:cdTextBlock:");
    return std::nullopt;
}

bool SvBurnOption_ToggleSimulation() { return switches().simulation = !switches().simulation; }
bool SvBurnOption_ToggleUnderrunProtection() {
    return switches().underrunProtection = !switches().underrunProtection;
}
bool SvBurnOption_ToggleBurnAsSession() { return switches().burnAsSession = !switches().burnAsSession; }
bool SvBurnOption_IsSimulation() { return switches().simulation; }
bool SvBurnOption_IsUnderrunProtection() { return switches().underrunProtection; }
bool SvBurnOption_IsBurnAsSession() { return switches().burnAsSession; }

bool SvBurn_EjectAllMedia() {
    bool accepted = false;
    for (const auto& recorder : SvBurn_Host().attachedRecorders())
        if (recorder && recorder->ejectMedia()) accepted = true;
    return accepted;
}
