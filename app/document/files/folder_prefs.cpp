#include "app/document/files/folder_prefs.h"

#include "platform/foundation/user_defaults.h"

using platform::foundation::UserDefaults;

SvPrefsSv3& SvPrefsSv3::sharedPrefs_sv3() {
    static SvPrefsSv3 shared;
    return shared;
}

UserDefaults& SvPrefsSv3::defaults() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

std::string SvPrefsSv3::get_Directory_audioFiles() const { return defaults().stringForKey(kAudioFilesFolderKey); }
std::string SvPrefsSv3::get_Directory_svDocFiles() const { return defaults().stringForKey(kDocumentsFolderKey); }

void SvPrefsSv3::set_Directory_audioFiles(const std::string* folder) {
    if (folder != nullptr) defaults().setString(kAudioFilesFolderKey, *folder);
}

void SvPrefsSv3::set_Directory_svDocFiles(const std::string* folder) {
    if (folder != nullptr) defaults().setString(kDocumentsFolderKey, *folder);
}
