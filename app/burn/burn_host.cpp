#include "app/burn/burn_host.h"

#include "platform/carbon/folders.h"
#include "platform/foundation/user_defaults.h"

namespace {
SvBurnHost*& installedHost() {
    static SvBurnHost* host = nullptr;
    return host;
}

platform::foundation::UserDefaults& defaults() { return SvBurn_Host().userDefaults(); }
}  // namespace

std::vector<std::shared_ptr<platform::discrecording::Recorder>> SvBurnHost::attachedRecorders() {
    return platform::discrecording::ListAttachedRecorders();
}

platform::foundation::UserDefaults& SvBurnHost::userDefaults() { return platform::foundation::UserDefaults::standard(); }

std::optional<std::filesystem::path> SvBurnHost::cacheFolder() { return platform::carbon::applicationCacheFolder(); }

SvBurnHost& SvBurn_Host() {
    static SvBurnHost fallback;
    return installedHost() ? *installedHost() : fallback;
}

void SvBurn_SetHost(SvBurnHost* host) { installedHost() = host; }

bool SvBurnPrefs::writeCdText() { return defaults().boolForKey("sv_WriteCdText", true); }
bool SvBurnPrefs::writeIndexes() { return defaults().boolForKey("sv_WriteIndexes", true); }
bool SvBurnPrefs::writeUpcEan() { return defaults().boolForKey("sv_WriteUpcEan", true); }
bool SvBurnPrefs::writeIsrc() { return defaults().boolForKey("sv_WriteIsrc", true); }
bool SvBurnPrefs::writePreEmphasis() { return defaults().boolForKey("sv_WritePreEmphasis", false); }
bool SvBurnPrefs::writeScms() { return defaults().boolForKey("sv_WriteScms", false); }
int64_t SvBurnPrefs::burnCompletionAction() { return defaults().integerForKey("sv_BurnComplAction", 1); }

std::optional<std::string> SvBurnPrefs::lastUsedRecorderName() {
    if (!defaults().hasObject("sv_lastUsedRecorderName")) return std::nullopt;
    return defaults().stringForKey("sv_lastUsedRecorderName");
}
void SvBurnPrefs::setLastUsedRecorderName(const std::string& name) { defaults().setString("sv_lastUsedRecorderName", name); }
std::optional<double> SvBurnPrefs::lastUsedRecorderSpeed() {
    if (!defaults().hasObject("sv_lastUsedRecorderSpeed")) return std::nullopt;
    return defaults().realForKey("sv_lastUsedRecorderSpeed");
}
void SvBurnPrefs::setLastUsedRecorderSpeed(double speed) { defaults().setReal("sv_lastUsedRecorderSpeed", speed); }
