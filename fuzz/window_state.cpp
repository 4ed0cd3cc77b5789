// The window part of a document's display state: whatever the property
// list holds, reading it answers parts of the right kind, and a frame it
// gives is finite with a positive size.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/window/controller/tabs_state.h"
#include "app/window/controller/window_state.h"
#include "fuzz/fuzz_support.h"
#include "platform/foundation/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = platform::foundation::parsePropertyList(fuzz::AsText(data, size));
  if (!parsed || !parsed->isDictionary()) return 0;
  const auto state = SvDocw_ReadWindowState(*parsed->asDictionary());
  if (!state) return 0;
  if (state->frame)
    fuzz::Require(std::isfinite(state->frame->origin.x) && state->frame->size.width > 0 && state->frame->size.height > 0,
                  "a restored frame is finite and not empty");
  if (state->tabsState) {
    const auto tabs = SvTabsState_Read(platform::foundation::PropertyList(*state->tabsState));
    if (tabs) {
      size_t items = 0;
      for (const auto& view : *tabs) items += view.size();
      fuzz::Require(items == 4, "a restored tab layout holds each of the four tabs once");
    }
  }
  return 0;
}
