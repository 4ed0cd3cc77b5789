#pragma once
// What the document model asks of its surroundings: the document that owns
// the data, the document window's wave handler and the alerts. The window,
// the dialogs and the document object fill these in; tests use fakes. Every
// hook has a quiet default so that the model also runs without a window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"

class SvRegion;
class SvTrackMarker;
class SvUndoManager;

// Posted, with the object going away as sender, to cut the weak references
// to it: the document data, the document window's wave handler, and a
// plug-in chain owner (a region or the document data).
inline constexpr const char* SvNotification_invalidateDocDataRef = "SvNotification_invalidateDocDataRef";
inline constexpr const char* SvNotification_invalidateWaveHandlerRef = "SvNotification_invalidateWaveHandlerRef";
inline constexpr const char* SvNotification_invalidatePiPathRef = "SvNotification_invalidatePiPathRef";


// The document object that owns a document data.
class SvDocumentHost {
public:
    virtual ~SvDocumentHost() = default;
    virtual std::string displayName() const { return {}; }
    // Folder of the document's own audio ("Audio" inside the package).
    virtual std::string internalAudioDirectoryPath() const { return {}; }
    virtual std::string internalBouncedAudioFilePath() const { return {}; }
    virtual void setDocumentDirty(bool) {}
    // Window refresh after a change of that kind.
    virtual void dataChange_structureInit() {}
    virtual void dataChange_structure() {}
    virtual void dataChange_marker() {}
    virtual void dataChange_rgnGraph(bool) {}
    virtual void dataChange_text() {}
    // Hands the engine a fresh playlist when this document is playing.
    virtual void refreshPlaylistIfPlaying() {}
    // Orders the document's window in front of the others, for an alert that
    // belongs to it.
    virtual void bringWindowToFront() {}
    // The track rows selected in the document's window.
    virtual std::vector<SvTrackMarker*> selectedTracks() const { return {}; }
    // The undo manager the document data made for this document; the
    // document data owns it and detaches with null.
    virtual void setUndoManager(SvUndoManager*) {}
    // The import batch for audio files added to the document: one entry per
    // importable file, each one path or the two paths of a split-stereo pair,
    // converted where needed. By default every path is taken as it is.
    virtual std::vector<std::vector<std::string>> importAudioFiles(const std::vector<std::string>& paths) {
        std::vector<std::vector<std::string>> entries;
        for (const auto& path : paths) entries.push_back({path});
        return entries;
    }
};

// The document window's wave handler as far as the document model uses it.
class SvWaveHandler {
public:
    virtual ~SvWaveHandler() = default;
    virtual bool makeRedBookCompliant() const = 0;
    // The region that owns a marker at the disc time on the given lane.
    virtual SvRegion* responsabilityRgn_atPos(int64_t discTime, bool atBottom) = 0;
    // View x of a disc time.
    virtual float locPixelsFromAudioFrames(int64_t discTime) const = 0;
    // Selection shown by the main wave view.
    virtual void doSelectRegion(SvRegion*) {}
    virtual void doDeselectRegion(SvRegion*) {}
    virtual void selectionDidChange_markers() {}
    virtual void invalidateMarkerBars() {}
    virtual void resetMainViewCache(SvRegion*) {}
    // Draws the region anew from its audio: its waveform changed (more of
    // its overview was read, or its gain).
    virtual void updateRegionDisplay(const SvRegion*) {}
    // Around an undo or redo of the document.
    virtual void willUndoChanges() {}
    virtual void didUndoChanges() {}
    virtual void displayWaveView() {}
    virtual void displayWaveOverview() {}

    // The window calls this before its wave handler goes away.
    void send_invalidateWaveHandlerRef() {
        platform::foundation::NotificationCenter::defaultCenter().post(SvNotification_invalidateWaveHandlerRef, this);
    }
};

// The alerts the document model shows. Messages are the keys of the
// "StrMessages" table; `%@` stands for the file's last path component.
struct SvSd2DialogAnswer;
struct SvSd2DialogState;
class SvSd2ResReader;

class SvAlerts {
public:
    virtual ~SvAlerts() = default;
    // One-button alert; with a path its last component replaces `%@`.
    virtual void showForFile(const std::string& messageFormat, const std::string& path) = 0;
    // The open-as-mono question; true when the user picked "Cancel".
    virtual bool askOpenAsMono(const std::string& message, const std::string& path) = 0;
    // "Couldn't find the audio file ..."; true when the user picked "Continue".
    virtual bool askContinueLoading(const std::string& fileName) = 0;
    // One-button alert with its message and informative text.
    virtual void showMessage(const std::string& /*message*/, const std::string& /*informative*/) {}
    // An "OK" / "Cancel" question; true for "OK".
    virtual bool askOkCancel(const std::string& /*message*/, const std::string& /*informative*/) { return true; }
    // The warning that only the first files of a large import are taken;
    // true for "OK" (import those), false for "Cancel".
    virtual bool askImportOnlyFirst(const std::string& /*message*/, const std::string& /*information*/) {
        return true;
    }
    // The modal Sound Designer II import dialog, opened in `state`; false
    // for "Cancel". By default "Import" with every row selected.
    virtual bool runSd2ImportDialog(const SvSd2ResReader& reader, const SvSd2DialogState& state,
                                    SvSd2DialogAnswer& answer);
};

// The plug-in chains of regions and of the mix, as far as the document model
// drives them; `owner` is the region or the document data owning a chain.
class SvPluginChains {
public:
    virtual ~SvPluginChains() = default;
    // Editor window titles follow the owner's new name.
    virtual void pluginOwnerNameWasChanged(const void* /*owner*/) {}
    virtual void closeEditors(const void* /*owner*/) {}
    // Opens the editors that were open when the document was saved.
    virtual void openEditorsIfPending(const void* /*owner*/) {}
    // The owner's chain as its live plug-ins stand now, in the stored form;
    // nothing while no live chain stands for the owner.
    virtual std::optional<platform::foundation::PlistArray> storedChain(const void* /*owner*/) const {
        return std::nullopt;
    }
};
SvPluginChains& SvCurrentPluginChains();
void SvSetPluginChains(SvPluginChains* chains);

// The process-wide alerts; a quiet default (opens as mono, continues loading)
// until the application installs its own. Null restores the default.
SvAlerts& SvCurrentAlerts();
void SvSetAlerts(SvAlerts* alerts);

// The message with `%@` replaced by the path's last component.
std::string SvMessageForFile(const std::string& messageFormat, const std::string& path);
