#pragma once
// Time formats: frame counts at 44100 Hz shown and typed in one of eleven
// formats, the shared formatter, the format names stored in preferences and
// the time-format menu.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The formatter of every time field, list and counter.
class SvFormatter {
public:
    SvFormatter();

    // Formats 1..11 are stored; anything else is refused. True when the
    // stored format changed.
    bool setTimeFormat(int32_t format);
    int32_t timeFormat() const { return m_currTimeFormat; }
    bool canBeNegative() const { return m_canBeNegative; }
    void setCanBeNegative(bool flag) { m_canBeNegative = flag; }

    // Text of a frame count in the current format; nothing outside 1..11.
    std::optional<std::string> stringForAudioFrames(int64_t frames) const;

    // The text of one format whatever the current one is.
    static std::string stringForAudioFrames_Msf75(int64_t frames);
    static std::string stringForCddaBlocks_Msf75(int32_t cdFrames);
    static std::string stringForObjectValue_75(int64_t frames);
    static std::string stringForObjectValue_Msf44100(int64_t frames);
    static std::string stringForObjectValue_Msf1000(int64_t frames);
    static std::string stringForVideoFormat(int64_t frames, int32_t format);  // formats 6..11

    // Parses typed text (minutes:seconds:CD frames, or plain CD frames while
    // format 4 is chosen) into frames. The count is kept in 64 bits
    // throughout so that long times keep every frame.
    struct ParseResult {
        bool ok = false;
        int64_t frames = 0;
        std::string errorDescription;
    };
    ParseResult getObjectValue(const std::string& text) const;

    // Whether a partly typed text may stand.
    bool isPartialStringValid(const std::string& text) const;

private:
    bool m_msfPlainFrames = false;  // the typed form is "%f" after format 4
    int32_t m_currTimeFormat = 5;
    bool m_canBeNegative = true;
};

SvFormatter& SvSharedFormatter();
int32_t SvSharedTimeFormat();
std::string SvStringFromAudioFrames(int64_t frames);

// Format number <-> stored key name ("Unknown" / 0 for what is not known).
std::string SvTimeFormatName(int32_t format);
int32_t SvTimeFormatFromName(const std::string& name);

std::string SvStringFromMegabytes(double megabytes);
std::string SvStringFromDecibels(double decibels);

// The time-format menu as plain data: the caller's menu layer shows it.
struct SvTimeFormatMenuItem {
    std::string title;
    int32_t tag = 0;  // format + 50
    bool checked = false;
};

class SvTimeFormatMenu {
public:
    static std::vector<SvTimeFormatMenuItem> createTimeFormatMenu();
    static int32_t getSelectedTimeFormat(int32_t tag) { return tag - 50; }
    static void checkTimeFormat(int32_t format, bool on, std::vector<SvTimeFormatMenuItem>& menu);
};

// The choice made in the wave view's pop-up time menu.
class SvTimeFormatMenuHelper {
public:
    SvTimeFormatMenuHelper(int32_t format, int32_t mode) : m_currFormat(format), m_timeMode(mode) {}
    void timeFormatSelected(int32_t tag) { m_currFormat = SvTimeFormatMenu::getSelectedTimeFormat(tag); }
    void timeModeSelected() { m_timeMode = m_timeMode == 0 ? 1 : 0; }
    int32_t currFormat() const { return m_currFormat; }
    int32_t timeMode() const { return m_timeMode; }

private:
    int32_t m_currFormat;
    int32_t m_timeMode;
};
