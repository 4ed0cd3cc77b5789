// Menus filled from texts that plug-ins supply (their parameters' step
// texts): the first line is an item string, every further line a path and,
// after a tab, a key text. Each path's line is found again by its command
// under the last name of its path, the host's tree has a line for every
// entry, and emptying the menu leaves nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/views/core/menu.h"

namespace {

constexpr long kFirstPathCommand = 1000000;
constexpr size_t kMaxLines = 512;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size() && lines.size() < kMaxLines) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A text handed on as a C string ends at its first NUL.
    const std::string_view line = text.substr(start, end - start);
    lines.emplace_back(line.substr(0, line.find('\0')));
    start = end + 1;
  }
  return lines;
}

// What follows the colon that opens the path's deepest sub-menu.
std::string LastName(const std::string& path) {
  size_t start = 0;
  for (int depth = 0; depth < GMenu::kMaxPathDepth; ++depth) {
    const size_t colon = path.find(':', start);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return path.substr(start);
}

size_t CountTree(const std::vector<platform::appkit::HostMenuItem>& items) {
  size_t count = items.size();
  for (const auto& item : items) count += CountTree(item.items);
  return count;
}

size_t CountEntries(const GMenu& menu) {
  size_t count = menu.CountItems();
  for (unsigned long i = 0; i < menu.CountItems(); ++i)
    if (const GMenu* sub = GMenu::SubMenuOf(menu.GetItem(i))) count += CountEntries(*sub);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(fuzz::AsText(data, size));
  GMenu menu;
  fuzz::Require(menu.AddItems(lines[0].c_str()), "an item string is always taken");
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t tab = lines[i].find('\t');
    const std::string path = lines[i].substr(0, tab);
    const std::string key = tab == std::string::npos ? "" : lines[i].substr(tab + 1);
    const long command = kFirstPathCommand + static_cast<long>(i);
    fuzz::Require(menu.AddItem(path.c_str(), key.c_str(), command, i & 0xF), "a path is always added");
    const GMenuEntry* line = menu.FindItemByCommand(command);
    fuzz::Require(line != nullptr, "a path's line is found by its command");
    const std::string name = LastName(path);
    const char* text = line->GetText();
    if (name == "-") {
      fuzz::Require(text == nullptr, "a lone dash makes a separator");
    } else {
      const std::string shown = name.empty() ? " " : name == "--" ? "-" : name;
      fuzz::Require(text != nullptr && shown == text, "a path's line carries the last name of the path");
    }
  }
  fuzz::Require(CountTree(menu.BuildHostMenu(kFirstPathCommand + 1)) == CountEntries(menu),
                "the host's tree has a line for every entry");
  fuzz::Require(menu.CountChoices(0) >= -1, "choices are counted");
  menu.RemoveItems(0, -1);
  fuzz::Require(menu.CountItems() == 0, "emptying leaves nothing");
  return 0;
}
