#pragma once
// The engine's worker thread: jobs run one at a time in the order queued,
// either posted (the worker deletes them) or run while the caller waits.

#include <condition_variable>
#include <mutex>
#include <thread>

class CKestinThreadJob {
 public:
  virtual ~CKestinThreadJob() = default;
  virtual void Run() = 0;

 private:
  friend class CKestinThread;
  CKestinThreadJob* next_ = nullptr;
  bool busy_ = false;  // queued or running; guarded by the queue mutex
  bool keep_ = false;  // the submitter deletes the job
};

// Runs nothing; waiting for it waits for everything queued before it.
class CKestinSyncJob : public CKestinThreadJob {
 public:
  void Run() override {}
};

class CKestinThread {
 public:
  CKestinThread();
  CKestinThread(const CKestinThread&) = delete;
  CKestinThread& operator=(const CKestinThread&) = delete;
  // Runs everything still queued, then stops the thread and joins it.
  ~CKestinThread();

  // Takes ownership; a null job is ignored.  Answers 1.
  int Post(CKestinThreadJob* job);
  // Queues the job (a sync job when null), waits until it has run, deletes it.
  int RunAndWait(CKestinThreadJob* job);

 private:
  void Loop();

  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  CKestinThreadJob* head_ = nullptr;
  CKestinThreadJob* tail_ = nullptr;
  bool stop_ = false;
  std::thread thread_;
};

// The one worker of the program.
CKestinThread& EngineWorker();
