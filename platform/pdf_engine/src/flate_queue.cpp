#include "flate_queue.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace pdf_engine {

static_assert(kFlateLevel == Z_BEST_SPEED);

namespace {

// One deflate state per thread, reset between texts: a fresh state per page costs its allocation
// (some 270 KiB), zeroing and page faults, and a worker's arena hands it back to the system each
// time, which interrupts every core the process runs on. The bytes are those of compress2.
class Deflater {
 public:
  Deflater() { ready_ = deflateInit(&stream_, kFlateLevel) == Z_OK; }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool pack(const std::string& data, std::string& packed) {
    if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
    const uLong bound = deflateBound(&stream_, static_cast<uLong>(data.size()));
    packed.assign(bound, '\0');
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream_.avail_in = static_cast<uInt>(data.size());
    stream_.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream_.avail_out = static_cast<uInt>(bound);
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
    packed.resize(stream_.total_out);
    return true;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

bool deflateData(const std::string& data, std::string& packed) {
  // One deflate call takes at most 4 GiB in and out; larger texts go through compress2's loop.
  if (data.size() > std::numeric_limits<uInt>::max() / 2) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    packed.assign(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  kFlateLevel) != Z_OK) {
      return false;
    }
    packed.resize(size);
    return true;
  }
  thread_local Deflater deflater;
  return deflater.pack(data, packed);
}

FlateQueue::FlateQueue(unsigned workers, Packer packer)
    : workers_(workers), packer_(std::move(packer)) {}

FlateQueue::~FlateQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    todo_.clear();
  }
  for (auto& worker : threads_) {
    worker->wake.notify_one();
    worker->thread.join();
  }
}

unsigned FlateQueue::workersForThisMachine() {
  const unsigned cores = std::min(std::thread::hardware_concurrency(), 8u);
  return cores > 1 ? cores - 1 : 0;
}

void FlateQueue::run(const Packer& packer, Job& job) {
  try {
    std::string packed;
    if (packer(job.data, packed)) {
      job.result.data = std::move(packed);
      job.result.flate = true;
      std::string().swap(job.data);
    } else {
      job.result.data = std::move(job.data);
    }
  } catch (...) {
    job.error = std::current_exception();
  }
}

void FlateQueue::push(std::string data) {
  auto job = std::make_unique<Job>();
  job->data = std::move(data);
  Job* queued = job.get();
  jobs_.push_back(std::move(job));
  if (workers_ == 0) {
    run(packer_, *queued);
    queued->done = true;  // no other thread ever sees it
    return;
  }
  gathering_.push_back(queued);
  if (gathering_.size() >= kBatch) handOver();
}

void FlateQueue::handOver() {
  Worker* waking = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    todo_.push_back(std::move(gathering_));
    if (!idle_.empty()) {
      waking = idle_.back();
      idle_.pop_back();
      waking->woken = true;
    }
  }
  gathering_.clear();
  if (waking) {
    waking->wake.notify_one();
  } else if (threads_.size() < workers_) {
    // None idle: every worker is busy with a batch of its own, and there is room for one more.
    addWorker();
  }
  // Otherwise a worker takes the batch when it is done with its own.
}

void FlateQueue::addWorker() {
  auto worker = std::make_unique<Worker>();
  try {
    worker->thread = std::thread(&FlateQueue::work, this, std::ref(*worker));
  } catch (const std::system_error&) {
    // No more threads to be had: those made do the work, or the caller when none was made.
    workers_ = static_cast<unsigned>(threads_.size());
    if (workers_ == 0) packWaiting();
    return;
  }
  threads_.push_back(std::move(worker));
}

void FlateQueue::packWaiting() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!todo_.empty()) {
    const std::vector<Job*> batch = std::move(todo_.front());
    todo_.pop_front();
    lock.unlock();
    for (Job* job : batch) run(packer_, *job);
    lock.lock();
    for (Job* job : batch) job->done = true;
  }
}

bool FlateQueue::frontReady() {
  if (jobs_.empty() || gathering_.size() == jobs_.size()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.front()->done;
}

FlateQueue::Packed FlateQueue::pop() {
  // The oldest is still gathering only when every job is.
  if (!gathering_.empty() && gathering_.size() == jobs_.size()) handOver();
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    doneChanged_.wait(lock, [&job] { return job->done; });
  }
  if (job->error) std::rethrow_exception(job->error);
  return std::move(job->result);
}

void FlateQueue::work(Worker& self) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (!stopping_ && todo_.empty()) {
      idle_.push_back(&self);
      self.wake.wait(lock, [this, &self] { return stopping_ || self.woken; });
      self.woken = false;
    }
    if (stopping_) return;
    const std::vector<Job*> batch = std::move(todo_.front());
    todo_.pop_front();
    for (Job* job : batch) {
      lock.unlock();
      run(packer_, *job);
      lock.lock();
      job->done = true;
      doneChanged_.notify_all();
      if (stopping_) return;
    }
  }
}

}  // namespace pdf_engine
