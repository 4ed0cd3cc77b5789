#pragma once
// The folders the open panels remember: the last folder of audio files and
// the last folder of documents, kept in the user defaults.

#include <string>

namespace platform::foundation {
class UserDefaults;
}

class SvFolderPrefs {
public:
    static constexpr const char* kAudioFilesFolderKey = "sv_Directory_audioFiles";
    static constexpr const char* kDocumentsFolderKey = "sv_Directory_svDocFiles";

    // Null: the process's user defaults.
    explicit SvFolderPrefs(platform::foundation::UserDefaults* defaults = nullptr) : m_defaults(defaults) {}
    static SvFolderPrefs& shared();
    // Tests point the shared preferences at their own defaults; null goes
    // back to the process's.
    void setDefaults(platform::foundation::UserDefaults* defaults) { m_defaults = defaults; }

    // Empty when never set.
    std::string get_Directory_audioFiles() const;
    std::string get_Directory_svDocFiles() const;
    // Null is ignored; the defaults are written at once.
    void set_Directory_audioFiles(const std::string* folder);
    void set_Directory_svDocFiles(const std::string* folder);

private:
    platform::foundation::UserDefaults& defaults() const;
    platform::foundation::UserDefaults* m_defaults;
};
