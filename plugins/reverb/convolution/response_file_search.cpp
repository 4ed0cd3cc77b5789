#include "plugins/reverb/convolution/response_file_search.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kFolderName = "Impulse Responses";
const char* const kMakerFolders[] = {"Orvane", "Cantrix", "Brastel"};

void AddDataFolder(std::vector<fs::path>& folders, const fs::path& data) {
    if (data.empty() || !data.is_absolute()) return;  // relative XDG entries are ignored
    std::error_code error;
    const auto add = [&](const fs::path& candidate) {
        if (fs::is_directory(candidate, error) &&
            std::find(folders.begin(), folders.end(), candidate) == folders.end())
            folders.push_back(candidate);
    };
    add(data / kFolderName);
    for (const char* maker : kMakerFolders) add(data / maker / kFolderName);
}

bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool InTrash(const fs::path& path) {
    for (const auto& part : path) {
        const std::string s = part.string();
        if (s == ".Trash" || s == "Trash" || s.rfind(".Trash-", 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<fs::path> ImpulseResponseFolders() {
    std::vector<fs::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome) AddDataFolder(folders, dataHome);
    else if (home && *home) AddDataFolder(folders, fs::path(home) / ".local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream dirs(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(dirs, dir, ':');) AddDataFolder(folders, dir);
    return folders;
}

bool AcceptableResponseFile(const fs::path& path, bool followLink) {
    std::error_code error;
    const fs::file_status status = followLink ? fs::status(path, error) : fs::symlink_status(path, error);
    if (error || !fs::is_regular_file(status)) return false;
    const std::uintmax_t size = fs::file_size(path, error);
    return !error && size <= kMaxResponseFileBytes;
}

std::vector<fs::path> FindResponsesByName(const fs::path& folder, const std::string& name, int depth, long maxItems) {
    std::vector<fs::path> hits, trashed;
    if (!PlainFileName(name)) return hits;
    long items = 0;
    // Folders still to look into, with their depth; sorted entries keep the
    // walk's order the same from run to run.
    std::vector<std::pair<fs::path, int>> pending = {{folder, 0}};
    while (!pending.empty() && items < maxItems) {
        const auto [current, level] = pending.back();
        pending.pop_back();
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end && items < maxItems; it.increment(error)) {
            entries.push_back(*it);
            ++items;
        }
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path() > b.path(); });
        for (const auto& entry : entries) {
            std::error_code statusError;
            const fs::file_status status = entry.symlink_status(statusError);
            if (statusError || fs::is_symlink(status)) continue;
            if (fs::is_directory(status)) {
                if (level + 1 < depth) pending.emplace_back(entry.path(), level + 1);
            } else if (entry.path().filename() == name && AcceptableResponseFile(entry.path(), false)) {
                (InTrash(entry.path()) ? trashed : hits).push_back(entry.path());
            }
        }
    }
    std::sort(hits.begin(), hits.end());
    std::sort(trashed.begin(), trashed.end());
    hits.insert(hits.end(), trashed.begin(), trashed.end());
    return hits;
}

std::optional<fs::path> LocateResponseFile(const std::string& storedPath, const std::string& name,
                                           const std::vector<fs::path>& folders) {
    if (!storedPath.empty() && fs::path(storedPath).is_absolute() && AcceptableResponseFile(storedPath, true))
        return fs::path(storedPath);
    for (const fs::path& folder : folders) {
        const auto hits = FindResponsesByName(folder, name);
        if (!hits.empty()) return hits.front();
    }
    return std::nullopt;
}
