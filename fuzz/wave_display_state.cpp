// The wave handler's saved display state: a property list as the document
// package's display state keeps it, applied to the handler of a window over
// a document with one region. The handler must stay within its limits
// (frames per pixel at least 1, the visible range inside the project, a time
// format of the formatter), and the state it saves again must restore the
// same range in a fresh window, to a pixel.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/document/doc_data.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/plist_forms.h"
#include "app/window/wave/wave_handler.h"
#include "engine/files/file_header.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;
using platform::foundation::PropertyList;

namespace {

class SizedViews : public SvWaveViews {
 public:
  float mainViewWidth() const override { return 1000.0f; }
  float mainViewHeight() const override { return 300.0f; }
  bool hasOverview() const override { return true; }
  float overviewWidth() const override { return 800.0f; }
  float overviewHeight() const override { return 100.0f; }
};

// A document of one 60-second region, made once.
SvDocData& Document() {
  static SvDocData* doc = [] {
    SvInstallEngineDiskFiles();
    const fs::path audio = fuzz::ScratchDir() / "take.wav";
    fuzz::Require(WriteWaveFile(audio, 2, 2, 44100 * 60, 44100), "the audio file is written");
    auto* made = new SvDocData();
    fuzz::Require(made->addOneRgnAtEnd_withSinglePath(audio.string()) == 1, "the region is added");
    return made;
  }();
  return *doc;
}

struct Window {
  SizedViews views;
  SvDocWaveHandler handler;
  Window() {
    handler.setViews(&views);
    handler.setDocData(&Document());
    handler.awakeFromNib();
    handler.waveChange_audioLength();
  }
  ~Window() { handler.setDocData(nullptr); }
  void restore(const PropertyList& state) {
    handler.setFromStateDataSaverDict(&state);
    handler.setVisibleRangeState(state);
    handler.setCatchState(sv::getBoolean(state, "sv_WaveHandlerState_catchActive"));
  }
};

void CheckLimits(const SvDocWaveHandler& handler) {
  const int64_t total = handler.projectLength();
  fuzz::Require(handler.framesPerPixel_main() >= 1.0, "frames per pixel stay at least 1");
  fuzz::Require(handler.offsetPixels() >= 0, "the offset is never negative");
  fuzz::Require(handler.visibleAudioRangeStart() <= total, "the view starts inside the project");
  fuzz::Require(handler.timeFormat() >= 1 && handler.timeFormat() <= 11, "the time format is one of the formatter's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto state = platform::foundation::parsePropertyList(fuzz::AsText(data, size));
  if (!state) return 0;
  Window window;
  window.restore(*state);
  CheckLimits(window.handler);

  const PropertyList saved = window.handler.stateDataSaverDict();
  Window again;
  again.restore(saved);
  CheckLimits(again.handler);
  fuzz::Require(again.handler.timeFormat() == window.handler.timeFormat(), "the time format comes back");
  fuzz::Require(again.handler.timeMode() == window.handler.timeMode() || window.handler.timeMode() == 0,
                "the time mode comes back");
  fuzz::Require(again.handler.cursorFollowsPlay() == window.handler.cursorFollowsPlay(), "the catch state comes back");
  fuzz::Require(std::llabs(again.handler.offsetPixels() - window.handler.offsetPixels()) <= 1,
                "the visible range comes back to a pixel");
  return 0;
}
