#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/buffer.h"
#include "engine/net.h"
#include "engine/process.h"
#include "engine/processors.h"

namespace {

// Names the processes of a list in order.
std::vector<std::string> Names(CZEPTProcessList* list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list->Count(); ++i) names.push_back(list->Processor(i)->GetCFName());
  return names;
}

CZEPTNetNode* AddGain(CZEPTNet& net, const char* name) {
  auto* gain = new CZEPTGain(1);
  gain->SetCFName(name);
  CZEPTNetNode* node = net.AddObject(gain);
  gain->Release();
  return node;
}

TEST(Net, PortBuffersAreNamedTypedAndIndexed) {
  CZEPTNet net(2, 1);
  auto* in1 = static_cast<CZEPTBuffer*>(net.InputNode(1)->Object());
  auto* out0 = static_cast<CZEPTBuffer*>(net.OutputNode(0)->Object());
  EXPECT_EQ(in1->GetCFName(), "Input1");
  EXPECT_EQ(in1->view.type, kBufferGraphInput);
  EXPECT_EQ(in1->index, 1);
  EXPECT_EQ(out0->GetCFName(), "Output0");
  EXPECT_TRUE(net.IsOutput(net.OutputNode(0)));
  EXPECT_EQ(net.InputNode(2), nullptr);
  CZEPTNetNode* v = net.NewVirtualBuffer();
  EXPECT_EQ(v->Object()->GetCFName(), "VBuf1");
  EXPECT_EQ(static_cast<CZEPTBuffer*>(v->Object())->index, 0);
  EXPECT_EQ(net.AddObject(nullptr), nullptr);
}

TEST(Net, OrdersFeedersFirstAndLeavesUnreachedProcessorsOut) {
  CZEPTNet net(1, 1);
  CZEPTNetNode* a = AddGain(net, "A");
  CZEPTNetNode* b = AddGain(net, "B");
  CZEPTNetNode* orphan = AddGain(net, "Orphan");
  CZEPTNetNode* v = net.NewVirtualBuffer();
  // Connected in an order that differs from the flow.
  net.Connect(v, 0, b, 0);
  net.Connect(b, 0, net.OutputNode(0), 0);
  net.Connect(net.InputNode(0), 0, a, 0);
  net.Connect(a, 0, v, 0);
  net.Connect(a, 1, v, 0);  // no output 1: dropped
  (void)orphan;
  CZEPTProcessList* list = net.BuildProcessList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(list->Process(0)->Output(0), v->Object());
  EXPECT_EQ(list->Process(1)->Input(0), v->Object());
  EXPECT_EQ(list->virtualBufferCount, 1);
  list->Release();
}

TEST(Net, ConnectionClosingACycleIsIgnored) {
  CZEPTNet net(1, 0);
  CZEPTNetNode* a = AddGain(net, "A");
  CZEPTNetNode* b = AddGain(net, "B");
  CZEPTNetNode* ab = net.NewVirtualBuffer();
  CZEPTNetNode* ba = net.NewVirtualBuffer();
  net.Connect(net.InputNode(0), 0, a, 0);
  net.Connect(a, 0, ab, 0);
  net.Connect(ab, 0, b, 0);
  net.Connect(b, 0, ba, 0);
  net.Connect(ba, 0, a, 0);  // back to A
  CZEPTProcessList* list = net.BuildProcessList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
  // A's input comes from the graph input, not from B's cycle.
  EXPECT_EQ(list->Process(0)->Input(0), net.InputNode(0)->Object());
  list->Release();
}

