#pragma once
// A built-in plug-in with its own editor for the editor shell's tests: on
// the background "wendrisk_background" it places a bar for "Gain", a bar
// for "Mix" bound through its value's linked parameter id, a pop-up menu
// for "Shape", a text entry for "Freq" and one control with two values
// for "Depth" and "Rate". Its controllers record every step and text they
// are given, and a host in front of the engine's records the
// notifications.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"

namespace editor_test {

// ---- The background ----

// The multi-tap delay editor's background, from the wendrisk bundle; the
// editor has its size.
constexpr const char* kBackgroundName = "wendrisk_background";
constexpr long kBackgroundWidth = 733, kBackgroundHeight = 383;

// Starts the toolkit on the bundles the build made, its cache and data
// folders under `home`.
inline bool StartToolkit(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    GSetResourceFolderForTesting(SENVOLA_BUNDLE_DIR);
    GMain::Instance()->Stop();
    return GMain::Instance()->Start(GInitInfo(nullptr, "Senvola", nullptr)) && !GMain::Instance()->Bundles().empty();
}

// Starts the toolkit as StartToolkit does, then puts the program's own fonts
// in place of whatever fonts an earlier test left: editors draw their value
// texts in them.
inline testing::AssertionResult StartToolkitWithProgramFonts(const std::filesystem::path& home,
                                                             GStartupFonts& fonts) {
    if (!StartToolkit(home)) return testing::AssertionFailure() << "the toolkit did not start";
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    if (!GRegisterStartupFonts(fonts)) return testing::AssertionFailure() << "the program's fonts did not register";
    return testing::AssertionSuccess();
}

// The PNG bytes of a record the bundles hold; empty for a name none holds.
inline std::vector<uint8_t> BundledPng(const char* name) {
    const GResFormat* record = nullptr;
    if (!GGetResource(name, &record) || record == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(record->GetData());
    return std::vector<uint8_t>(bytes, bytes + record->GetLength());
}

// ---- The controls ----

// A horizontal bar: the filled part shows value 0; a press or a drag sets
// it from the pointer's x.
class CBar : public GControl {
public:
    static constexpr GRGB kTrack{255, 20, 22, 28}, kFill{255, 230, 160, 40};

    CBar(GView* parent, long id, const Rect& frame, long maximum, long valueCount = 1)
        : GControl(parent, id, frame, id, 0, 0, maximum, valueCount) {}

    GHotSpot HitTestHotSpot(const Point&) override { return {1, 0}; }

    void Draw(GPort* port) override {
        const float width = GetFrame().Width(), height = GetFrame().Height();
        port->GIFill::SetColor(kTrack);
        port->FillRect({0, 0, width, height});
        port->GIFill::SetColor(kFill);
        port->FillRect({0, 0, width * GetNormValue(0), height});
    }

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool, bool) override {
        const float x = GetCurrentMousePoint().x - GetDragOffset().x;
        const long value = static_cast<long>(x / GetFrame().Width() * GetValueRange(0) + 0.5f) + GetMinValue(0);
        SetValue(value, true, true, false, hotSpot.subPart, kMouseEdit);
    }
};

// Parameters in the order of the shell's controllers (from 1).
enum Parameter : long { kGain = 1, kMix, kShape, kFreq, kDepth, kRate, kParameterEnd };
// Control ids (from 7; 0 to 6 are the shell's).
enum Control : long { kGainBar = 7, kMixBar, kShapeMenu, kFreqEntry, kPairBar, kControlCount };

// The bars' places on the background.
constexpr float kBarLeft = 20, kBarWidth = 320, kBarHeight = 24;
constexpr float kGainTop = 30, kMixTop = 70, kPairTop = 150;

// Keeps every step and text a controller is given.
struct CallLog {
    struct Call {
        long index;
        long step;  // -1 for a text
        std::string text;
        long reason;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

class CLoggedLinear : public CCTRLLinear {
public:
    CLoggedLinear(CallLog& log, const char* name, const char* unit, float min, float max, long steps,
                  CPlugInShell* shell)
        : CCTRLLinear(name, nullptr, unit, min, max, steps, shell, 0, "%.1f", 1), log_(log) {}
    void SetStep(long step, long reason, CDEPDependency* sender) override {
        log_.calls.push_back({GetIndex(), step, {}, reason});
        CCTRLLinear::SetStep(step, reason, sender);
    }
    bool SetText(const char* text, long reason) override {
        log_.calls.push_back({GetIndex(), -1, text, reason});
        return CCTRLLinear::SetText(text, reason);
    }

private:
    CallLog& log_;
};

// A menu whose unit can be hidden, as a plug-in hides it by format.
class CShapeMenu : public CCTRLMenu {
public:
    using CCTRLMenu::CCTRLMenu;
    void HideUnit(bool hide) {
        SetFormatFlags(hide ? (GetFormatFlags() | kFormatNoUnit) : (GetFormatFlags() & ~uint32_t{kFormatNoUnit}));
    }
};

// Records the notifications and hands them on to the host in front of which
// it stands.
class CNoticeRecorder : public CHost {
public:
    struct Notice {
        long index;
        long code;
        bool operator==(const Notice&) const = default;
    };
    CHost* inner = nullptr;
    std::vector<Notice> notices;

