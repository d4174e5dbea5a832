#include "flate_queue.hpp"

#include <zlib.h>

#include <algorithm>
#include <system_error>

namespace pdf_engine {

static_assert(kFlateLevel == Z_BEST_SPEED);

bool deflateData(const std::string& data, std::string& packed) {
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

FlateQueue::FlateQueue(unsigned workers, Packer packer)
    : workers_(workers), packer_(std::move(packer)) {}

FlateQueue::~FlateQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    todo_.clear();
  }
  todoChanged_.notify_all();
  for (std::thread& thread : threads_) thread.join();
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
  if (threads_.empty() && workers_ > 0) {
    try {
      while (threads_.size() < workers_) threads_.emplace_back(&FlateQueue::work, this);
    } catch (const std::system_error&) {
      // No more threads to be had: those made do the work, or the caller when none was made.
      workers_ = static_cast<unsigned>(threads_.size());
    }
  }
  auto job = std::make_unique<Job>();
  job->data = std::move(data);
  Job* queued = job.get();
  jobs_.push_back(std::move(job));
  if (workers_ == 0) {
    run(packer_, *queued);
    queued->done = true;  // no other thread ever sees it
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    todo_.push_back(queued);
  }
  todoChanged_.notify_one();
}

bool FlateQueue::frontReady() {
  if (jobs_.empty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.front()->done;
}

FlateQueue::Packed FlateQueue::pop() {
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    doneChanged_.wait(lock, [&job] { return job->done; });
  }
  if (job->error) std::rethrow_exception(job->error);
  return std::move(job->result);
}

void FlateQueue::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    todoChanged_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
    if (stopping_) return;
    Job* job = todo_.front();
    todo_.pop_front();
    lock.unlock();
    run(packer_, *job);
    lock.lock();
    job->done = true;
    doneChanged_.notify_all();
  }
}

}  // namespace pdf_engine
