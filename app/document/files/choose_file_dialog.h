#pragma once
// The candidate chooser shown when a document's audio file is missing and
// several files could replace it, and the root-folder panel that starts a
// search for it. Both are modal and shown by the application through
// SvFileSearchDialogs; this file holds what they show and what they answer,
// so that the model decides everything without a window.

#include <optional>
#include <string>
#include <vector>

#include "app/document/files/file_ref.h"

// Result codes of the chooser: a row number (0 or more) chooses that row.
inline constexpr int kSvChooseCancel = -1;
inline constexpr int kSvChooseSkip = -2;

class SvDlogChooseFile {
public:
    static constexpr const char* kPathColumn = "path_column";

    // Nothing for a missing array. The name is the file being replaced.
    static std::optional<SvDlogChooseFile> withFileRefArray(const std::vector<SvFileRef>* refs,
                                                            const std::string& toReplace);
    static std::optional<SvDlogChooseFile> withFilePathArray(const std::vector<std::string>* paths,
                                                             const std::string& toReplace);

    // What the window shows once loaded.
    void awakeFromNib();
    const std::string& headerText() const { return m_headerText; }
    const std::string& messageText() const { return m_messageText; }
    const std::string& searchedFile() const { return m_searchedFile; }
    bool elementsAreFileRefs() const { return m_elementsAreFileRefs; }

    // The table's data source.
    int numberOfRows() const;
    // The row's path for the path column; nothing for another column or row.
    std::optional<std::string> objectValue(const std::string& columnIdentifier, int row) const;

    // The buttons: each ends the modal run with its code.
    void doChooseButton(int selectedRow) { m_result = selectedRow >= 0 ? selectedRow : kSvChooseCancel; }
    void doSkipButton() { m_result = kSvChooseSkip; }
    void doCancelButton() { m_result = kSvChooseCancel; }
    int result() const { return m_result; }

    bool applyToAllEnabled() const { return m_applyToAllEnabled; }
    void setApplyToAll(bool on) { m_applyToAll = on; }
    bool applyToAllIsOn() const { return m_applyToAll; }

private:
    SvDlogChooseFile() = default;
    std::string m_headerText;
    std::string m_messageText;
    std::string m_searchedFile;
    std::vector<SvFileRef> m_fileRefArr;
    std::vector<std::string> m_pathArr;
    bool m_elementsAreFileRefs = false;
    bool m_applyToAllEnabled = false;
    bool m_applyToAll = false;
    int m_result = kSvChooseCancel;
};

// What the root-folder panel is opened with.
struct SvRootFolderPanel {
    std::string title;
    std::string message;
    std::string prompt;
    std::string startFolder;
};

// The modal windows of the search; the application shows real ones, tests
// answer from a script.
class SvFileSearchDialogs {
public:
    virtual ~SvFileSearchDialogs() = default;
    // Shows the chooser until one of its buttons ends it (the dialog then
    // holds the result). False when the window cannot be loaded.
    virtual bool runChooseFile(SvDlogChooseFile& dialog) = 0;
    // Shows the root-folder panel: folders only, one selection. Answers the
    // chosen folder, nothing for Cancel; `closedIn` is set to the folder the
    // panel showed when it closed.
    virtual std::optional<std::string> runRootFolderPanel(const SvRootFolderPanel& panel, std::string& closedIn) = 0;
};

// The process-wide dialogs; a default that cancels every question until the
// application installs its own. Null restores the default.
SvFileSearchDialogs& SvCurrentFileSearchDialogs();
void SvSetFileSearchDialogs(SvFileSearchDialogs* dialogs);

// Shows the chooser over candidate references: 1 when one was chosen, 2 when
// it was chosen with "apply to all" ticked (the choice is written out in
// both cases), -1 for Cancel (also without candidates or a window), -2 for
// Skip.
int SvChooseAmongAliasCandidates(const std::vector<platform::carbon::FileRef>& candidates,
                                 platform::carbon::FileRef* chosen, const std::string& missingName);
// Shows the chooser over candidate paths: the chosen index, -1 for Cancel
// (also for no candidates or no window), -2 for Skip.
int SvChooseAmongPaths(const std::vector<std::string>& candidates, const std::string& missingName);

// The root folder for searching a missing file; nothing when cancelled. The
// panel opens where it was last closed in this process (at first the home
// folder).
std::optional<std::string> SvChooseSearchRoot(const std::string& missingName);
// Forgets where the panel was last closed.
void SvResetSearchRootMemory();
