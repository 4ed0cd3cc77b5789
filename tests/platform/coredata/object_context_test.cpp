#include "platform/coredata/object_context.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace cd = platform::coredata;

namespace {

class Row : public cd::ManagedObject {};

// How the parent's attribute "more" stands in a model: absent, or added in
// the first model or in a later revision, optional or required.
struct Extra {
  bool present = false;
  int revision = 0;
  bool optional = true;
};
constexpr Extra kNoExtra{};
constexpr Extra kExtraFromTheStart{true, 0, true};
constexpr Extra kExtraAddedLater{true, 1, true};
constexpr Extra kRequiredExtraAddedLater{true, 1, false};

// Two entities: a parent with children (cascade) and tags (nullify).
std::shared_ptr<const cd::ObjectModel> makeModel(Extra extra = kNoExtra) {
  using T = cd::AttributeType;
  auto model = std::make_shared<cd::ObjectModel>();
  cd::EntityDescription parent{"Parent",
                               {{"count", T::Int32, false, {}},
                                {"small", T::Int16, true, std::int64_t{7}},
                                {"flag", T::Bool, true, false},
                                {"label", T::String, true, {}},
                                {"blob", T::Binary, true, {}}},
                               {{"children", "Child", "parent", true, true, cd::DeleteRule::Cascade},
                                {"tags", "Tag", "parents", true, true, cd::DeleteRule::Nullify}},
                               [] { return std::make_unique<Row>(); }};
  if (extra.present) parent.attributes.push_back({"more", T::Int32, extra.optional, {}, extra.revision});
  model->addEntity(parent);
  model->addEntity({"Child",
                    {{"name", T::String, true, {}}},
                    {{"parent", "Parent", "children", false, false, cd::DeleteRule::Nullify}},
                    [] { return std::make_unique<Row>(); }});
  model->addEntity({"Tag",
                    {},
                    {{"parents", "Parent", "tags", true, true, cd::DeleteRule::Nullify}},
                    [] { return std::make_unique<Row>(); }});
  return model;
}

class ObjectContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "coredata-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "store.cache";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::unique_ptr<cd::ObjectContext> open(std::string* error = nullptr, Extra extra = kNoExtra) {
    return cd::ObjectContext::open(makeModel(extra), file_, error);
  }

  std::filesystem::path dir_, file_;
};

TEST_F(ObjectContextTest, StoreAppearsAtFirstSaveAndKeepsValuesAndLinks) {
  auto context = open();
  ASSERT_TRUE(context);
  EXPECT_FALSE(std::filesystem::exists(file_));
  cd::ManagedObject* parent = context->insert("Parent");
  EXPECT_EQ(parent->integerValue("small"), 7);  // default given at insert
  parent->setValue("count", std::int64_t{-123456789});
  parent->setValue("flag", true);
  parent->setValue("label", std::string("Grüße"));
  parent->setValue("blob", std::vector<std::uint8_t>{0, 1, 255});
  cd::ManagedObject* first = context->insert("Child");
  cd::ManagedObject* second = context->insert("Child");
  first->setValue("name", std::string("first"));
  second->setValue("name", std::string("second"));
  first->setRelatedObject("parent", parent);
  parent->addRelated("children", second);
  cd::ManagedObject* tag = context->insert("Tag");
  tag->addRelated("parents", parent);
  std::string error;
  ASSERT_TRUE(context->save(&error)) << error;
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_FALSE(context->hasChanges());

  auto reopened = open(&error);
  ASSERT_TRUE(reopened) << error;
  auto parents = reopened->fetch("Parent");
  ASSERT_EQ(parents.size(), 1u);
  const cd::ManagedObject* p = parents.front();
  EXPECT_EQ(p->integerValue("count"), -123456789);
  EXPECT_EQ(p->value("flag"), cd::Value(true));
  EXPECT_EQ(p->stringValue("label"), "Grüße");
  EXPECT_EQ(p->value("blob"), cd::Value(std::vector<std::uint8_t>{0, 1, 255}));
  ASSERT_EQ(p->related("children").size(), 2u);
  EXPECT_EQ(p->related("children")[0]->stringValue("name"), "first");
  EXPECT_EQ(p->related("children")[1]->related("parent").front(), p);
  ASSERT_EQ(p->related("tags").size(), 1u);
  EXPECT_TRUE(p->related("tags").front()->isRelated("parents", p));
}

TEST_F(ObjectContextTest, DeleteCascadesToChildrenAndOnlyUnlinksTags) {
  auto context = open();
  cd::ManagedObject* parent = context->insert("Parent");
  parent->setValue("count", std::int64_t{1});
  cd::ManagedObject* child = context->insert("Child");
  child->setRelatedObject("parent", parent);
  cd::ManagedObject* tag = context->insert("Tag");
  tag->addRelated("parents", parent);
  context->deleteObject(parent);
  EXPECT_TRUE(context->fetch("Parent").empty());
  EXPECT_TRUE(context->fetch("Child").empty());
  ASSERT_EQ(context->fetch("Tag").size(), 1u);
  EXPECT_TRUE(context->fetch("Tag").front()->related("parents").empty());
}

