#pragma once
// The document's commands: each answers whether it is enabled now
// (validate true) or performs it (validate false). Most of them start work
// of the batch runner, the burner, the player or a dialog, reached through
// SvDocCommandServices.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SvDocument;
class SvRegion;
class SvRegionMarker;
class SvTrackMarker;

// What the pause-setter dialog answers on OK.
struct SvPauseSetting {
    int64_t pause = 0;
    bool ignoreGaps = false;
    bool shiftRegions = false;
};

class SvDocCommandServices {
public:
    virtual ~SvDocCommandServices() = default;
    // No bounce or burn holds the engine.
    virtual bool engineIsFree() { return true; }
    // The burner runs a burn.
    virtual bool burnIsRunning() { return false; }
    virtual void normalizeRegions(SvDocument&, const std::vector<SvRegion*>&) {}
    virtual void bounceDisc(SvDocument&) {}
    virtual void bounceRegions(SvDocument&, const std::vector<SvRegion*>&) {}
    virtual void bounceTracks(SvDocument&, const std::vector<SvTrackMarker*>&) {}
    virtual void checkDiscClipping(SvDocument&) {}
    virtual void checkRegionClipping(SvDocument&, const std::vector<SvRegion*>&) {}
    virtual void showDiscInfo(SvDocument&, bool /*forCdText*/) {}
    virtual void showRegionInfo(SvDocument&, SvRegion&) {}
    virtual void showMasteringInfo(SvDocument&) {}
    virtual void showMarkerInfo(SvDocument&, SvRegionMarker&) {}
    // Exports the mastering notes as a text file through a save panel.
    virtual void exportTextInfo(SvDocument&) {}
    // The pause-setter dialog; nothing for Cancel.
    virtual std::optional<SvPauseSetting> runPauseSetter(SvDocument&) { return std::nullopt; }
    virtual void setupPreviewTracks(SvDocument&, const std::vector<SvTrackMarker*>&, int64_t /*untilDiscStop*/) {}
    // The audio-file chooser for adding files; empty when cancelled.
    virtual std::vector<std::string> chooseFilesToImport() { return {}; }
    virtual void openMainLevelMeter() {}
};

SvDocCommandServices& SvCurrentDocCommandServices();
void SvSetDocCommandServices(SvDocCommandServices* services);

// Set only while a disc-image save runs its save panel.
bool SvIsSavingDiscImage();

class SvDocCommands {
public:
    explicit SvDocCommands(SvDocument& document) : m_document(document) {}

    bool docCommand_burnDisc(bool validate);
    bool docCommand_normalizeRegion(bool validate);
    bool docCommand_bounceDisc(bool validate);
    bool docCommand_bounceRegion(bool validate);
    bool docCommand_bounceTrack(bool validate);
    bool docCommand_saveDiscImage(bool validate);
    bool docCommand_checkDiscClipping(bool validate);
    bool docCommand_checkRegionClipping(bool validate);
    bool docCommand_discOptions(bool validate);
    bool docCommand_cdTextOptions(bool validate);
    bool docCommand_regionInfo(bool validate);
    bool docCommand_masteringInfo(bool validate);
    bool docCommand_saveTextInfo(bool validate);
    bool docCommand_printTextInfo(bool validate);
    bool docCommand_previewDisc(bool validate);
    bool docCommand_previewTrack(bool validate);
    bool docCommand_setAllPauses(bool validate);
    bool docCommand_insertTrackStart(bool validate);
    bool docCommand_insertIndexPoint(bool validate);
    bool docCommand_recordAudioFile(bool validate);
    bool docCommand_editFadeIn(bool validate);
    bool docCommand_editFadeOut(bool validate);
    bool docCommand_addRegion(bool validate);
    bool docCommand_levelmeter(bool validate);

    // Menu validation by the item's tag.
    bool docCommand_validateCommand(int tag);

    // Menu actions; each performs its command.
    void doBurnDisc() { docCommand_burnDisc(false); }
    void discOptions() { docCommand_discOptions(false); }
    void masteringInfo() { docCommand_masteringInfo(false); }
    void previewDisc() { docCommand_previewDisc(false); }
    void checkDiscClipping() { docCommand_checkDiscClipping(false); }
    void bounceDisc() { docCommand_bounceDisc(false); }
    void setAllPauses() { docCommand_setAllPauses(false); }
    void recordAudioFile() { docCommand_recordAudioFile(false); }
    void saveDiscImage() { docCommand_saveDiscImage(false); }
    void saveTextInfo() { docCommand_saveTextInfo(false); }
    void printTextInfo() { docCommand_printTextInfo(false); }
    void addAudioFile() { docCommand_addRegion(false); }
    void checkRegionClipping() { docCommand_checkRegionClipping(false); }
    void normalizeRegion() { docCommand_normalizeRegion(false); }
    void regionInfo() { docCommand_regionInfo(false); }
    void bounceRegion() { docCommand_bounceRegion(false); }
    void editFadeIn() { docCommand_editFadeIn(false); }
    void editFadeOut() { docCommand_editFadeOut(false); }
    void previewTrack() { docCommand_previewTrack(false); }
    void bounceTrack() { docCommand_bounceTrack(false); }
    void insertTrackStart() { docCommand_insertTrackStart(false); }
    void insertIndexPoint() { docCommand_insertIndexPoint(false); }

    // Toggles the Red Book option; answers the menu item's new state.
    bool makeCddaCompliant();
    void showTrackInfo();
    void showIndexInfo();

private:
    bool engineFree() const;
    bool hasAudio() const;
    bool regionSelected() const;
    bool hasTracks() const;
    std::vector<SvTrackMarker*> selectedTracks() const;

    SvDocument& m_document;
};
