#pragma once
// Switches the process to a locale that writes decimal commas for the
// lifetime of the guard: an installed one, or one compiled with localedef
// into a temporary folder, removed again with the guard.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class CCommaDecimalLocale {
public:
    CCommaDecimalLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                return;
            }
        std::string pattern = ::testing::TempDir() + "locale-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        const std::string command = "localedef -i de_DE -f ISO-8859-1 '" + folder_ + "/de_DE' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", folder_.c_str(), 1);
        active_ = std::setlocale(LC_ALL, "de_DE") != nullptr;
    }
    ~CCommaDecimalLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    CCommaDecimalLocale(const CCommaDecimalLocale&) = delete;
    CCommaDecimalLocale& operator=(const CCommaDecimalLocale&) = delete;

    bool Active() const { return active_; }

private:
    std::string saved_;
    std::string folder_;
    bool active_ = false;
};
