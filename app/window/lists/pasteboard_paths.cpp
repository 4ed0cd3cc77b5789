#include "app/window/lists/pasteboard_paths.h"

#include <cctype>
#include <sstream>

namespace {

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> SvPasteboard_FilePaths(const std::string& uriList) {
  std::vector<std::string> paths;
  std::istringstream lines(uriList);
  std::string line;
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("file://", 0) == 0) {
      std::string rest = line.substr(7);
      const size_t slash = rest.find('/');
      if (slash == std::string::npos) continue;
      const std::string host = rest.substr(0, slash);
      if (!host.empty() && host != "localhost") continue;  // files of other machines are not ours to open
      std::string path = percentDecoded(rest.substr(slash));
      // A NUL would cut the path short wherever it is passed on.
      if (path.find('\0') == std::string::npos) paths.push_back(std::move(path));
    } else if (line[0] == '/' && line.find('\0') == std::string::npos) {
      paths.push_back(line);
    }
  }
  return paths;
}
