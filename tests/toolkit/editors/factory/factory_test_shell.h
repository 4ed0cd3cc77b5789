#pragma once
// A built-in plug-in whose editor build is a test's function: the test gets
// the shell (with its control table) and the root view, and lays out what
// it needs with a widget factory. Its parameters cover the binding cases: a
// linear gain, a menu with a unit and a disabled entry, a fixed parameter,
// a menu whose unit is hidden, a ratio menu whose unit holds a colon,
// a parameter with a name too long for a control, a three-way choice for
// radio groups and two ranges with a middle (201 and 8 steps) and a high end for ranges. Images the
// factory names are blank images put into the toolkit's image cache.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "plugin-framework/editor/editor_shell.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/foundation/main.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/root_view.h"

namespace factory_test {

enum Parameter : long {
    kGain = 1, kShape, kLocked, kQuietMenu, kRatio, kLongName, kChoice, kPan, kSeven, kHigh, kParameterEnd
};
constexpr long kControlCount = 40;

// A menu whose unit can be hidden, as a plug-in hides it by format.
class CQuietMenu : public CCTRLMenu {
public:
    using CCTRLMenu::CCTRLMenu;
    void HideUnit() { SetFormatFlags(GetFormatFlags() | kFormatNoUnit); }
};

class CFactoryTestShell : public CEditorShellBasis {
public:
    using Build = std::function<void(CFactoryTestShell&, GView* root)>;

    CFactoryTestShell() : CEditorShellBasis("Factory Test", "FacTest", nullptr, 0) {
        SetPlugInInfo(4334, 0x1, "Test");
        SetSampleRate(44100.0f);
        SetHost(&host);
        SelectConfiguration(1);
    }

    long InitPlugIn() override {
        SetEditorSize(400, 300, kControlCount);
        AddController(new CCTRLLinear("Gain", nullptr, "dB", -12.0f, 12.0f, 240, this, 0, "%.1f", 1));
        auto* shape = new CCTRLMenu("Shape", nullptr, "knee", 3, this, 0, false);
        shape->SetEntry(0, "Soft", 0.0f);
        shape->SetEntry(1, "Hard", 1.0f);
        shape->SetEntry(2, "Clip", 2.0f);
        shape->EnableEntry(1, false);
        AddController(shape);
        auto* locked = new CCTRLLinear("Locked", nullptr, "ms", 0.0f, 100.0f, 100, this, 0, "%.0f", 0);
        locked->AddStateFlags(kCtrlFixed);
        AddController(locked);
        auto* quiet = new CQuietMenu("Quiet", nullptr, "Hz", 4, this, 0, false);
        // The third entry has no text: the menu ends before it.
        quiet->SetEntry(0, "Low", 0.0f);
        quiet->SetEntry(1, "High", 1.0f);
        quiet->SetEntry(2, "", 2.0f);
        quiet->SetEntry(3, "Top", 3.0f);
        quiet->HideUnit();
        AddController(quiet);
        auto* ratio = new CCTRLMenu("Ratio", nullptr, ":1", 2, this, 0, false);
        ratio->SetEntry(0, "2", 2.0f);
        ratio->SetEntry(1, "4", 4.0f);
        AddController(ratio);
        AddController(new CCTRLLinear("A parameter with a very long name indeed", "Long", "%", 0.0f, 100.0f, 100,
                                      this, 0, "%.0f", 0));
        auto* choice = new CCTRLMenu("Choice", nullptr, "", 3, this, 0, false);
        choice->SetEntry(0, "One", 0.0f);
        choice->SetEntry(1, "Two", 1.0f);
        choice->SetEntry(2, "Three", 2.0f);
        AddController(choice);
        AddController(new CCTRLLinear("Pan", nullptr, "", -100.0f, 100.0f, 200, this, 0, "%.0f", 0));
        AddController(new CCTRLLinear("Seven", nullptr, "", 0.0f, 7.0f, 7, this, 0, "%.0f", 0));
        AddController(new CCTRLLinear("High", nullptr, "%", 0.0f, 100.0f, 100, this, 0, "%.0f", 0));
        IndexControllers();
        return 0;
    }
    TConfigurationTable GetConfigurations() override { return kConfigurationSetA; }
    long ProcessBuffers(TBufferList& list) override { return list.frameCount; }
    void ResetDSP() override {}

    void BuildEditor() override {
        if (build) build(*this, GetRootView());
    }

    // Runs the build; 1 when it went through.
    long BuildWith(Build function) {
        build = std::move(function);
        return CreateEditor();
    }

    Build build;
    CTestHost host;
};

// The toolkit started in its own folders with the image cache on.
inline void StartToolkit(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    GMain::Instance()->Stop();
    GMain::Instance()->Start(GInitInfo(nullptr, "Senvola", nullptr));
    GImage::EnableCache();
}

inline void StopToolkit(const std::filesystem::path& home) {
    GImage::ShutdownCache();
    GMain::Instance()->Stop();
    std::filesystem::remove_all(home);
}

// A blank image under the name; a tiled one of columns x rows frames.
inline GRP<GImage> CacheImage(const char* name, long width, long height, long columns = 0, long rows = 0) {
    GRP<GImage> image = columns > 0 ? GImage::CreateTiled(columns, rows, width, height, kPixelFormatARGB)
                                    : GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->SetName(name);
    GImage::AddToCache(image);
    return image;
}

// A cached image of one colour, every pixel written (frames of a tiled one too).
inline GRP<GImage> Filled(const char* name, long width, long height, GRGB colour, long columns = 0, long rows = 0) {
    GRP<GImage> image = CacheImage(name, width, height, columns, rows);
    for (long y = 0; y < image->GetHeight(); ++y)
        for (long x = 0; x < image->GetWidth(); ++x) {
            uint8_t* p = image->GetPtr(x, y);
            p[0] = colour.a;
            p[1] = colour.r;
            p[2] = colour.g;
            p[3] = colour.b;
        }
    return image;
}

}  // namespace factory_test
