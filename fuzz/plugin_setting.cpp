// Plug-in setting records and their tagged chunks. A record is imported by a
// plain shell and by a variant shell with a fixed parameter; what a shell
// accepts is exported, imported by a fresh shell and exported again, and the
// two exports must agree. The chunks behind the value slots are walked, read
// word by word, and written again with the chunk writer, which must give the
// chunks back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

constexpr long kVariant = 34;

// One controller of each mapping, as built-in plug-ins mix them.
void BuildControllers(CTestShell& shell) {
  shell.AddController(new CCTRLLinear("Linear", nullptr, "", -10, 10, 40, &shell, 0, "%f", 1));
  shell.AddController(new CCTRLFloat("Float", nullptr, "", 0, 1, 100, 50, 100, &shell, 0, "%f", 1));
  shell.AddController(new CCTRLLog("Log", nullptr, "Hz", 20, 20000, 300, &shell, 0, "%f", 0));
  shell.AddController(new CCTRLPoly("Poly", nullptr, "ms", 0, 500, 3, 200, &shell, 0, "%f", 1, 0.25f));
  shell.AddController(new CCTRLMenuOnOff("Switch", nullptr, &shell, 0));
  shell.IndexControllers();
  shell.SetDefaults({0.0, 0.0, 0.5, 1000.0, 100.0, 0.0});
  shell.ResetParameters(0);
}

std::vector<unsigned char> Export(CTestShell& shell) {
  std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
  shell.ExportSetting(record.data());
  return record;
}

void CheckImport(const uint8_t* data, size_t size, long variant, long flags) {
  CTestHost host;
  CTestShell shell(BuildControllers, variant);
  fuzz::Require(shell.Start(host) == 0, "the shell starts");
  if (variant != 0) shell.GetController(3)->AddStateFlags(kCtrlFixed);
  if (!shell.ImportSetting(data, static_cast<long>(size), flags)) return;
  const std::vector<unsigned char> first = Export(shell);

  CTestHost otherHost;
  CTestShell other(BuildControllers, variant);
  fuzz::Require(other.Start(otherHost) == 0, "the shell starts");
  if (variant != 0) other.GetController(3)->AddStateFlags(kCtrlFixed);
  fuzz::Require(other.ImportSetting(first.data(), static_cast<long>(first.size()), 0), "an exported record imports");
  fuzz::Require(Export(other) == first, "an exported record imports to the same values");
}

// The chunk area starts behind the value slots the header counts.
void CheckChunks(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(kSettingHeaderSize)) return;
  const TSettingHeader header = ReadSettingHeader(data);
  const int64_t slots = header.count < 0 ? 0 : header.count;
  const int64_t areaStart = kSettingHeaderSize + 4 * slots;
  if (areaStart >= static_cast<int64_t>(size)) return;
  const unsigned char* area = data + areaStart;
  const long areaSize = static_cast<long>(size - static_cast<size_t>(areaStart));

  // Every chunk in order, by asking for the tag of the next one each time.
  TSettingChunkReader reader(area, areaSize, false);
  std::vector<unsigned char> rewritten(static_cast<size_t>(areaSize), 0);
  TSettingChunkWriter writer(rewritten.data(), areaSize);
  long covered = 0;
  while (areaSize - covered >= kChunkHeaderSize) {
    uint32_t tag;
    std::memcpy(&tag, area + covered, sizeof tag);
    const void* chunk = nullptr;
    unsigned long chunkSize = 0;
    if (!reader.FindNext(tag, &chunk, &chunkSize)) break;
    fuzz::Require(chunk == area + covered + kChunkHeaderSize, "chunks are found in order");
    fuzz::Require(writer.BeginChunk(tag, chunkSize), "a chunk read fits where it came from");
    const long words = static_cast<long>(chunkSize - kChunkHeaderSize) / 4;
    for (long i = 0; i < words; ++i) writer.WriteLong(reader.ReadLong());
    fuzz::Require(reader.ReadLong() == 0 && reader.ReadFloat() == 0.0f, "nothing is read past a chunk");
    covered += static_cast<long>(chunkSize);
  }
  fuzz::Require(std::memcmp(rewritten.data(), area, static_cast<size_t>(covered)) == 0,
                "chunks written again are the chunks read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The two lowest bits of the length pick the import flags: defaults and
  // the secondary mask.
  const long flags = static_cast<long>(size & 3);
  CheckImport(data, size, 0, flags);
  CheckImport(data, size, kVariant, flags);
  CheckChunks(data, size);
  return 0;
}
