#pragma once
// The string literals of a C++ source file, as a test reads them to check
// what the program would show: comments are skipped, adjacent literals are
// joined as the compiler joins them, and the common escapes are undone.

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace source_literals {

struct Literal {
  std::string text;
  std::string before;  // the code just before it, to tell what takes it
};

inline std::string unescaped(const std::string& body) {
  std::string text;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      text += body[i];
      continue;
    }
    const char c = body[++i];
    text += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return text;
}

inline std::vector<Literal> literalsOf(const std::string& path) {
  std::ifstream in(path);
  const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Literal> found;
  std::string code_outside;  // the code seen so far, literals and comments left out
  bool joining = false;      // only blanks since the last literal
  for (size_t i = 0; i < code.size();) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (code.compare(i, 2, "/*") == 0) {
      const size_t end = code.find("*/", i + 2);
      if (end == std::string::npos) break;
      i = end + 2;
      continue;
    }
    if (code[i] == '\'') {  // a character literal, which may hold a quote
      size_t j = i + 1;
      while (j < code.size() && code[j] != '\'') j += code[j] == '\\' ? 2 : 1;
      i = j + 1;
      joining = false;
      continue;
    }
    if (code[i] == '"') {
      size_t j = i + 1;
      while (j < code.size() && code[j] != '"') j += code[j] == '\\' ? 2 : 1;
      const std::string text = unescaped(code.substr(i + 1, j - i - 1));
      if (joining && !found.empty())
        found.back().text += text;
      else
        found.push_back({text, code_outside.substr(code_outside.size() > 40 ? code_outside.size() - 40 : 0)});
      joining = true;
      i = j + 1;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(code[i]))) joining = false;
    code_outside += code[i];
    ++i;
  }
  return found;
}

// Names of the platform the texts were first written for, which a user of
// this system does not meet: its plug-in format, its file manager, its
// system and its command key.
inline bool namesAnotherPlatform(const std::string& text) {
  static const std::regex words(R"(\b(Audio ?Units?|AUs?|Finder|Mac ?OS|Macintosh|Cmd)\b|\xE2\x8C\x98)");
  return std::regex_search(text, words);
}

}  // namespace source_literals
