#include "flate_queue.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace pdf_engine {
namespace {

std::string inflated(const std::string& packed, size_t size) {
  std::string out(size, '\0');
  uLongf length = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    return "(not Flate data)";
  }
  out.resize(length);
  return out;
}

// Texts whose compression takes very different times, a large one before small ones, so that
// workers finish them out of order.
std::vector<std::string> unevenTexts(size_t count) {
  std::mt19937 random(7);
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) {
    std::string text;
    const size_t size = i % 5 == 0 ? 200000 : (i % 7 == 0 ? 0 : 40 + i);
    for (size_t k = 0; k < size; ++k) {
      text += i % 2 ? static_cast<char>(random()) : static_cast<char>('a' + k % 13);
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(FlateQueue, HandsBackEveryTextCompressedInTheOrderPushed) {
  const std::vector<std::string> texts = unevenTexts(120);
  for (unsigned workers : {0u, 1u, 3u, 7u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    FlateQueue queue(workers);
    std::vector<FlateQueue::Packed> out;
    // Taken as a document takes them: the ready ones, and the oldest when too many wait.
    for (const std::string& text : texts) {
      queue.push(text);
      while (queue.size() > 0 && (queue.size() > 4 || queue.frontReady())) {
        out.push_back(queue.pop());
      }
    }
    while (queue.size() > 0) out.push_back(queue.pop());
    ASSERT_EQ(out.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_TRUE(out[i].flate) << i;
      ASSERT_EQ(inflated(out[i].data, texts[i].size() + 1), texts[i]) << i;
      std::string once;
      ASSERT_TRUE(deflateData(texts[i], once));
      ASSERT_EQ(out[i].data, once) << i << ": not the bytes one thread makes";
    }
  }
}

// A compression that fails hands the text back to go out as it is; one that throws reaches the
// caller when it takes that result, and the results after it are still there.
TEST(FlateQueue, AFailureReachesTheCallerAtItsOwnResult) {
  const FlateQueue::Packer packer = [](const std::string& data, std::string& packed) {
    if (data == "refused") return false;
    if (data == "no memory") throw std::bad_alloc();
    return deflateData(data, packed);
  };
  for (unsigned workers : {0u, 3u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    FlateQueue queue(workers, packer);
    for (const char* text : {"first", "refused", "no memory", "last"}) queue.push(text);
    EXPECT_EQ(inflated(queue.pop().data, 100), "first");
    const FlateQueue::Packed refused = queue.pop();
    EXPECT_FALSE(refused.flate);
    EXPECT_EQ(refused.data, "refused");
    EXPECT_THROW(queue.pop(), std::bad_alloc);
    EXPECT_EQ(inflated(queue.pop().data, 100), "last");
    EXPECT_EQ(queue.size(), 0u);
  }
}

// A full batch goes to the workers unasked; fewer texts wait for the caller to take one.
TEST(FlateQueue, AFullBatchIsCompressedWithoutBeingTaken) {
  FlateQueue queue(2);
  EXPECT_FALSE(queue.frontReady());
  for (size_t i = 0; i < FlateQueue::kBatch; ++i) queue.push("page " + std::to_string(i));
  queue.push("one more");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!queue.frontReady() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_TRUE(queue.frontReady());
  for (size_t i = 0; i < FlateQueue::kBatch; ++i) {
    EXPECT_EQ(inflated(queue.pop().data, 100), "page " + std::to_string(i));
  }
  EXPECT_FALSE(queue.frontReady());
  EXPECT_EQ(inflated(queue.pop().data, 100), "one more");
}

// A document dropped before its write leaves work behind: the queue stops without waiting for
// it all, and without a worker touching what is gone.
TEST(FlateQueue, DroppedWithWorkWaitingStopsAtOnce) {
  const std::vector<std::string> texts = unevenTexts(60);
  for (int round = 0; round < 20; ++round) {
    FlateQueue queue(3);
    for (const std::string& text : texts) queue.push(text);
    if (round % 2) queue.pop();
  }

  // Every compression waits at a gate, so the workers hold one text each when the queue is
  // dropped; the gate opens just before. A queue that finished its work would compress all of
  // them, each a long one: those begun, and at most a few more before the drop is seen, are done.
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  size_t begun = 0;
  std::atomic<size_t> packed{0};
  const FlateQueue::Packer gated = [&](const std::string& data, std::string& out) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      ++begun;
      changed.notify_all();
      changed.wait(lock, [&] { return open; });
    }
    ++packed;
    return deflateData(data, out);
  };
  const std::string slow = unevenTexts(6)[5];  // 200,000 random bytes
  constexpr size_t kTexts = 20 * FlateQueue::kBatch;
  {
    auto queue = std::make_unique<FlateQueue>(3, gated);
    for (size_t i = 0; i < kTexts; ++i) queue->push(slow);
    {
      std::unique_lock<std::mutex> lock(mutex);
      ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return begun > 0; }));
      open = true;
    }
    changed.notify_all();
    queue.reset();
  }
  EXPECT_LT(packed.load(), kTexts / 2) << "the dropped queue went on with the work waiting";
}

}  // namespace
}  // namespace pdf_engine
