// Font families from the Type 1 files in the standard font folders.

#include "platform/carbon/font_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace fs = std::filesystem;

namespace platform::carbon {
namespace {

std::vector<fs::path> gTestFolders;

// Family numbers are 16-bit and positive.
constexpr size_t kMaxFamilies = 32767;

// Sans-serif families the system font prefers, best first.
constexpr const char* kSystemFamilies[] = {"NimbusSans-Regular", "n019003l", "NimbusSanL-Regu"};

bool IsType1File(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".t1" || ext == ".pfb";
}

std::vector<fs::path> ScanFolders(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (it->is_regular_file(error) && IsType1File(it->path())) files.push_back(it->path());
            if (files.size() >= kMaxFamilies) break;
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Walking the font folders costs more than everything else in making the
// start-up fonts, and their contents rarely change while the program runs:
// one walk serves every look-up until a name is not found or the folders
// searched change.
struct FamilyScan {
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    std::vector<std::string> names;  // each file's name without extension
    bool done = false;
};

std::mutex gScanLock;
FamilyScan gScan;

const FamilyScan& Families(bool rescan) {
    std::vector<fs::path> folders = fontFolders();
    if (rescan || !gScan.done || folders != gScan.folders) {
        gScan.files = ScanFolders(folders);
        gScan.names.clear();
        for (const fs::path& file : gScan.files) gScan.names.push_back(file.stem().string());
        gScan.folders = std::move(folders);
        gScan.done = true;
    }
    return gScan;
}

int16_t FindFamily(const FamilyScan& families, const std::string& name) {
    for (size_t i = 0; i < families.names.size(); ++i)
        if (equalFontNames(families.names[i], name)) return static_cast<int16_t>(i + 1);
    return 0;
}

int16_t FamilyNumber(const FamilyScan& families, const std::string& name) {
    if (const int16_t family = FindFamily(families, name)) return family;
    if (!equalFontNames(name, kSystemFontName)) return 0;
    for (const char* preferred : kSystemFamilies)
        if (const int16_t family = FindFamily(families, preferred)) return family;
    return 0;
}

}  // namespace

std::vector<fs::path> fontFolders() {
    if (!gTestFolders.empty()) return gTestFolders;
    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') folders.push_back(fs::path(data) / "fonts");
    else if (home && *home == '/') folders.push_back(fs::path(home) / ".local/share/fonts");
    if (home && *home == '/') folders.push_back(fs::path(home) / ".fonts");
    folders.emplace_back("/usr/local/share/fonts");
    folders.emplace_back("/usr/share/fonts");
    return folders;
}

int16_t fontNumber(const std::string& name) {
    const std::lock_guard<std::mutex> lock(gScanLock);
    if (const int16_t family = FamilyNumber(Families(false), name)) return family;
    // A font installed since the last walk is found by its name.
    return FamilyNumber(Families(true), name);
}

std::string fontName(int16_t family) {
    if (family == 0) return kSystemFontName;
    return fontFile(family).stem().string();
}

fs::path fontFile(int16_t family) {
    if (family <= 0) return {};
    const std::lock_guard<std::mutex> lock(gScanLock);
    const std::vector<fs::path>& families = Families(false).files;
    return static_cast<size_t>(family) <= families.size() ? families[static_cast<size_t>(family) - 1] : fs::path();
}

bool equalFontNames(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

void setFontFoldersForTesting(const std::vector<fs::path>& folders) {
    const std::lock_guard<std::mutex> lock(gScanLock);
    gTestFolders = folders;
    gScan.done = false;
}

}  // namespace platform::carbon