TEST_F(ObjectContextTest, RepeatedChangesDoNotDirtyASavedObject) {
  auto context = open();
  cd::ManagedObject* parent = context->insert("Parent");
  parent->setValue("count", std::int64_t{3});
  cd::ManagedObject* tag = context->insert("Tag");
  parent->addRelated("tags", tag);
  ASSERT_TRUE(context->save(nullptr));
  parent->setValue("count", std::int64_t{3});
  parent->addRelated("tags", tag);
  parent->removeRelated("children", nullptr);
  EXPECT_FALSE(context->hasChanges());
  EXPECT_EQ(parent->related("tags").size(), 1u);
}

TEST_F(ObjectContextTest, SaveWithMissingRequiredValueFailsAndKeepsOldFile) {
  auto context = open();
  context->insert("Parent")->setValue("count", std::int64_t{1});
  ASSERT_TRUE(context->save(nullptr));
  const auto before = std::filesystem::file_size(file_);
  context->insert("Parent");  // no count
  std::string error;
  EXPECT_FALSE(context->save(&error));
  EXPECT_NE(error.find("count"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(file_), before);
  EXPECT_EQ(open()->fetch("Parent").size(), 1u);
}

TEST_F(ObjectContextTest, UnreadableFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"garbage", [](const auto& f) { std::ofstream(f) << "this is not a store"; }},
      {"empty file", [](const auto& f) { std::ofstream{f}; }},
      {"truncated store",
       [this](const auto& f) {
         auto c = open();
         c->insert("Parent")->setValue("count", std::int64_t{1});
         ASSERT_TRUE(c->save(nullptr));
         std::filesystem::resize_file(f, 100);
       }},
      {"another model",
       [this](const auto&) {
         auto c = open(nullptr, kExtraFromTheStart);
         c->insert("Parent")->setValue("count", std::int64_t{1});
         ASSERT_TRUE(c->save(nullptr));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file_);
    c.make(file_);
    std::string error;
    EXPECT_EQ(open(&error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// A later revision may add optional attributes: the stores of earlier ones
// are read with them absent, and once saved the store is the new model's.
TEST_F(ObjectContextTest, AnEarlierRevisionsStoreIsReadWithTheAddedAttributeAbsent) {
  {
    auto c = open();
    c->insert("Parent")->setValue("count", std::int64_t{5});
    ASSERT_TRUE(c->save(nullptr));
  }
  std::string error;
  EXPECT_EQ(open(&error, kRequiredExtraAddedLater), nullptr);  // a required value would be missing
  EXPECT_EQ(open(&error, kExtraFromTheStart), nullptr);        // not a revision: another model

  auto later = open(&error, kExtraAddedLater);
  ASSERT_TRUE(later) << error;
  const auto parents = later->fetch("Parent");
  ASSERT_EQ(parents.size(), 1u);
  EXPECT_EQ(parents[0]->integerValue("count"), 5);
  EXPECT_FALSE(parents[0]->hasValue("more"));
  parents[0]->setValue("more", std::int64_t{9});
  ASSERT_TRUE(later->save(&error)) << error;
  later.reset();

  EXPECT_EQ(open(&error), nullptr);  // the earlier revision cannot keep what it does not know
  auto again = open(&error, kExtraAddedLater);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->fetch("Parent").at(0)->integerValue("more"), 9);
}

TEST(ObjectModelTest, UnresolvedInverseIsReported) {
  cd::ObjectModel model;
  model.addEntity({"A", {}, {{"toB", "B", "missing", true, true, cd::DeleteRule::Nullify}}, {}});
  model.addEntity({"B", {}, {}, {}});
  EXPECT_NE(model.resolveRelationships(), "");
  EXPECT_EQ(makeModel()->resolveRelationships(), "");
  EXPECT_EQ(makeModel()->fingerprint(), makeModel()->fingerprint());
}


// The database library is loaded by the first call that needs it, not
// linked: a process that keeps no store (a bounce, a render) never maps it.
// The case runs in a fresh process, as other tests of this binary load it.
TEST_F(ObjectContextTest, TheDatabaseLibraryIsMappedOnlyOnceAStoreIsSaved) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto mapsTheLibrary = [] {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libsqlite3") != std::string::npos;
  };
  const auto saveAndReopen = [&] {
    const bool mappedAtStart = mapsTheLibrary();
    auto context = open();
    context->insert("Parent")->setValue("count", std::int64_t{5});
    std::string error;
    const bool saved = context->save(&error);
    auto reopened = open();
    const auto rows = reopened ? reopened->fetch("Parent") : std::vector<cd::ManagedObject*>{};
    const bool readBack = rows.size() == 1 && rows[0]->integerValue("count") == 5;
    std::exit(!mappedAtStart && saved && readBack && mapsTheLibrary() ? 0 : 1);
  };
  EXPECT_EXIT(saveAndReopen(), testing::ExitedWithCode(0), "");
}

}  // namespace
