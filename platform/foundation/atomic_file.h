#pragma once

// Writing a file so that a crash or a full disk never loses the last good
// copy: the bytes go to a temporary file in the same folder, which is renamed
// over the old one only when it is complete and flushed.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::foundation {

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace platform::foundation
