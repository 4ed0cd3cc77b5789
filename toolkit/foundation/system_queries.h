#pragma once
// The toolkit's questions to the operating system: feature and version
// queries by four-character selector, answered for Linux, and facts about
// the running process. Each answer is computed once and kept for the run.

#include <cstdint>
#include <filesystem>
#include <string>

// 0 and the response for a known selector; -5551 (undefined selector) else.
int32_t GGestalt(uint32_t selector, int32_t& response);
using GGestaltFunction = int32_t (*)(uint32_t selector, int32_t& response);
// Tests replace the answering function; null restores the built-in one.
// Answers already kept are not asked again.
void GSetGestaltForTesting(GGestaltFunction function);

class GSystemInfo {
public:
    static bool HasGestaltBits(uint32_t selector, int32_t mask);
    static bool HasQuickDraw();
    static bool QuickDrawAbove100();
    static int32_t QuickDrawVersion();
    static int32_t ScriptManagerVersion();
    static int32_t DisplayManagerVersion();
    static bool HasMacTCP();
    static bool HasOpenTransport();
    static int32_t OpenTransportVersion();
    static int32_t SystemVersion();
    static bool IsSystem8OrLater();
    static bool IsSystem7OrLater();
    static int32_t TextEditVersion();
    static bool SoundBit7();
    static bool OSBits4To6();
    static bool HasThreads();
    static bool HasASLM();
    static bool HasCodeFragments();
    static bool HasQuickDrawGX();
    static bool HasPowerManager();
    static bool HasMenuAquaLayout();
    static bool QuickDrawBit3();
    static bool HasFontManager();
    static bool DisplayManagerBit0();
    static bool HasDragManager();
    static bool HasAppearance();
    static int32_t AppearanceVersion();
    static bool WindowManagerBit0();
    static int32_t SoundManagerVersion();
    static bool HasSoundManager3();
    static bool HasTextEncodingConverter() { return true; }
    static int32_t TextEncodingConverterVersion();
    static bool HasNavServices() { return true; }
    static uint64_t CurrentProcess();
    static uint32_t ProcessMode();
    static std::filesystem::path ApplicationFile();
    static std::filesystem::path FileNextToApplication(const std::string& relativeName);
    static std::filesystem::path ApplicationFolder() { return FileNextToApplication(""); }
    static std::string GetProcessName() { return {}; }
};
