/*
 * Checks the log viewer store and the extension that ties actions to store triggers, on a fake
 * clock. Calling an action only queues its delivery; flush runs the queued microtasks and advance
 * also moves the time. The tests therefore call actions, run the clock and then look at the store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_flux_store_trigger_extension.hpp"
#include "pkg_core_ui/vx_log_viewer_store.hpp"

using namespace std::chrono_literals;

namespace {

class LogStoreTest : public ::testing::Test {
 protected:
  // The order of these members matters: the clock must exist before it is installed, and be
  // installed before the store is made. They are destroyed in reverse, so the store goes while the
  // fake scheduler is still in place.
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  VXLogViewerStore store;

  void add(ErrorSeverity severity, const std::string& message) {
    store.actions().add.call(VXLogInfo(severity, message));
  }
  std::vector<std::string> messages(const std::vector<VXLogInfo>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.message());
    return out;
  }
};

TEST_F(LogStoreTest, EntryIsInTheStoreWhenALaterListenerOfTheSameAddRuns) {
  std::vector<std::size_t> sizesSeen;
  // This listener joins after the one the store set up for itself. Seeing size 1 rather than 0
  // shows that the store's handler ran first.
  store.actions().add.listen(
      [&](const VXLogInfo&) { sizesSeen.push_back(store.entries().size()); });
  add(ErrorSeverity::info, "Start");
  EXPECT_TRUE(store.isEmpty()) << "mutations happen in microtasks";
  clock.flush();
  EXPECT_EQ(sizesSeen, std::vector<std::size_t>{1});
}

TEST_F(LogStoreTest, ClearThenAddLeavesOnlyTheNewEntryAndResetsTheSeverityQueries) {
  add(ErrorSeverity::error, "broken");
  add(ErrorSeverity::warning, "odd");
  add(ErrorSeverity::info, "fine");
  clock.flush();
  EXPECT_TRUE(store.hasErrors());
  EXPECT_TRUE(store.hasWarnings());
  EXPECT_EQ(messages(store.errors()), std::vector<std::string>{"broken"});
  EXPECT_EQ(messages(store.warnings()), std::vector<std::string>{"odd"});

  // Both calls are queued without a flush between them, so the result depends on deliveries
  // keeping the order of the calls, even across two different actions.
  store.actions().clear.call();
  add(ErrorSeverity::info, "after clear");
  clock.flush();
  EXPECT_EQ(messages(store.entries()), std::vector<std::string>{"after clear"});
  EXPECT_FALSE(store.hasErrors());
  EXPECT_TRUE(store.errors().empty());
}

TEST_F(LogStoreTest, FetchAllLimits) {
  // The messages are the numbers 1 to 250, so the first one returned tells where the cut was made:
  // the last 100 begin at 250 - 100 + 1 = 151.
  for (int i = 1; i <= 250; ++i) add(ErrorSeverity::info, std::to_string(i));
  clock.flush();
  // The limit is a double, so NaN, infinity and 1e20, which no size can hold, need an answer of
  // their own: all entries.
  struct Case {
    const char* name;
    double limit;
    std::size_t count;
    const char* first;
  } cases[] = {
      {"last hundred", 100, 100, "151"},
      {"fraction truncates", 2.9, 2, "249"},
      {"zero gives none", 0, 0, ""},
      {"infinity gives all", std::numeric_limits<double>::infinity(), 250, "1"},
      {"NaN gives all", std::nan(""), 250, "1"},
      {"more than there are", 1000, 250, "1"},
      {"beyond any size", 1e20, 250, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = store.fetchAll(c.limit);
    ASSERT_EQ(got.size(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(got.front().message(), c.first);
      EXPECT_EQ(got.back().message(), "250");
    }
  }
  // A negative limit is refused, not treated as zero.
  EXPECT_THROW(store.fetchAll(-1), vx::RangeError);
}

TEST_F(LogStoreTest, WritesOneLinePerEntryAndReplacesTheFile) {
  kvtest::TempDir dir;
  // The old text would show up in the comparison below if the file were appended to.
  const auto file = dir.write("run.log", "old content that must disappear\n");
  add(ErrorSeverity::info, "a");
  add(ErrorSeverity::error, "b – ünïcode");
  clock.flush();
  auto done = store.writeToFile(file);
  clock.flush();
  ASSERT_TRUE(done.isCompleted());
  EXPECT_FALSE(done.hasError());
  const auto& e = store.entries();
  EXPECT_EQ(kvtest::readFile(file), e[0].time() + "  a\n" + e[1].time() + "  b – ünïcode\n");

  store.actions().clear.call();
  clock.flush();
  // The file is read back without a flush, so the writing has to happen within the call. An empty
  // store leaves an empty file, not the former lines.
  store.writeToFile(file);
  EXPECT_EQ(kvtest::readFile(file), "");
}

TEST_F(LogStoreTest, UnwritableFileFailsTheFuture) {
  kvtest::TempDir dir;
  // The folder "missing" does not exist, so the file cannot be created.
  const auto file = dir.path() / "missing" / "run.log";
  auto done = store.writeToFile(file);
  clock.flush();
  ASSERT_TRUE(done.hasError());
  try {
    done.get();
    ADD_FAILURE() << "no error";
  } catch (const FileExtension::FileAccessError& e) {
    EXPECT_EQ(e.path1(), file);
  }
}

TEST_F(LogStoreTest, ChangeChannelIsThrottledTo100Milliseconds) {
  std::vector<long> announcedAt;
  auto sub =
      store.changes().listen([&](VXStore* const&) { announcedAt.push_back(clock.now().count()); });
  add(ErrorSeverity::info, "1");
  add(ErrorSeverity::info, "2");
  add(ErrorSeverity::info, "3");
  clock.advance(30ms);
  add(ErrorSeverity::info, "4");
  clock.advance(200ms);
  // The first change is announced at once, at 0 ms. The others, including the one at 30 ms, fall
  // within the 100 ms window and share one announcement at its end; nothing more follows up to 230
  // ms.
  EXPECT_EQ(announcedAt, (std::vector<long>{0, 100}));
}

// Hands the changes on unaltered, so that the test can count single triggers with no throttling to
// merge them.
class PassThrough : public vx::StreamTransformer<VXStore*, VXStore*> {
 public:
  vx::Stream<VXStore*> bind(vx::Stream<VXStore*> input) const override { return input; }
};

TEST(TriggerOnActionTest, OneTriggerPerPayloadAndNoneWhenTheHandlerThrows) {
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  VXStore store;
  store.withTransformer(PassThrough());
  VXAction<int> action;
  std::vector<int> applied;
  int triggers = 0;
  auto sub = store.changes().listen([&](VXStore* const&) { ++triggers; });
  VXFluxStoreTriggerExtension::triggerOnActionV2(store, action, [&](const int& v) {
    if (v < 0) throw std::runtime_error("refused");
    applied.push_back(v);
  });
  action.call(1);
  action.call(2);
  // The handler's exception ends up in the future of this call. It adds no trigger and leaves the
  // two earlier calls as they were.
  auto refused = action.call(-1);
  clock.flush();
  EXPECT_EQ(applied, (std::vector<int>{1, 2}));
  EXPECT_EQ(triggers, 2);
  EXPECT_TRUE(refused.hasError());
}

TEST(TriggerOnActionTest, ADeliveryQueuedBeforeTheStoreWentAwayIsSkipped) {
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  VXAction<VXLogInfo> add;
  {
    VXLogViewerStore doomed;
    // The store's own actions die with it; an outside action shows the skipped delivery.
    VXFluxStoreTriggerExtension::triggerOnActionV2(doomed, add, [&](const VXLogInfo&) {
      ADD_FAILURE() << "handler ran for a destroyed store";
    });
    // Not flushed before the block ends, so the delivery is still queued when the store is
    // destroyed.
    add.call(VXLogInfo(ErrorSeverity::info, "late"));
  }
  clock.flush();
  // The store's end also took its listener off the action, which lives on.
  EXPECT_EQ(add.listenerCount(), 0u);
}

}  // namespace
