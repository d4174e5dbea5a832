/*
 * Exercises the deferred path from a model's notification to a rebuild. A notification raises a
 * state's counter at once, the new version reaches its notifier through futureWrapper, and
 * VXRebuildRequest answers with one more microtask. The tests use a fake scheduler, so counters
 * are read right after a change, whereas notifier values and rebuilds are read after
 * clock.flush(). The last test covers the futureWrapper queue by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/async/microtask.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_state_management/future_wrapper.hpp"
#include "pkg_state_management/vx_consumer_state.hpp"
#include "pkg_state_management/vx_rebuild_request.hpp"
#include "pkg_state_management/vx_selector_state.hpp"
#include "test_models.hpp"

namespace {

class DeferredTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  // Emptying the queue matters between tests: futureWrapper schedules a drain only when its
  // thread-local list goes from empty to one entry, so a leftover callback would keep the next
  // test's from being scheduled.
  void TearDown() override { clock.flush(); }
};

using ConsumerTest = DeferredTest;

TEST_F(ConsumerTest, ABatchOfNotificationsCountsEachAndRebuildsOnceWithTheFinalState) {
  auto model = std::make_shared<CounterModel>();
  VXContext ctx = VXContext().provide(model);
  auto state = VXConsumerState<CounterModel>::create();
  state->initState();
  state->didChangeDependencies(ctx);

  std::vector<int> versions, builtWith;
  state->notifier().addListener([&] { versions.push_back(state->notifier().value()); });
  // Declared after state, so it is destroyed first, while the notifier it refers to is still
  // alive.
  VXRebuildRequest rebuild(state->notifier(),
                           [&] { builtWith.push_back(std::get<0>(state->watched())->value); });

  model->increment();
  model->increment();
  model->increment();
  EXPECT_EQ(state->counter(), 3) << "counted synchronously";
  EXPECT_TRUE(versions.empty()) << "rebuild requests never run inside the notification";
  clock.flush();
  EXPECT_EQ(versions, (std::vector<int>{1, 2, 3}));
  // The drain sets versions 1, 2 and 3; the first schedules the rebuild, the other two find it
  // scheduled, and it runs once the drain is over.
  EXPECT_EQ(builtWith, std::vector<int>{3});
}

TEST_F(ConsumerTest, WatchesAllItsValuesAndIgnoresPlainValuesForNotifications) {
  auto a = std::make_shared<CounterModel>();
  auto b = std::make_shared<CounterModel>();
  auto info = std::make_shared<BuildInfo>();
  VXContext ctx =
      VXContext().provide(a).provide(info).provide(std::make_shared<FormParametersProvider>());
  ctx = ctx.provide(b);  // a second CounterModel hides the first
  auto state = VXConsumerState<CounterModel, BuildInfo, FormParametersProvider>::create();
  state->initState();
  state->didChangeDependencies(ctx);
  EXPECT_EQ(std::get<0>(state->watched()), b);
  EXPECT_EQ(std::get<1>(state->watched()), info);
  // The hidden model has no subscription from this state, so of the two increments only b's is
  // counted.
  a->increment();
  b->increment();
  EXPECT_EQ(state->counter(), 1);

  auto missing = VXConsumerState<CounterModel, NullProviderStandIn>::create();
  missing->initState();
  EXPECT_THROW(missing->didChangeDependencies(ctx), vx::Exception);
}

TEST_F(ConsumerTest, ReplacedProviderMovesTheSubscriptionToTheNewModel) {
  auto oldModel = std::make_shared<CounterModel>();
  auto newModel = std::make_shared<CounterModel>();
  auto state = VXConsumerState<CounterModel>::create();
  state->initState();
  state->didChangeDependencies(VXContext().provide(oldModel));
  state->didChangeDependencies(VXContext().provide(newModel));
  EXPECT_FALSE(oldModel->hasListeners());
  oldModel->increment();
  // Still 0 shows two things: the old model's change is ignored, and the move itself is not
  // counted.
  EXPECT_EQ(state->counter(), 0);
  newModel->increment();
  EXPECT_EQ(state->counter(), 1);
}

TEST_F(ConsumerTest, DisposedOrDestroyedStatesGetNothingLater) {
  auto model = std::make_shared<CounterModel>();
  VXContext ctx = VXContext().provide(model);
  auto disposed = VXConsumerState<CounterModel>::create();
  disposed->initState();
  disposed->didChangeDependencies(ctx);
  disposed->dispose();
  model->increment();
  EXPECT_EQ(disposed->counter(), 0);

  auto destroyed = VXConsumerState<CounterModel>::create();
  destroyed->initState();
  destroyed->didChangeDependencies(ctx);
  model->increment();  // queues a deferred update that refers to the state
  destroyed.reset();
  // Both states watched this model, so an empty listener list shows that dispose() and the
  // destructor each unsubscribed.
  EXPECT_FALSE(model->hasListeners());
  clock.flush();  // the queued update finds the state gone and is skipped
}

using SelectorTest = DeferredTest;

TEST_F(SelectorTest, AFlagSelectorRebuildsOnlyWhenTheFlagFlips) {
  auto model = std::make_shared<CounterModel>();
  auto state =
      VXSelectorState<CounterModel, bool>::create([](const CounterModel& m) { return m.flag; });
  state->initState();
  state->didChangeDependencies(VXContext().provide(model));
  int rebuilds = 0;
  VXRebuildRequest rebuild(state->notifier(), [&] { ++rebuilds; });

  model->increment();
  model->increment();
  clock.flush();
  // Each increment notifies and runs the selector, but false equals the previous false, so no
  // version is issued.
  EXPECT_EQ(rebuilds, 0);
  EXPECT_EQ(state->counter(), 0);

  model->setFlag(true);
  model->increment();
  clock.flush();
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(state->selected());

  model->setFlag(false);
  model->setFlag(true);
  clock.flush();
  // The flips raise the counter from 1 to 3: each notification is compared with the selection
  // before it, so ending on true again does not cancel them.
  EXPECT_EQ(state->counter(), 3);
  EXPECT_EQ(rebuilds, 2) << "two flips in one batch rebuild once";
}

TEST_F(SelectorTest, APairSelectorRebuildsWhenEitherPartChanges) {
  auto model = std::make_shared<CounterModel>();
  auto state = VXSelectorState<CounterModel, std::pair<int, bool>>::create(
      [](const CounterModel& m) { return std::make_pair(m.value / 2, m.flag); });
  state->initState();
  state->didChangeDependencies(VXContext().provide(model));
  model->increment();  // 1 / 2 == 0: unchanged
  EXPECT_EQ(state->counter(), 0);
  // 2 / 2 == 1 differs from the previous 0, so the pair changes with the flag still false.
  model->increment();
  EXPECT_EQ(state->counter(), 1);
  model->setFlag(true);
  EXPECT_EQ(state->counter(), 2);
  EXPECT_EQ(state->selected(), std::make_pair(1, true));
}

class FutureWrapperTest : public DeferredTest {
 protected:
  FutureWrapperTest() {
    vx::setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught.push_back(vx::exceptionText(e)); });
  }
  // The handler captures this fixture, so it is removed before the fixture goes.
  ~FutureWrapperTest() override { vx::setUncaughtErrorHandler(nullptr); }
  std::vector<std::string> uncaught;
  std::vector<std::string> severe;
  vx::LogSubscription sub = vx::Logger::subscribe([this](const vx::LogRecord& r) {
    if (r.loggerName == "futureWrapper" && r.level == vx::LogLevel::SEVERE) {
      severe.push_back(r.message + " / " + r.error.value_or(""));
    }
  });
};

TEST_F(FutureWrapperTest, RunsQueuedCallbacksInOrderAndLaterOnesInALaterBatch) {
  std::vector<std::string> order;
  futureWrapper([&] {
    order.push_back("a");
    futureWrapper([&] { order.push_back("queued by a"); });
  });
  futureWrapper([&] { throw std::runtime_error("bad callback"); });
  futureWrapper([&] { order.push_back("b"); });
  // Queued after the first drain, so it runs between that drain and the one scheduled when the
  // first callback calls futureWrapper: the list was emptied before the batch ran, making that
  // call the first entry again.
  vx::scheduleMicrotask([&] { order.push_back("microtask queued after the batch"); });
  EXPECT_TRUE(order.empty());
  clock.flush();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "microtask queued after the batch",
                                             "queued by a"}));
  // The middle callback's exception is caught inside the loop, logged and reported, and b still
  // runs.
  EXPECT_EQ(severe, std::vector<std::string>{"futureWrapper callback threw / bad callback"});
  EXPECT_EQ(uncaught, std::vector<std::string>{"bad callback"})
      << "a fault reaches the crash handler";
}

}  // namespace
