#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pdf_engine {

// The level of every stream the engine compresses, its own and those the writer compresses.
constexpr int kFlateLevel = 1;  // Z_BEST_SPEED

// `data` Flate-compressed at kFlateLevel into `packed`; false when zlib fails.
bool deflateData(const std::string& data, std::string& packed);

// Flate compression on a few worker threads, handed back in the order the data came in, so that
// the caller lays out its next page while the last one is compressed. Only strings cross threads:
// what becomes of a result (qpdf objects, the scratch file) stays on the caller's thread, in order.
class FlateQueue {
 public:
  struct Packed {
    std::string data;    // compressed; the data as it came when `flate` is false
    bool flate = false;  // false when zlib failed: the data goes out as it is
  };
  // Compresses `data` into `packed`, false on failure. Replaced only by tests.
  using Packer = std::function<bool(const std::string& data, std::string& packed)>;

  // At most `workers` threads, each started when every one before it is busy; with none, push
  // compresses at once.
  explicit FlateQueue(unsigned workers, Packer packer = deflateData);
  // Waits for the compressions under way and drops every result not taken.
  ~FlateQueue();
  FlateQueue(const FlateQueue&) = delete;
  FlateQueue& operator=(const FlateQueue&) = delete;

  // The workers beside the caller's thread on this machine: one per further core, at most 7 (8
  // cores in all); none on one core or when the count is unknown.
  static unsigned workersForThisMachine();

  // Texts go to the workers a batch at a time: one wake-up for several pages, and the caller's
  // thread keeps its core and its caches between them.
  static constexpr size_t kBatch = 8;

  void push(std::string data);
  // Pushed and not yet taken.
  size_t size() const { return jobs_.size(); }
  // Whether the oldest result is there to take without waiting; false when none is waiting.
  bool frontReady();
  // The oldest result, waited for (a batch not handed over yet goes at once). Throws what its
  // compression threw (out of memory), with the result taken all the same.
  Packed pop();

 private:
  struct Job {
    std::string data;
    Packed result;
    std::exception_ptr error;
    bool done = false;  // under mutex_; once set, the job is the caller's again
  };
  struct Worker {
    std::thread thread;
    std::condition_variable wake;
    bool woken = false;  // under mutex_
  };
  static void run(const Packer& packer, Job& job);
  void handOver();
  void addWorker();
  void packWaiting();  // on the caller's thread, when no worker could be made
  void work(Worker& self);

  unsigned workers_;
  Packer packer_;
  std::vector<std::unique_ptr<Worker>> threads_;
  std::deque<std::unique_ptr<Job>> jobs_;  // the caller's, oldest first
  std::vector<Job*> gathering_;            // the caller's: the newest, not handed over yet
  std::mutex mutex_;
  std::condition_variable doneChanged_;
  std::deque<std::vector<Job*>> todo_;  // under mutex_: batches not yet taken by a worker
  // Under mutex_: the workers waiting, the last to finish last. It gets the next batch, so that
  // a worker that keeps up keeps the work, and no more threads or memory are taken than needed.
  std::vector<Worker*> idle_;
  bool stopping_ = false;  // under mutex_
};

}  // namespace pdf_engine
