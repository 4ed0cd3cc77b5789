// Firmware model names as the platform layer reads them from a file: the
// name is one line of at most 255 characters, without line ends, zero bytes
// or trailing blanks, and the first bytes of the file.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/iokit/platform_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/senvola-fuzz-model-" + std::to_string(::getpid());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string name = platform::iokit::ReadModelName({path});
  fuzz::Require(name.size() <= 255, "a name is at most 255 characters");
  fuzz::Require(name.find_first_of(std::string("\n\r\0", 3)) == std::string::npos, "a name is one line");
  fuzz::Require(name.empty() || (name.back() != ' ' && name.back() != '\t'), "no trailing blanks");
  fuzz::Require(std::string(reinterpret_cast<const char*>(data), std::min(size, name.size())) == name,
                "the name is the file's first bytes");
  ::unlink(path.c_str());
  return 0;
}
