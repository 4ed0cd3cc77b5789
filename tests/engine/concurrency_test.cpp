#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "engine/files/audio_file.h"
#include "engine/net.h"
#include "engine/process.h"
#include "engine/processors.h"
#include "engine/worker_thread.h"
#include "tests/engine/test_support.h"

namespace {

using namespace engine_test;

// A list that routes In0 through two gains to Out0, with real storage.
CZEPTProcessList* BuildList(float gain) {
  CZEPTNet net(1, 1);
  auto* a = new CZEPTGain(1);
  auto* b = new CZEPTGain(1);
  b->SetGain(0, gain);
  CZEPTNetNode* na = net.AddObject(a);
  CZEPTNetNode* nb = net.AddObject(b);
  a->Release();
  b->Release();
  CZEPTNetNode* v = net.NewVirtualBuffer();
  net.Connect(net.InputNode(0), 0, na, 0);
  net.Connect(na, 0, v, 0);
  net.Connect(v, 0, nb, 0);
  net.Connect(nb, 0, net.OutputNode(0), 0);
  CZEPTRouter router;
  CZEPTProcessList* list = router.Optimise(net.BuildProcessList());
  // Installing gives every placeholder real storage.
  for (int32_t i = 0; i < list->Count(); ++i) {
    CZEPTProcess* p = list->Process(i);
    for (int32_t k = 0; k < p->InputCount(); ++k)
      if (CZEPTBuffer* buffer = p->Input(k); buffer && buffer->view.type != kSampleFloat32) {
        buffer->OwnFloatStorage();
        buffer->view.data = buffer->view.base;
      }
    for (int32_t k = 0; k < p->OutputCount(); ++k)
      if (CZEPTBuffer* buffer = p->Output(k); buffer && buffer->view.type != kSampleFloat32) buffer->OwnFloatStorage();
  }
  return list;
}

struct CountJob : CKestinThreadJob {
  explicit CountJob(std::atomic<int>* count) : count(count) {}
  void Run() override { count->fetch_add(1); }
  std::atomic<int>* count;
};

TEST(EngineConcurrency, GraphWorkerAndIoThreadsRunTogether) {
  const auto dir = MakeTempDir();
  const auto path = dir / "long.wav";
  ASSERT_EQ(RunCommand("sox -n -r 44100 -b 16 -c 2 -t wavpcm " + path.string() + " synth 3 sine 440"), 0);
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  ASSERT_TRUE(file->Open(true));
  const int32_t frames = file->FramesAsStored();

  CZEPTProcessListExchange exchange;
  std::atomic<bool> stop{false};
  std::atomic<int> cycles{0}, samplesRead{0}, jobs{0};

  std::thread render([&] {
    while (!stop.load()) {
      if (CZEPTProcessList* list = exchange.Acquire()) list->Run();
      const int32_t at = (cycles.load() * 512) % (frames - 512);
      SFileRead read;
      if (file->Read(at, true, &read, nullptr)) {
        samplesRead.fetch_add(read.frames);
        file->ReleaseRead(&read, nullptr);
      }
      cycles.fetch_add(1);
      std::this_thread::yield();
    }
  });
  std::thread builder([&] {
    for (int i = 0; i < 200; ++i) {
      exchange.Install(BuildList(0.5f + 0.001f * static_cast<float>(i)));
      const int32_t at = (cycles.load() * 512) % (frames - 8192);
      if (file->Hint(at, 8192)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        file->Unhint(at, 8192);
      }
      EngineWorker().Post(new CountJob(&jobs));
    }
  });
  builder.join();
  EngineWorker().RunAndWait(nullptr);
  stop = true;
  render.join();
  exchange.Install(nullptr);
  exchange.Acquire();
  exchange.CollectRetired();
  EXPECT_EQ(jobs.load(), 200);
  EXPECT_GT(cycles.load(), 0);
  file->Close();
  file->Release();
}

}  // namespace
