#pragma once
// The toolkit's main object: started once per process by its host with the
// start-up information, it loads the resource bundles from the installation's
// resource folder, finds the toolkit's cache folder and registers the user's
// own image files; the host then drives timers and idlers through GPulse.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/foundation/timers.h"

struct GInitInfo {
    char applicationName[256] = "";
    char secondName[256] = "";
    char resourceFolderName[256] = "Res";
    char fourthName[256] = "";
    char imageFolderName[256] = "Image";
    void* userData = nullptr;
    GResourceLookup lookup = nullptr;

    GInitInfo() = default;
    GInitInfo(void* user, const char* name, const char* second);

    void SetApplicationName(const char* text);
    void SetSecondName(const char* text);
    void SetResourceFolderName(const char* text);
    void SetFourthName(const char* text);
    void SetImageFolderName(const char* text);
    void SetLookupFunction(GResourceLookup function) { lookup = function; }
};

// A loaded resource bundle.
struct GBundle {
    std::filesystem::path path;
    void* handle = nullptr;
};

// The steps of the start and the stop that belong to the toolkit's upper
// layers (the rasteriser, the fonts, the drawing defaults, the image index
// and caches). The foundation cannot call up into them, so the upper layers
// hand them over once before the first start (GInstallToolkitSteps); a step
// left empty is skipped.
struct GToolkitSteps {
    std::function<void()> prepareDrawingBuffer;
    // The font cache, the default fonts and the drawing defaults; false when
    // the font cache cannot be made: the toolkit does not start.
    std::function<bool()> startFonts;
    // Both index files are handed over; the step catches its own failures.
    std::function<void(const GFileRef& index, const GFileRef& data)> loadImageIndex;
    // Release the font cache, clear the image cache, free the drawing
    // buffer, clear the numbered images, write the image index back.
    std::function<void()> stop;
};

class GMain {
public:
    static void SetToolkitSteps(GToolkitSteps steps);

    static GMain* Instance();
    virtual ~GMain();

    bool Start(const GInitInfo& info);
    bool Start(void* userData, const char* name, const char* secondName, const char* imageFolder);
    bool Stop();
    bool IsStopped() const { return stopped_; }
    bool IsStarted() const { return started_; }

    const GInitInfo& GetInitInfo() const { return info_; }
    const std::vector<GBundle>& Bundles() const { return bundles_; }
    // The toolkit's cache folder and the two image index files in it.
    const GFileRef& CacheFolder() const { return cacheFolder_; }
    const GFileRef& IndexFile() const { return indexFile_; }
    const GFileRef& DatabaseFile() const { return databaseFile_; }
    // User image files by image name ("Image_12"), first one met per name.
    const std::map<std::string, std::filesystem::path>& UserImages() const { return userImages_; }

    // The folders searched for user images, in order.
    std::vector<std::filesystem::path> UserImageFolders() const;

private:
    GMain() = default;
    void BindResources();
    void LoadBundles();
    void RegisterUserImages();
    void RegisterImageFolder(const std::filesystem::path& folder);

    bool started_ = false;
    bool stopped_ = false;
    GInitInfo info_;
    std::vector<GBundle> bundles_;
    GFileRef cacheFolder_;
    GFileRef indexFile_;
    GFileRef databaseFile_;
    std::map<std::string, std::filesystem::path> userImages_;
};

// The record handed to idlers on every pulse.
GPulseRecord& GGetPulseRecord();
// One toolkit tick: due timers fire, then the enabled idlers run.
void GPulse();

const char* GGetToolkitName();
const char* GGetToolkitDate();
int GGetToolkitVersion();
const char* GGetToolkitVersionString();
