#include "app/document/document_commands.h"

#include "app/document/document.h"
#include "platform/documents/document_controller.h"

namespace {

SvDocCommandServices quietServices;
SvDocCommandServices* currentServices = &quietServices;
bool savingDiscImage = false;

}  // namespace

SvDocCommandServices& SvCurrentDocCommandServices() { return *currentServices; }
void SvSetDocCommandServices(SvDocCommandServices* services) {
    currentServices = services != nullptr ? services : &quietServices;
}

bool SvIsSavingDiscImage() { return savingDiscImage; }

bool SvDocCommands::engineFree() const { return SvCurrentDocCommandServices().engineIsFree(); }
bool SvDocCommands::hasAudio() const { return !m_document.docData().discHasNoAudio(); }
bool SvDocCommands::regionSelected() const { return m_document.docData().anyRegionIsSelected(); }
bool SvDocCommands::hasTracks() const { return m_document.docData().numTracks() > 0; }
std::vector<SvTrackMarker*> SvDocCommands::selectedTracks() const { return m_document.selectedTracks(); }

bool SvDocCommands::docCommand_burnDisc(bool validate) {
    const bool enabled = engineFree() && !SvCurrentDocCommandServices().burnIsRunning() && hasAudio();
    if (validate) return enabled;
    // A busy engine or a running burn refuses, also when asked to perform.
    if (!engineFree() || SvCurrentDocCommandServices().burnIsRunning()) return false;
    if (SvDocWindow* window = m_document.docWindow()) window->doBurn();
    return true;
}

bool SvDocCommands::docCommand_normalizeRegion(bool validate) {
    if (validate) return engineFree() && regionSelected();
    SvCurrentDocCommandServices().normalizeRegions(m_document, m_document.docData().selectedRegions());
    return true;
}

bool SvDocCommands::docCommand_bounceDisc(bool validate) {
    if (validate) return engineFree() && hasAudio();
    SvCurrentDocCommandServices().bounceDisc(m_document);
    return true;
}

bool SvDocCommands::docCommand_bounceRegion(bool validate) {
    if (validate) return engineFree() && regionSelected();
    SvCurrentDocCommandServices().bounceRegions(m_document, m_document.docData().selectedRegions());
    return true;
}

bool SvDocCommands::docCommand_bounceTrack(bool validate) {
    if (validate) return engineFree() && !selectedTracks().empty();
    SvCurrentDocCommandServices().bounceTracks(m_document, selectedTracks());
    return true;
}

bool SvDocCommands::docCommand_saveDiscImage(bool validate) {
    if (validate) return engineFree() && hasAudio();
    savingDiscImage = true;
    m_document.saveDocumentTo();
    savingDiscImage = false;
    return true;
}

bool SvDocCommands::docCommand_checkDiscClipping(bool validate) {
    if (validate) return engineFree() && hasAudio();
    SvCurrentDocCommandServices().checkDiscClipping(m_document);
    return true;
}

bool SvDocCommands::docCommand_checkRegionClipping(bool validate) {
    if (validate) return engineFree() && regionSelected();
    SvCurrentDocCommandServices().checkRegionClipping(m_document, m_document.docData().selectedRegions());
    return true;
}

bool SvDocCommands::docCommand_discOptions(bool validate) {
    if (!validate) SvCurrentDocCommandServices().showDiscInfo(m_document, false);
    return true;
}

bool SvDocCommands::docCommand_cdTextOptions(bool validate) {
    if (!validate) SvCurrentDocCommandServices().showDiscInfo(m_document, true);
    return true;
}

bool SvDocCommands::docCommand_regionInfo(bool validate) {
    const auto regions = m_document.docData().selectedRegions();
    if (validate) return regions.size() == 1;
    if (regions.size() != 1) return true;
    SvCurrentDocCommandServices().showRegionInfo(m_document, *regions.front());
    if (SvDocWindow* window = m_document.docWindow()) window->bringToFront();
    return true;
}

bool SvDocCommands::docCommand_masteringInfo(bool validate) {
    if (validate) return true;
    SvCurrentDocCommandServices().showMasteringInfo(m_document);
    if (SvDocWindow* window = m_document.docWindow()) window->bringToFront();
    return true;
}

