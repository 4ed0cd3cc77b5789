#pragma once
// The application's modal alerts: a general runner with up to three buttons,
// thin wrappers for callers with texts of their own, and one function per
// fixed message. Fixed texts are keys of the "StrMessages" table, shown as
// they stand where the table has no translation. Every call blocks until a
// button is pressed.

#include <optional>
#include <string>

namespace platform::documents {
class Document;
}

// 1, 2 or 3 for the first, second or third button. Absent texts are left
// out; with no button the alert shows one default button and answers 1.
int SvAlert_Run(const std::optional<std::string>& message, const std::optional<std::string>& informative,
                const std::optional<std::string>& button1 = std::nullopt,
                const std::optional<std::string>& button2 = std::nullopt,
                const std::optional<std::string>& button3 = std::nullopt);
int SvAlert_Show(const std::string& message);
int SvAlert_ShowWithInfo(const std::string& message, const std::string& informative);
// The format with "%@" filled by the path's last component; without a path
// the format as it is.
int SvAlert_ShowForFile(const std::string& messageFormat, const std::optional<std::string>& path);
bool SvAlert_Acknowledge();
void SvAlert_Nothing();

void SvAlert_BadIsrc();
void SvAlert_EngineInitFailed();
bool SvAlert_MissingAuPlugins();  // true for "OK"
bool SvAlert_ImportLimit();       // true for "OK"
int SvAlert_FileIsOpen(const std::string& fileName);
bool SvAlert_MissingAudioFile(const std::string& fileName);  // true for "Continue"
int SvAlert_PeakUnreadable(const std::string& fileName);
int SvAlert_NotNormalizable(const std::string& fileName);
int SvAlert_BounceInitFailed();
// Before an edited document goes: asks whether to save it and saves it on
// "Save". False for "Cancel" or a save that failed; true, without asking,
// for a document with no unsaved changes.
bool SvAlert_SaveChangesBeforeClosing(platform::documents::Document& document);
// True when the user chose "Cancel"; the caller keeps it as its cancel flag.
bool SvAlert_AskOpenAsMono(const std::string& message, const std::string& path);

// Shows the plug-in cache's alerts (plug-ins disabled at start-up, a damaged
// cache set aside, a plug-in that crashed a validation) as the program's own.
void SvAlert_InstallPluginCacheAlerts();

// Fills a message format: "%@" takes the argument, "%%" is a percent sign,
// and a percent sign before anything else is dropped.
std::string SvAlert_FillFormat(const std::string& format, const std::string& argument);