TEST(Router, KeepsBuffersApartWhoseLifetimesOverlap) {
  CZEPTNet net(1, 1);
  CZEPTNetNode* a = AddGain(net, "A");
  CZEPTNetNode* b = AddGain(net, "B");
  CZEPTNetNode* c = AddGain(net, "C");
  CZEPTNetNode* v1 = net.NewVirtualBuffer();
  CZEPTNetNode* v2 = net.NewVirtualBuffer();
  net.Connect(net.InputNode(0), 0, a, 0);
  net.Connect(a, 0, v1, 0);
  net.Connect(v1, 0, b, 0);
  net.Connect(b, 0, v2, 0);
  net.Connect(v2, 0, c, 0);
  net.Connect(c, 0, net.OutputNode(0), 0);
  CZEPTProcessList* list = net.BuildProcessList();
  ASSERT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
  // v1 lives over rows A-B and v2 over B-C: they overlap in B and stay apart.
  CZEPTRouter router;
  list = router.Optimise(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Silence", "A", "Silence", "B", "C"}));
  auto* b1 = static_cast<CZEPTBuffer*>(v1->Object());
  auto* b2 = static_cast<CZEPTBuffer*>(v2->Object());
  EXPECT_NE(b1->index, b2->index);
  list->Release();
}

TEST(Router, DisjointBuffersBecomeOneWithSilenceBeforeEachFirstWriter) {
  CZEPTNet net(2, 2);
  CZEPTNetNode* w1 = AddGain(net, "W1");
  CZEPTNetNode* r1 = AddGain(net, "R1");
  CZEPTNetNode* w2 = AddGain(net, "W2");
  CZEPTNetNode* r2 = AddGain(net, "R2");
  CZEPTNetNode* v1 = net.NewVirtualBuffer();
  CZEPTNetNode* v2 = net.NewVirtualBuffer();
  // Two chains; needed marks pin the order W1 R1 W2 R2 through ordering.
  net.Connect(net.InputNode(0), 0, w1, 0);
  net.Connect(w1, 0, v1, 0);
  net.Connect(v1, 0, r1, 0);
  net.Connect(r1, 0, net.OutputNode(0), 0);
  net.Connect(net.InputNode(1), 0, w2, 0);
  net.Connect(w2, 0, v2, 0);
  net.Connect(v2, 0, r2, 0);
  net.Connect(r2, 0, net.OutputNode(1), 0);
  CZEPTProcessList* list = net.BuildProcessList();
  const std::vector<std::string> order = Names(list);
  ASSERT_EQ(order.size(), 4u);
  CZEPTRouter router;
  list = router.Optimise(list);
  auto* b1 = static_cast<CZEPTBuffer*>(v1->Object());
  auto* b2 = static_cast<CZEPTBuffer*>(v2->Object());
  // Whatever the order of the chains, each writer precedes its reader and
  // the two lifetimes are disjoint: one column, two clears.
  EXPECT_EQ(b1->index, 0);
  EXPECT_EQ(b2->index, 0);
  int silences = 0;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (list->Processor(i)->GetCFName() == "Silence") {
      ++silences;
      EXPECT_TRUE(list->Processor(i + 1)->GetCFName() == "W1" || list->Processor(i + 1)->GetCFName() == "W2");
    }
  }
  EXPECT_EQ(silences, 2);
  list->Release();
}

TEST(Router, ListsWithoutProcessesOrVirtualBuffersComeBackUnchanged) {
  CZEPTRouter router;
  auto* empty = new CZEPTProcessList;
  EXPECT_EQ(router.Optimise(empty), empty);
  empty->Release();
  CZEPTNet net(1, 1);
  CZEPTNetNode* a = AddGain(net, "A");
  net.Connect(net.InputNode(0), 0, a, 0);
  net.Connect(a, 0, net.OutputNode(0), 0);
  CZEPTProcessList* list = net.BuildProcessList();
  EXPECT_EQ(router.Optimise(list), list);
  list->Release();
}

TEST(Router, BufferReadButNeverWrittenIsLiveFromTheFirstRow) {
  // Rows: A writes v1; B reads v2 (never written) and v1.  v2 is live over
  // A's row, so it cannot share with v1 and keeps its own column.
  CZEPTNet net(1, 0);
  CZEPTNetNode* a = AddGain(net, "A");
  auto* mix = new CZEPTMonoMix;
  mix->SetCFName("B");
  CZEPTNetNode* b = net.AddObject(mix);
  mix->Release();
  CZEPTNetNode* v1 = net.NewVirtualBuffer();
  CZEPTNetNode* v2 = net.NewVirtualBuffer();
  net.Connect(net.InputNode(0), 0, a, 0);
  net.Connect(a, 0, v1, 0);
  net.Connect(v1, 0, b, 0);
  net.Connect(v2, 0, b, 1);
  net.MarkNeeded(v2);  // nothing writes it, so only the mark brings it in
  CZEPTProcessList* list = net.BuildProcessList();
  ASSERT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
  CZEPTRouter router;
  list = router.Optimise(list);
  EXPECT_NE(static_cast<CZEPTBuffer*>(v1->Object())->index, static_cast<CZEPTBuffer*>(v2->Object())->index);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Silence", "A", "B"}));
  list->Release();
}

}  // namespace
