#pragma once
// One burn series: the disc layout is checked against the Red Book limits,
// the track layout and CD-Text block are built, the setup sheet lets the
// user pick the recorder and options, the burn options the preferences and
// the recorder allow are applied, and the burn runs with its progress
// sheet, once for every copy asked for. An abstract base: the document side
// supplies the window, the producer, the catalogue number and the tracks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/burn/burn_producer.h"
#include "app/burn/burn_track.h"
#include "platform/discrecording/recorder.h"

class SvBurnSetup;
class SvBurnProgress;

// A burn of one copy: the chosen recorder and the settings the setup sheet
// and the options gave it.
struct SvBurn {
    std::shared_ptr<platform::discrecording::Recorder> device;
    platform::discrecording::BurnSettings properties;
};

class SvBurnController {
public:
    SvBurnController();
    virtual ~SvBurnController();
    SvBurnController(const SvBurnController&) = delete;
    SvBurnController& operator=(const SvBurnController&) = delete;

    // Series control, main thread.
    void doStartBurnSeries();
    bool doCreateBurnData();
    void burnSetup_start();
    // 1 burn, 0 cancel.
    void burnSetup_end(int returnCode);
    void burnProgress_start();
    // 1 the burn succeeded.
    void burnProgress_end(int returnCode);
    void askForNextDiscMedia_start() { burnSetup_start(); }
    void burnFinished();
    void burnSeriesFinishedPriv();
    bool isFirstBurnOfSeries() const { return m_burnCopyIndex == 0; }

    // What the sheets read.
    SvBurn* burnObject() const { return m_burnObject.get(); }
    const std::vector<std::unique_ptr<SvBurnTrack>>& burnTrackArray() const { return m_bTrackArray; }
    int32_t numDiscBlocks() const { return m_numDiscBlocks; }
    bool isBurning() const { return m_isBurning; }
    int32_t burnCopyIndex() const { return m_burnCopyIndex; }
    int32_t numOfBurnCopies() const { return m_numOfBurnCopies; }
    double currDiscPercent() const { return m_burnProducer ? m_burnProducer->currDiscPercent() : 0.0; }
    double currTrackPercent() const { return m_burnProducer ? m_burnProducer->currTrackPercent() : 0.0; }
    int currTrackNumber() const { return m_burnProducer ? m_burnProducer->currTrackNumber() : 0; }
    SvBurnProducer* burnProducer() const { return m_burnProducer.get(); }
    const std::optional<SvCdTextBlock>& cdTextBlock() const { return m_cdTextBlock; }
    SvBurnSetup* currentSetup() const { return m_setup.get(); }
    SvBurnProgress* currentProgress() const { return m_progress.get(); }

    // The whole process: a burn of some controller runs.
    static bool isBurningAnywhere();

    // The catalogue number when it is 12 or 13 digits, else nothing.
    std::optional<std::string> mcnDataForDisc();

protected:
    // Hooks of the document side.
    virtual void* mainDocWindow();
    virtual std::unique_ptr<SvBurnProducer> createBurnProducer();
    virtual std::optional<std::string> createMCN();
    // What the disc is called; a recorder that writes files names them after it.
    virtual std::optional<std::string> createDiscName() { return std::nullopt; }
    virtual std::optional<std::vector<std::unique_ptr<SvBurnTrack>>> createBurnTrackArray(
        SvBurnProducer* producer, SvCdTextBlock* cdTextBlock);
    virtual void burnSeriesFinished() {}
    virtual bool cdTextCanBeWritten() { return true; }

private:
    void applyBurnOptions();
    void showCddaAlert(const std::string& info);

    std::unique_ptr<SvBurnProducer> m_burnProducer;
    int32_t m_numDiscBlocks = 0;
    std::vector<std::unique_ptr<SvBurnTrack>> m_bTrackArray;
    std::unique_ptr<SvBurn> m_burnObject;
    int32_t m_burnCopyIndex = 0;
    int32_t m_numOfBurnCopies = 0;
    std::optional<SvCdTextBlock> m_cdTextBlock;
    bool m_isBurning = false;
    bool m_mcnUpc_isOn = false;
    bool m_preEmphasis_isOn = false;
    bool m_SCMS_isOn = false;
    bool m_ISRC_isOn = false;
    bool m_IndexPoints_isOn = false;
    bool m_cdText_isOn = false;
    std::unique_ptr<SvBurnSetup> m_setup;
    std::unique_ptr<SvBurnProgress> m_progress;
};

// The application-wide burn option switches, all off at start; the setup
// sheet's own check boxes decide a burn.
bool SvBurnOption_ToggleSimulation();
bool SvBurnOption_ToggleUnderrunProtection();
bool SvBurnOption_ToggleBurnAsSession();
bool SvBurnOption_IsSimulation();
bool SvBurnOption_IsUnderrunProtection();
bool SvBurnOption_IsBurnAsSession();

// Asks every attached recorder to eject its medium; true when one accepted.
bool SvBurn_EjectAllMedia();
