#include "app/document/files/folder_prefs.h"

#include "platform/foundation/user_defaults.h"

using platform::foundation::UserDefaults;

SvFolderPrefs& SvFolderPrefs::shared() {
    static SvFolderPrefs shared;
    return shared;
}

UserDefaults& SvFolderPrefs::defaults() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

std::string SvFolderPrefs::get_Directory_audioFiles() const { return defaults().stringForKey(kAudioFilesFolderKey); }
std::string SvFolderPrefs::get_Directory_svDocFiles() const { return defaults().stringForKey(kDocumentsFolderKey); }

void SvFolderPrefs::set_Directory_audioFiles(const std::string* folder) {
    if (folder != nullptr) defaults().setString(kAudioFilesFolderKey, *folder);
}

void SvFolderPrefs::set_Directory_svDocFiles(const std::string* folder) {
    if (folder != nullptr) defaults().setString(kDocumentsFolderKey, *folder);
}
