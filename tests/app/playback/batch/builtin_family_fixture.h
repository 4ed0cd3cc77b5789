#pragma once
// Batch documents whose catalogue holds the program's built-in plug-ins of
// one family, registered the way the program registers it, with the
// program's whole plug-in table (a family registers all its rows at once).

#include <utility>

#include "app/playback/engine_glue.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace batch_test {

class BuiltInFamilyTest : public BatchDocTest {
 protected:
  explicit BuiltInFamilyTest(SvBuiltInFamily registerFamily) : registerFamily_(std::move(registerFamily)) {}

  void SetUp() override {
    CPlugTab::ReplaceRows({});
    SvEngine_SetBuiltInFamilies({registerFamily_});
    BatchDocTest::SetUp();
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    RescanCatalogue();
  }
  void TearDown() override {
    SvEngine_SetBuiltInFamilies({});
    SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
    RescanCatalogue();
    BatchDocTest::TearDown();
  }

 private:
  SvBuiltInFamily registerFamily_;
};

}  // namespace batch_test
