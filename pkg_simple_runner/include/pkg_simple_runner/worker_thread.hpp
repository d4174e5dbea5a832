#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

typedef struct _GMainContext GMainContext;

// The one long-lived worker thread: jobs run one after another; each job's outcome (null, or
// what it threw) is handed back to the main context of the thread that posted it.
class WorkerThread {
 public:
  using Job = std::function<void()>;
  using Done = std::function<void(std::exception_ptr)>;

  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // The process's worker, started on first use.
  static WorkerThread& shared();

  void post(Job job, Done done);

  // Blocks until every job posted so far has run (their outcomes handed on).
  void waitUntilIdle();

 private:
  struct Request {
    Job job;
    Done done;
    GMainContext* context;
  };
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Request> requests_;
  bool working_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
