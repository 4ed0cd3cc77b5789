#include "toolkit/foundation/system_queries.h"

#include <unistd.h>

#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/resource_format.h"

namespace {

constexpr int32_t kUndefinedSelector = -5551;

// What this system offers, in the response words the toolkit reads.
int32_t LinuxGestalt(uint32_t selector, int32_t& response) {
    struct Answer {
        uint32_t selector;
        int32_t response;
    };
    static const Answer answers[] = {
        {GFourCC("icmp"), 0x0300},  // image compression present
        {GFourCC("qdrw"), 1 | 2 | 8 | 32},  // colour, deep offscreen, bit 3, long row bytes
        {GFourCC("qd  "), 0x0230},
        {GFourCC("menu"), 2},       // the menu layout with the application menu
        {GFourCC("sysv"), 0x1049},
        {GFourCC("scri"), 0x0710},
        {GFourCC("te  "), 0x0006},
        {GFourCC("thds"), 1},
        {GFourCC("cfrg"), 1},
        {GFourCC("font"), 1},
        {GFourCC("drag"), 1},
        {GFourCC("appr"), 1},
        {GFourCC("apvr"), 0x0110},
        {GFourCC("wind"), 1},
        {GFourCC("os  "), 0x70},
    };
    for (const Answer& a : answers)
        if (a.selector == selector) {
            response = a.response;
            return 0;
        }
    response = 0;
    return kUndefinedSelector;
}

GGestaltFunction gGestalt = LinuxGestalt;

struct Reply {
    bool present;
    int32_t response;
};

Reply Ask(uint32_t selector) {
    int32_t response = 0;
    const bool present = GGestalt(selector, response) == 0;
    return {present, present ? response : 0};
}

bool Bit(uint32_t selector, int bit) {
    const Reply r = Ask(selector);
    return r.present && (r.response & (1 << bit)) != 0;
}

}  // namespace

int32_t GGestalt(uint32_t selector, int32_t& response) { return gGestalt(selector, response); }
void GSetGestaltForTesting(GGestaltFunction function) { gGestalt = function ? function : LinuxGestalt; }

bool GSystemInfo::HasGestaltBits(uint32_t selector, int32_t mask) {
    const Reply r = Ask(selector);
    return r.present && (r.response & mask) == mask;
}

// Function-local statics give each answer its one-time guard.
bool GSystemInfo::HasQuickDraw() {
    static const bool v = [] { const Reply r = Ask(GFourCC("qd  ")); return r.present && r.response != 0; }();
    return v;
}
bool GSystemInfo::QuickDrawAbove100() {
    static const bool v = [] { const Reply r = Ask(GFourCC("qd  ")); return r.present && r.response > 0x100; }();
    return v;
}
int32_t GSystemInfo::QuickDrawVersion() {
    static const int32_t v = Ask(GFourCC("qd  ")).response & 0xFFF;
    return v;
}
int32_t GSystemInfo::ScriptManagerVersion() {
    static const int32_t v = Ask(GFourCC("scri")).response & 0xFFF;
    return v;
}
int32_t GSystemInfo::DisplayManagerVersion() {
    static const int32_t v = Ask(GFourCC("dplv")).response & 0xFFF00;
    return v;
}
bool GSystemInfo::HasMacTCP() {
    static const bool v = Ask(GFourCC("mtcp")).present;
    return v;
}
bool GSystemInfo::HasOpenTransport() {
    static const bool v = Ask(GFourCC("otan")).present;
    return v;
}
int32_t GSystemInfo::OpenTransportVersion() {
    static const int32_t v =
        HasOpenTransport() ? static_cast<int32_t>(static_cast<uint32_t>(Ask(GFourCC("otvr")).response) >> 16) : 0;
    return v;
}
int32_t GSystemInfo::SystemVersion() {
    static const int32_t v = Ask(GFourCC("sysv")).response & 0xFFF;
    return v;
}
bool GSystemInfo::IsSystem8OrLater() { return SystemVersion() >= 0x800; }
bool GSystemInfo::IsSystem7OrLater() { return SystemVersion() >= 0x700; }
int32_t GSystemInfo::TextEditVersion() {
    static const int32_t v = Ask(GFourCC("te  ")).response & 0xFFF;
    return v;
}
bool GSystemInfo::SoundBit7() {
    static const bool v = Bit(GFourCC("snd "), 7);
    return v;
}
bool GSystemInfo::OSBits4To6() {
    static const bool v = HasGestaltBits(GFourCC("os  "), 0x70);
    return v;
}
bool GSystemInfo::HasThreads() {
    static const bool v = Bit(GFourCC("thds"), 0);
    return v;
}
bool GSystemInfo::HasASLM() {
    static const bool v = Ask(GFourCC("aslm")).present;
    return v;
}
bool GSystemInfo::HasCodeFragments() {
    static const bool v = Ask(GFourCC("cfrg")).present;
    return v;
}
bool GSystemInfo::HasQuickDrawGX() {
    static const bool v = Ask(GFourCC("grfx")).present;
    return v;
}
bool GSystemInfo::HasPowerManager() {
    static const bool v = Ask(GFourCC("pmgr")).present;
    return v;
}
bool GSystemInfo::HasMenuAquaLayout() {
    static const bool v = Bit(GFourCC("menu"), 1);
    return v;
}
bool GSystemInfo::QuickDrawBit3() {
    static const bool v = Bit(GFourCC("qdrw"), 3);
    return v;
}
bool GSystemInfo::HasFontManager() {
    static const bool v = Ask(GFourCC("font")).present;
    return v;
}
bool GSystemInfo::DisplayManagerBit0() {
    static const bool v = Bit(GFourCC("dply"), 0);
    return v;
}
bool GSystemInfo::HasDragManager() {
    static const bool v = Bit(GFourCC("drag"), 0);
    return v;
}
bool GSystemInfo::HasAppearance() {
    static const bool v = Ask(GFourCC("appr")).present;
    return v;
}
int32_t GSystemInfo::AppearanceVersion() {
    static const int32_t v = [] {
        if (!HasAppearance()) return 0;
        const Reply r = Ask(GFourCC("apvr"));
        return r.present ? r.response : 0x100;
    }();
    return v;
}
bool GSystemInfo::WindowManagerBit0() {
    static const bool v = Bit(GFourCC("wind"), 0);
    return v;
}
int32_t GSystemInfo::SoundManagerVersion() {
    // The audio layer of this system stands where Sound Manager 3.2 stood.
    static const int32_t v = 0x0302;
    return v;
}
bool GSystemInfo::HasSoundManager3() { return SoundManagerVersion() > 0x2FF; }
int32_t GSystemInfo::TextEncodingConverterVersion() { return 0x0150; }

uint64_t GSystemInfo::CurrentProcess() { return static_cast<uint64_t>(::getpid()); }
uint32_t GSystemInfo::ProcessMode() { return 0; }
std::filesystem::path GSystemInfo::ApplicationFile() { return GExecutablePath(); }

std::filesystem::path GSystemInfo::FileNextToApplication(const std::string& relativeName) {
    const std::filesystem::path exe = GExecutablePath();
    if (exe.empty()) return relativeName;
    GFileRef folder(exe.parent_path());
    if (relativeName.empty()) return folder.Path();
    GFileRef file = folder;
    // A name that does not resolve (or would climb out) still names the place beside the program.
    if (!file.ResolveRelative(relativeName)) return folder.Path() / std::filesystem::path(relativeName).filename();
    return file.Path();
}
