#pragma once
// Finding audio files that are not where a document says: the user names a
// root folder, the tree below it is searched for files of the same name, and
// the user picks when more than one turns up.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/property_list.h"

// One file being looked for.
class SvFileSearch {
public:
    // Nothing when the path has no last component. A regular file that exists
    // at the path is its first candidate and is chosen at once.
    static std::optional<SvFileSearch> fileSearchWithSearchedPath(const std::string& path,
                                                                  const platform::foundation::PropertyList* userDict);

    void addFoundCandidatePath(const std::string& path) { m_foundCandidatePaths.push_back(path); }
    // Chooses the candidate; false for an index outside the candidates.
    bool chooseCandidatePath(int index);

    const std::string& originalPath() const { return m_originalPath; }
    const std::string& searchedLastComponent() const { return m_searchedLastComponent; }
    const std::vector<std::string>& foundCandidatePaths() const { return m_foundCandidatePaths; }
    const std::optional<std::string>& choosedPath() const { return m_choosedPath; }
    // The caller's record that goes with this search; not owned.
    const platform::foundation::PropertyList* userDict() const { return m_userDict; }

private:
    SvFileSearch() = default;
    std::string m_originalPath;
    std::string m_searchedLastComponent;
    std::vector<std::string> m_foundCandidatePaths;
    std::optional<std::string> m_choosedPath;
    const platform::foundation::PropertyList* m_userDict = nullptr;
};

// Searches a user-chosen root folder for every search. True when the searches
// ran to the end (some may stay without a choice), false when the user
// cancelled.
bool SvSearchMissingFiles(std::vector<SvFileSearch*>& searches);
// The chosen path for one missing file; nothing when cancelled or not chosen.
std::optional<std::string> SvSearchMissingFile(const std::string& path);

// The pass that documents of the first version go through before their
// regions are built: every region's audio file is looked for again from its
// stored path, and the user finds the missing ones. Answers the rewritten
// region dictionaries, nothing when the user cancelled.
std::optional<platform::foundation::PlistArray> SvRelocateMissingRegionFiles(
    const platform::foundation::PlistArray& regionDicts, const std::string& internalAudioFolder);
