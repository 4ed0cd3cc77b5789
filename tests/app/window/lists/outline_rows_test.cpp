// The rows of a list over data objects.
#include <gtest/gtest.h>

#include "app/window/lists/outline_rows.h"

namespace {

// A named object with named children.
struct Node {
  std::string name;
  std::vector<Node> children;
};

class NodeData final : public SvOutlineRowData {
 public:
  explicit NodeData(const Node* node) : m_node(node) {}
  int numChildRows() const override { return static_cast<int>(m_node->children.size()); }
  std::unique_ptr<SvOutlineRowData> dataSourceForChildRow(int index) const override {
    return std::make_unique<NodeData>(&m_node->children[static_cast<size_t>(index)]);
  }
  SvCellValue rowObjectForKey(const std::string& key, bool) const override {
    return key == "name" ? SvCellValue(m_node->name) : SvCellValue();
  }
  void setRowObject(const SvCellValue&, const std::string&, bool) override { ++sets; }
  bool rowIsSelectable() const override { return true; }
  bool rowIsSelectableForSelectionType(int) const override { return true; }
  bool isExpanded() const override { return false; }
  void setExpandedRow(bool) override {}
  const void* identity() const override { return m_node; }
  int sets = 0;

 private:
  const Node* m_node;
};

std::vector<std::unique_ptr<SvOutlineRowData>> dataFor(const std::vector<Node>& nodes) {
  std::vector<std::unique_ptr<SvOutlineRowData>> data;
  for (const Node& node : nodes) data.push_back(std::make_unique<NodeData>(&node));
  return data;
}

TEST(OutlineRows, TopLevelRowsAreMainRowsAndChildrenWithChildrenToo) {
  const std::vector<Node> nodes = {{"empty", {}}, {"parent", {{"leaf", {}}, {"inner", {{"deep", {}}}}}}};
  SvOutlineData data;
  data.initWithArray(dataFor(nodes));
  ASSERT_EQ(data.numberOfMainRows(), 2);
  SvOutlineListRow* empty = data.mainRowFromIndex(0);
  SvOutlineListRow* parent = data.mainRowFromIndex(1);
  EXPECT_TRUE(empty->isMainRow());
  EXPECT_EQ(empty->numberOfChilds(), 0);
  EXPECT_EQ(parent->numberOfChilds(), 2);
  EXPECT_FALSE(parent->getChildCell(0)->isMainRow());
  EXPECT_EQ(parent->getChildCell(0)->numberOfChilds(), -1);
  EXPECT_TRUE(parent->getChildCell(1)->isMainRow());
  EXPECT_EQ(parent->getChildCell(2), nullptr);
  EXPECT_EQ(data.mainRowFromIndex(2), nullptr);
  EXPECT_EQ(std::get<std::string>(parent->getChildCell(1)->getChildCell(0)->rowObjectForKey("name", false)), "deep");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(parent->rowObjectForKey("", false)));

  EXPECT_EQ(data.mainIndexFromRow(parent->getChildCell(0)), 1);
  EXPECT_EQ(data.mainIndexFromRow(parent->getChildCell(1)->getChildCell(0)), -1);  // not a direct child
  EXPECT_EQ(data.mainIndexFromRow(nullptr), -1);

  // Edits without a key or value do not reach the object.
  auto& object = static_cast<NodeData&>(empty->dataSource());
  empty->setRowObject(SvCellValue(), "name", false);
  empty->setRowObject(std::string("x"), "", false);
  empty->setRowObject(std::string("x"), "name", false);
  EXPECT_EQ(object.sets, 1);

  // Removing: leaves are passed over, main rows go.
  data.removeRows({parent->getChildCell(0), empty});
  ASSERT_EQ(data.numberOfMainRows(), 1);
  EXPECT_EQ(data.mainRowFromIndex(0), parent);

  data.initWithArray({});
  EXPECT_EQ(data.numberOfMainRows(), 0);
}

}  // namespace
