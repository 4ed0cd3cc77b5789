#include "toolkit/foundation/main.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>

#include "toolkit/foundation/system_queries.h"
#include "toolkit/foundation/text_conversions.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<GMain> gMain;
GPulseRecord gPulseRecord;

void CopyField(char (&field)[256], const char* text) {
    if (text == nullptr) {
        field[0] = '\0';
        return;
    }
    std::strncpy(field, text, 255);
    field[255] = '\0';
}

// A bundle is taken only from a regular file that the owner alone can
// change: anyone else able to write it could put code into the program.
bool IsTrustworthyFile(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return false;
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return false;
    return info.st_uid == ::getuid() || info.st_uid == 0;
}

std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

fs::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? fs::path(home) / fallbackUnderHome : fs::path();
}

}  // namespace

GInitInfo::GInitInfo(void* user, const char* name, const char* second) : userData(user) {
    CopyField(applicationName, name);
    CopyField(secondName, second);
}

void GInitInfo::SetApplicationName(const char* text) { CopyField(applicationName, text); }
void GInitInfo::SetSecondName(const char* text) { CopyField(secondName, text); }
void GInitInfo::SetResourceFolderName(const char* text) { CopyField(resourceFolderName, text); }
void GInitInfo::SetFourthName(const char* text) { CopyField(fourthName, text); }
void GInitInfo::SetImageFolderName(const char* text) { CopyField(imageFolderName, text); }

namespace {
// Never destroyed: the main object's destructor runs after other statics.
GToolkitSteps& toolkitSteps() {
    static GToolkitSteps* steps = new GToolkitSteps;
    return *steps;
}

void runStep(const std::function<void()>& step) {
    if (step) step();
}
}  // namespace

void GMain::SetToolkitSteps(GToolkitSteps steps) { toolkitSteps() = std::move(steps); }

GMain* GMain::Instance() {
    if (!gMain) gMain.reset(new (std::nothrow) GMain);
    gPulseRecord.main = gMain.get();
    return gMain.get();
}

GMain::~GMain() {
    // At exit the upper layers' objects may be gone already: only the
    // foundation's own part of the stop runs.
    toolkitSteps() = GToolkitSteps();
    try {
        Stop();
    } catch (...) {
    }
    started_ = false;
    bundles_.clear();
}

bool GMain::Start(const GInitInfo& info) {
    stopped_ = false;
    if (started_) return true;
    info_ = info;
    if (info_.lookup == nullptr) info_.lookup = GFindResourceInBundles;
    const GToolkitSteps& steps = toolkitSteps();
    runStep(steps.prepareDrawingBuffer);
    if (steps.startFonts && !steps.startFonts()) return false;
    started_ = true;
    BindResources();
    RegisterUserImages();
    if (steps.loadImageIndex) steps.loadImageIndex(indexFile_, databaseFile_);
    return true;
}

bool GMain::Start(void* userData, const char* name, const char* secondName, const char* imageFolder) {
    GInitInfo info(userData, name, secondName);
    info.SetImageFolderName(imageFolder);
    return Start(info);
}

bool GMain::Stop() {
    if (stopped_) return true;
    try {
        runStep(toolkitSteps().stop);
    } catch (...) {
    }
    userImages_.clear();
    // The bundles stay loaded: records handed out earlier keep their bytes.
    bundles_.clear();
    stopped_ = true;
    started_ = false;
    return true;
}

void GMain::BindResources() {
    int32_t answer = 0;
    if (GGestalt(GFourCC("icmp"), answer) != 0) return;
    if (GGestalt(GFourCC("qdrw"), answer) != 0) return;

    const fs::path caches = XdgFolder("XDG_CACHE_HOME", ".cache");
    cacheFolder_ = GFileRef();
    if (!caches.empty()) {
        const fs::path folder = caches / "Cantrix";
        std::error_code error;
        fs::create_directories(folder, error);
        if (!error && fs::is_directory(folder, error)) cacheFolder_ = GFileRef(folder);
    }
    const std::string base = std::string(info_.applicationName).substr(0, 251);
    if (!cacheFolder_.Path().empty()) {
        indexFile_ = GFileRef(cacheFolder_.Path() / (base + ".idx"));
        databaseFile_ = GFileRef(cacheFolder_.Path() / (base + ".db"));
    }
    LoadBundles();
}

void GMain::LoadBundles() {
    const fs::path folder = GResourceFolder();
    if (folder.empty()) return;
    for (const fs::path& path : SortedEntries(folder)) {
        const std::string name = path.filename().string();
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".res") != 0) continue;
        if (!IsTrustworthyFile(path)) continue;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) continue;
        if (dlsym(handle, kBundleLookupSymbol) == nullptr) {
            dlclose(handle);
            continue;
        }
        bundles_.push_back(GBundle{path, handle});
    }
}

std::vector<fs::path> GMain::UserImageFolders() const {
    std::vector<fs::path> folders;
    const fs::path relative = fs::path("Cantrix") / info_.imageFolderName;
    const fs::path user = XdgFolder("XDG_DATA_HOME", ".local/share");
    if (!user.empty()) folders.push_back(user / relative);
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string entry; std::getline(list, entry, ':');)
        if (!entry.empty() && entry.front() == '/') folders.push_back(fs::path(entry) / relative);
    const fs::path resources = GResourceFolder();
    if (!resources.empty()) folders.push_back(resources / info_.imageFolderName);
    return folders;
}

void GMain::RegisterUserImages() {
    for (const fs::path& folder : UserImageFolders()) {
        std::error_code error;
        if (fs::is_directory(folder, error)) RegisterImageFolder(folder);
    }
}

void GMain::RegisterImageFolder(const fs::path& folder) {
    const std::string folderName = folder.filename().string();
    for (const fs::path& path : SortedEntries(folder)) {
        const std::string fileName = path.filename().string();
        if (!GGlobMatches("*.png", fileName)) continue;
        const std::string baseName = fileName.substr(0, fileName.size() - 4);
        const std::string imageName = folderName + "_" + GLongToString(GStringToLong(baseName));
        userImages_.emplace(imageName, path);  // the first one met wins
    }
}

GPulseRecord& GGetPulseRecord() { return gPulseRecord; }

void GPulse() {
    GTimerMixin::FireAll();
    GIdlerMixin::PulseAll(gPulseRecord);
}

const char* GGetToolkitName() { return "Tavora2 2.20"; }
const char* GGetToolkitDate() { return "May 15 2008 / 10:57:53"; }
int GGetToolkitVersion() { return 220; }
const char* GGetToolkitVersionString() {
    static const std::string text = std::string(GGetToolkitName()) + " " + GGetToolkitDate();
    return text.c_str();
}
