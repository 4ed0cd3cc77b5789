#pragma once
// A document of regions from the document tests' fake engine, with a host
// that counts change messages and a counter in place of the system beep.

#include "app/document/doc_data.h"
#include "app/shell/dialogs/field_values.h"
#include "tests/app/document/test_support.h"

namespace dialogtest {

class DialogTest : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    SvSetDialogBeep([this] { ++beeps; });
    doc.setDocument(&host);
  }
  void TearDown() override {
    SvSetDialogBeep(nullptr);
    doc.setDocument(nullptr);
    doc.setRgnArray({});
    DocumentTest::TearDown();
  }
  // Regions of the given lengths, each after the default gap, each with
  // its track start.
  void fill(const std::vector<RegionSpec>& specs) { fillDocument(doc, specs); }
  SvRegion& region(size_t index) { return *doc.rgnArray().at(index); }
  SvRegionMarker* track(size_t index) { return doc.tracksArray().at(index)->trackStart(); }
  static std::string frames(int64_t value) { return SvTextFromFrames(value); }

  doctest::RecordingHost host;
  SvDocData doc{88200};
  int beeps = 0;
};

}  // namespace dialogtest