    void Notify(long index, long code) override {
        notices.push_back({index, code});
        if (inner) inner->Notify(index, code);
    }
    void PrepareNotify(long index) override {
        if (inner) inner->PrepareNotify(index);
    }
    void GetTempoInfo(long position, long frames, int32_t* record) override {
        if (inner) inner->GetTempoInfo(position, frames, record);
    }
    float GetChannelPosition(long layout, long channel) override {
        return inner ? inner->GetChannelPosition(layout, channel) : kNoChannelPosition;
    }
};

class CEditorTestShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 4333;
    static constexpr unsigned long kOwnEditor = 0x1;
    enum class BuildFault { none, noMemory, unregisteredId, foreign };

    CEditorTestShell() : CEditorShellBasis("Editor Test", "EdTest", nullptr, 0) {
        SetPlugInInfo(kPlugInId, kOwnEditor, "Test");
        SetSampleRate(44100.0f);
    }
    ~CEditorTestShell() override {
        if (opened == this) opened = nullptr;
    }

    long InitPlugIn() override {
        SetEditorSize(kBackgroundWidth, kBackgroundHeight, kControlCount);
        if (GetHost() != &recorder) {
            recorder.inner = GetHost();
            SetHost(&recorder);
        }
        AddController(new CLoggedLinear(log, "Gain", "dB", -12.0f, 12.0f, 240, this));
        AddController(new CLoggedLinear(log, "Mix", "%", 0.0f, 100.0f, 100, this));
        auto* shape = new CShapeMenu("Shape", nullptr, "knee", 3, this, 0, false);
        shape->SetEntry(0, "Soft", 0.0f);
        shape->SetEntry(1, "Hard", 1.0f);
        shape->SetEntry(2, "Clip", 2.0f);
        AddController(shape);
        AddController(new CLoggedLinear(log, "Freq", "Hz", 20.0f, 2020.0f, 100, this));
        AddController(new CLoggedLinear(log, "Depth", "%", 0.0f, 100.0f, 100, this));
        AddController(new CLoggedLinear(log, "Rate", "Hz", 0.0f, 10.0f, 100, this));
        IndexControllers();
        return 0;
    }
    TConfigurationTable GetConfigurations() override { return kConfigurationSetA; }
    long ProcessBuffers(TBufferList& list) override { return list.frameCount; }
    void ResetDSP() override {}

    void BuildEditor() override {
        ++builds;
        switch (fault) {
            case BuildFault::noMemory: throw std::bad_alloc();
            case BuildFault::foreign: throw 17;
            default: break;
        }
        GView* background = CreateBackground(backgroundName.c_str(), 1, 0, 0);
        auto* gain = new CBar(background, kGainBar, {kBarLeft, kGainTop, kBarLeft + kBarWidth, kGainTop + kBarHeight},
                              GetParameterMaxStep(kGain));
        gain->SetValueParamId(kGain, 0);
        RegisterControl(gain, kGainBar);
        // No parameter id: the value names its parameter by its linked id.
        auto* mix = new CBar(background, kMixBar, {kBarLeft, kMixTop, kBarLeft + kBarWidth, kMixTop + kBarHeight},
                             GetParameterMaxStep(kMix));
        mix->GetValueObject(0)->SetLinkedParameterId(kMix);
        RegisterControl(mix, kMixBar);

        GView::TInfo menuInfo;
        menuInfo.Set(kShapeMenu, 20, 110, 100, 24, true, true, false, false, false, false);
        auto* shape = new GPopUpMenu(background, menuInfo, kShapeMenu, {0, 0, 100, 24}, {0, 0}, true, false, false);
        shape->SetValueRange(0, 0, GetParameterMaxStep(kShape), 0);
        shape->SetValueParamId(kShape, 0);
        RegisterControl(shape, kShapeMenu);

        // A text entry: its value is of the text kind.
        auto* freq = new CBar(background, kFreqEntry, {140, 110, 340, 134}, GetParameterMaxStep(kFreq));
        freq->SetValueObject(GValue::Create(nullptr, nullptr, kTextKind, 0, GetParameterMaxStep(kFreq), 0), 0);
        freq->SetValueParamId(kFreq, 0);
        RegisterControl(freq, kFreqEntry);

        auto* pair = new CBar(background, kPairBar, {kBarLeft, kPairTop, kBarLeft + kBarWidth, kPairTop + kBarHeight},
                              GetParameterMaxStep(kDepth), 2);
        pair->SetValueParamId(kDepth, 0);
        pair->SetValueParamId(kRate, 1);
        RegisterControl(pair, kPairBar);

        if (fault == BuildFault::unregisteredId) RegisterControl(pair, kControlCount);
    }

    long RootQuery2() override { return rootAnswer; }
    long rootAnswer = 0;
    void OnCustomMessage2(long valueId, long id, long value) override {
        customMessages.push_back({id, valueId, value});
    }
    void ControlsUpdated(long parameter, long controlId) override { updates.push_back({parameter, controlId}); }
    void EditorOpened() override {
        ++openings;
        opened = this;
    }

    // The value kind of a text entry.
    static constexpr long kTextKind = 1;

    std::string backgroundName = kBackgroundName;
    BuildFault fault = BuildFault::none;
    int builds = 0;
    int openings = 0;
    CallLog log;
    CNoticeRecorder recorder;
    struct Custom {
        long id, valueId, value;
        bool operator==(const Custom&) const = default;
    };
    std::vector<Custom> customMessages;
    struct Update {
        long parameter, controlId;
        bool operator==(const Update&) const = default;
    };
    std::vector<Update> updates;

    // The shell whose editor was opened last (the engine makes and owns it).
    static inline CEditorTestShell* opened = nullptr;
};

inline CPlugInShell* MakeEditorTestShell(int32_t) { return new CEditorTestShell; }

}  // namespace editor_test
