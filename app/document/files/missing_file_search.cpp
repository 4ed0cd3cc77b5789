#include "app/document/files/missing_file_search.h"

#include <filesystem>
#include <memory>

#include "app/document/document_services.h"
#include "app/document/files/choose_file_dialog.h"
#include "app/document/files/file_references.h"
#include "app/document/plist_forms.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

namespace {

constexpr const char* kInternalDiscImageName = "bouncedAudio";

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('/');
    std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    return name == "/" ? std::string() : name;
}

// Every entry at every depth below the root is compared with every searched
// name, exactly; folders count as well. Links to folders are not followed,
// so a loop in the tree cannot keep the walk going.
void collectCandidates(const fs::path& root, std::vector<SvFileSearch*>& searches) {
    std::error_code ec;
    fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        const std::string name = walk->path().filename().string();
        for (SvFileSearch* search : searches)
            if (name == search->searchedLastComponent())
                search->addFoundCandidatePath((root / walk->path().lexically_relative(root)).string());
    }
}

}  // namespace

std::optional<SvFileSearch> SvFileSearch::fileSearchWithSearchedPath(const std::string& path,
                                                                     const PropertyList* userDict) {
    const std::string name = lastComponent(path);
    if (path.empty() || name.empty()) return std::nullopt;
    SvFileSearch search;
    search.m_originalPath = path;
    search.m_searchedLastComponent = name;
    search.m_foundCandidatePaths.reserve(4);
    search.m_userDict = userDict;
    if (SvIsRegularFileAtPath(path)) {
        search.m_foundCandidatePaths.push_back(path);
        search.m_choosedPath = path;
    }
    return search;
}

bool SvFileSearch::chooseCandidatePath(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_foundCandidatePaths.size()) return false;
    m_choosedPath = m_foundCandidatePaths[static_cast<size_t>(index)];
    return true;
}

bool SvSearchMissingFiles(std::vector<SvFileSearch*>& searches) {
    if (searches.empty()) return true;
    const auto root = SvChooseSearchRoot(searches.front()->searchedLastComponent());
    if (!root) return false;
    collectCandidates(fs::path(*root), searches);

    for (SvFileSearch* search : searches) {
        if (search->choosedPath()) continue;
        const auto& candidates = search->foundCandidatePaths();
        if (candidates.empty()) {
            if (!SvCurrentAlerts().askContinueLoading(search->searchedLastComponent())) return false;
        } else if (candidates.size() == 1) {
            search->chooseCandidatePath(0);
        } else {
            const int choice = SvChooseAmongPaths(candidates, search->searchedLastComponent());
            if (choice == kSvChooseCancel) return false;
            if (choice >= 0) search->chooseCandidatePath(choice);
        }
    }
    return true;
}

std::optional<std::string> SvSearchMissingFile(const std::string& path) {
    auto search = SvFileSearch::fileSearchWithSearchedPath(path, nullptr);
    if (!search) return std::nullopt;
    if (search->choosedPath()) return search->choosedPath();
    std::vector<SvFileSearch*> searches{&*search};
    if (!SvSearchMissingFiles(searches)) return std::nullopt;
    return search->choosedPath();
}

std::optional<PlistArray> SvRelocateMissingRegionFiles(const PlistArray& regionDicts,
                                                       const std::string& internalAudioFolder) {
    std::vector<SvFileSearch> searches;
    searches.reserve(regionDicts.size());
    for (const PropertyList& regionDict : regionDicts) {
        const PropertyList* fileDict = sv::getDict(regionDict, "sv_AudioFile");
        const PlistArray* paths = fileDict != nullptr ? sv::getArray(*fileDict, "sv_AudioFilePaths") : nullptr;
        const std::string* first = paths != nullptr && !paths->empty() ? paths->front().asString() : nullptr;
        if (first == nullptr) continue;
        std::string path = *first;
        if (path == kInternalDiscImageName) path = (fs::path(internalAudioFolder) / kInternalDiscImageName).string();
        if (auto search = SvFileSearch::fileSearchWithSearchedPath(path, &regionDict))
            searches.push_back(std::move(*search));
    }

    std::vector<SvFileSearch*> missing;
    for (SvFileSearch& search : searches)
        if (!search.choosedPath()) missing.push_back(&search);
    if (!SvSearchMissingFiles(missing)) return std::nullopt;

    PlistArray result;
    result.reserve(searches.size());
    for (const SvFileSearch& search : searches) {
        PropertyList copy = *search.userDict();
        const auto record = search.choosedPath() ? SvAliasDataFromPath(*search.choosedPath()) : std::nullopt;
        PlistDictionary* regionEntries = copy.asDictionary();
        if (record && regionEntries != nullptr) {
            PropertyList fileDict = *sv::getDict(copy, "sv_AudioFile");
            PlistDictionary& fileEntries = *fileDict.asDictionary();
            sv::setArray(fileEntries, "sv_AudioFileRefs", PlistArray{PropertyList(*record)});
            // The record now names the file itself; a local name beside it
            // would make the reader take the same file twice.
            fileEntries.erase("sv_AudioFileLocalPaths");
            sv::setDict(*regionEntries, "sv_AudioFile", std::move(fileDict));
        }
        result.push_back(std::move(copy));
    }
    return result;
}
