#include "engine/worker_thread.h"

CKestinThread::CKestinThread() : thread_([this] { Loop(); }) {}

CKestinThread::~CKestinThread() {
  RunAndWait(nullptr);
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    stop_ = true;
  }
  queued_.notify_all();
  thread_.join();
}

int CKestinThread::Post(CKestinThreadJob* job) {
  if (!job) return 1;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    job->next_ = nullptr;
    job->busy_ = true;
    job->keep_ = false;
    (tail_ ? tail_->next_ : head_) = job;
    tail_ = job;
  }
  queued_.notify_one();
  return 1;
}

int CKestinThread::RunAndWait(CKestinThreadJob* job) {
  if (!job) job = new CKestinSyncJob;
  {
    std::unique_lock<std::mutex> lock(queueMutex_);
    job->next_ = nullptr;
    job->busy_ = true;
    job->keep_ = true;
    (tail_ ? tail_->next_ : head_) = job;
    tail_ = job;
    queued_.notify_one();
    finished_.wait(lock, [job] { return !job->busy_; });
  }
  delete job;
  return 1;
}

void CKestinThread::Loop() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  for (;;) {
    queued_.wait(lock, [this] { return head_ != nullptr || stop_; });
    if (!head_) return;  // stopping with an empty queue
    CKestinThreadJob* job = head_;
    head_ = job->next_;
    if (!head_) tail_ = nullptr;
    lock.unlock();
    job->Run();
    lock.lock();
    job->busy_ = false;
    if (!job->keep_) delete job;
    finished_.notify_all();
  }
}

CKestinThread& EngineWorker() {
  static CKestinThread worker;
  return worker;
}
