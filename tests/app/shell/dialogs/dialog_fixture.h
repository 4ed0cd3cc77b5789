#pragma once
// A document of regions from the document tests' fake engine, with a host
// that counts change messages and a counter in place of the system beep.

#include "app/document/doc_data.h"
#include "app/shell/dialogs/field_values.h"
#include "tests/app/document/test_support.h"

namespace dialogtest {

// The wave view's answers: the region under a disc time owns a marker
// there, and regions are selected as the view would show them.
class RegionWaveHandler : public SvWaveHandler {
 public:
  explicit RegionWaveHandler(SvDocData& doc) : m_doc(doc) {}
  bool makeRedBookCompliant() const override { return false; }
  SvRegion* responsabilityRgn_atPos(int64_t discTime, bool) override {
    for (const auto& region : m_doc.rgnArray())
      if (discTime >= region->startAbsTime() && discTime <= region->stopAbsTime()) return region.get();
    return nullptr;
  }
  float locPixelsFromAudioFrames(int64_t discTime) const override { return static_cast<float>(discTime); }
  void doSelectRegion(SvRegion* region) override { region->setSelected(true); }
  void doDeselectRegion(SvRegion* region) override { region->setSelected(false); }

 private:
  SvDocData& m_doc;
};

class DialogTest : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    SvSetDialogBeep([this] { ++beeps; });
    doc.setDocument(&host);
    doc.setWaveHandler(&waveHandler);
  }
  void TearDown() override {
    SvSetDialogBeep(nullptr);
    doc.setWaveHandler(nullptr);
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
  RegionWaveHandler waveHandler{doc};
  int beeps = 0;
};

}  // namespace dialogtest