bool SvDocCommands::docCommand_saveTextInfo(bool validate) {
    if (!validate) SvCurrentDocCommandServices().exportTextInfo(m_document);
    return true;
}

bool SvDocCommands::docCommand_printTextInfo(bool validate) { return docCommand_saveTextInfo(validate); }

bool SvDocCommands::docCommand_previewDisc(bool validate) {
    if (validate) return hasTracks();
    std::vector<SvTrackMarker*> tracks;
    for (const auto& track : m_document.docData().tracksArray()) tracks.push_back(track.get());
    SvCurrentDocCommandServices().setupPreviewTracks(m_document, tracks, m_document.docData().audioLength());
    return true;
}

bool SvDocCommands::docCommand_previewTrack(bool validate) {
    if (validate) return !selectedTracks().empty();
    SvCurrentDocCommandServices().setupPreviewTracks(m_document, selectedTracks(), 0);
    return true;
}

bool SvDocCommands::docCommand_setAllPauses(bool validate) {
    if (validate) return hasTracks();
    if (const auto setting = SvCurrentDocCommandServices().runPauseSetter(m_document))
        m_document.docData().setAllPausesTo(setting->pause, setting->ignoreGaps, setting->shiftRegions);
    if (SvDocWindow* window = m_document.docWindow()) window->updateDiscDuration();
    return true;
}

bool SvDocCommands::docCommand_insertTrackStart(bool validate) { return validate ? hasAudio() : true; }
bool SvDocCommands::docCommand_insertIndexPoint(bool validate) { return validate ? hasAudio() : true; }
bool SvDocCommands::docCommand_recordAudioFile(bool validate) { return !validate; }
bool SvDocCommands::docCommand_editFadeIn(bool validate) { return !validate; }
bool SvDocCommands::docCommand_editFadeOut(bool validate) { return !validate; }

bool SvDocCommands::docCommand_addRegion(bool validate) {
    if (validate) return true;
    const auto paths = SvCurrentDocCommandServices().chooseFilesToImport();
    if (!paths.empty()) m_document.docData().addRgnsAtEnd_withSinglePaths(paths);
    return true;
}

bool SvDocCommands::docCommand_levelmeter(bool validate) {
    if (!validate) SvCurrentDocCommandServices().openMainLevelMeter();
    return true;
}

bool SvDocCommands::docCommand_validateCommand(int tag) {
    switch (tag) {
        case 1: return engineFree() && hasAudio();
        case 2: return hasAudio();
        case 3: return regionSelected();
        case 4: return !selectedTracks().empty();
        case 10: {
            const SvDocWindow* window = m_document.docWindow();
            return window != nullptr && !window->selectedIndexPoints().empty();
        }
        default: return true;
    }
}

bool SvDocCommands::makeCddaCompliant() {
    SvDocWindow* window = m_document.docWindow();
    return window != nullptr && window->toggleCddaCompliant();
}

void SvDocCommands::showTrackInfo() {
    const auto tracks = selectedTracks();
    if (tracks.empty() || tracks.front()->marker() == nullptr) return;
    SvCurrentDocCommandServices().showMarkerInfo(m_document, *tracks.front()->marker());
    if (SvDocWindow* window = m_document.docWindow()) window->bringToFront();
}

void SvDocCommands::showIndexInfo() {
    SvDocWindow* window = m_document.docWindow();
    if (window == nullptr) return;
    const auto points = window->selectedIndexPoints();
    if (points.empty() || points.front() == nullptr) return;
    SvCurrentDocCommandServices().showMarkerInfo(m_document, *points.front());
    window->bringToFront();
}

bool SvDocument::prepareSavePanel() { return true; }

// While a disc image is being saved, the name of an open document is refused:
// the open document would be replaced under its own window.
bool SvDocument::isValidFilename(const std::string& path) {
    if (!SvIsSavingDiscImage()) return true;
    for (const auto* document : platform::documents::DocumentController::shared().documents()) {
        if (!document->fileName().empty() && document->fileName() == path) {
            SvCurrentAlerts().showForFile("The file \"%@\" is currently open. It can't be replaced. ", path);
            return false;
        }
    }
    if (!fileName().empty() && fileName() == path) {
        SvCurrentAlerts().showForFile("The file \"%@\" is currently open. It can't be replaced. ", path);
        return false;
    }
    return true;
}
