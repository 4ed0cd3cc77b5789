// String tables: parsing never fails silently, and every table that parses
// can be loaded and looked up.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/foundation/string_tables.h"

namespace pf = platform::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  std::string error;
  const auto table = pf::StringTable::parse(text, &error);
  if (!table) {
    fuzz::Require(!error.empty(), "a refused table says why");
    return 0;
  }
  pf::StringTables tables;
  fuzz::Require(tables.loadTable("Fuzz", text, &error), "a table that parses loads");
  // A key read from the text's first line is looked up the way the program does.
  const std::string key(text.substr(0, text.find('\n')));
  const std::string found = tables.localizedString(key, "Fuzz");
  fuzz::Require(table->find(key) != nullptr || found == key, "a missing key answers the key itself");
  return 0;
}
