/*
 * Tests how VXAction delivers payloads and how VXStore announces changes. Action calls only queue
 * microtasks, so those tests flush a fake clock before looking at results. The store test flushes
 * nothing and expects observers to have been told by the time trigger() returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_flux/vx_action.hpp"
#include "pkg_flux/vx_store.hpp"

namespace {

// Hands the input stream back unchanged, so the store test sees the channel's own behaviour.
class PassThrough : public vx::StreamTransformer<VXStore*, VXStore*> {
 public:
  vx::Stream<VXStore*> bind(vx::Stream<VXStore*> input) const override { return input; }
};

class ActionTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  std::vector<std::string> log;
  // Runs leftover microtasks while the fixture's log and clock still exist.
  void TearDown() override { clock.flush(); }
};

TEST_F(ActionTest, ListenersRunAfterCallInRegistrationOrderEachInItsOwnMicrotask) {
  VXAction<int> action;
  action.listen([&](const int& v) {
    log.push_back("A " + std::to_string(v));
    vx::scheduleMicrotask([&] { log.push_back("queued by A"); });
  });
  action.listen([&](const int& v) { log.push_back("B " + std::to_string(v)); });
  auto done = action.call(5);
  log.push_back("call returned");
  clock.flush();
  // call(5) queues A and B before either runs. A's own microtask is queued while A runs, so it
  // lands behind B.
  EXPECT_EQ(log, (std::vector<std::string>{"call returned", "A 5", "B 5", "queued by A"}));
  EXPECT_TRUE(done.isCompleted());
  EXPECT_FALSE(done.hasError());
}

TEST_F(ActionTest, ActionWithoutListenersCompletesAndVoidActionsCarryNothing) {
  VXAction<void> clear;
  // With no listeners there is nothing to wait for, yet the future still completes.
  auto empty = clear.call();
  clock.flush();
  EXPECT_TRUE(empty.isCompleted());
  int calls = 0;
  clear.listen([&] { ++calls; });
  clear.call();
  clock.flush();
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, CancelRemovesOneRegistrationAndLateChangesDoNotAffectAQueuedCall) {
  VXAction<int> action;
  int calls = 0;
  auto listener = [&](const int&) { ++calls; };
  auto first = action.listen(listener);
  action.listen(listener);
  first.cancel();
  // The first cancel() emptied the subscription, so this one returns at once and leaves the equal
  // second registration in place.
  first.cancel();
  action.call(1);
  clock.flush();
  EXPECT_EQ(calls, 1) << "one registration removed, the second cancel finds nothing";

  calls = 0;
  VXAction<int> other;
  auto sub = other.listen(listener);
  // The call copies its listeners into microtasks right away. Cancelling afterwards cannot
  // withdraw the queued copy, and a listener added afterwards is not part of this call.
  other.call(2);
  sub.cancel();
  other.listen([&](const int&) { log.push_back("registered after call"); });
  clock.flush();
  EXPECT_EQ(calls, 1) << "cancelled after call, before its microtask: still receives";
  EXPECT_TRUE(log.empty());
}

TEST_F(ActionTest, FailingListenerDoesNotStopTheOthersAndSurfacesInTheFuture) {
  VXAction<int> action;
  action.listen([](const int&) { throw std::runtime_error("listener failed"); });
  action.listen([&](const int&) { log.push_back("second ran"); });
  auto done = action.call(1);
  clock.flush();
  // The exception is caught within the first listener's own microtask, so the second still runs;
  // the error shows up only in the combined future.
  EXPECT_EQ(log, std::vector<std::string>{"second ran"});
  ASSERT_TRUE(done.hasError());
  EXPECT_THROW(done.get(), std::runtime_error);
}

TEST_F(ActionTest, SubscriptionOutlivingItsActionCancelsHarmlessly) {
  VXActionSubscription sub;
  {
    VXAction<int> action;
    sub = action.listen([](const int&) {});
  }
  // The subscription holds the listener list weakly; with the action destroyed the lock fails and
  // nothing is removed.
  sub.cancel();
}

TEST(StoreTest, TriggerNeedsAChangeChannelAndReachesEveryObserver) {
  VXStore store;
  EXPECT_THROW(store.trigger(), vx::StateError);
  store.withTransformer(PassThrough());
  store.trigger();  // nobody observes: dropped
  std::vector<VXStore*> a, b;
  auto sa = store.changes().listen([&](VXStore* const& s) { a.push_back(s); });
  auto sb = store.changes().listen([&](VXStore* const& s) { b.push_back(s); });
  store.trigger();
  sa.cancel();
  sb.cancel();
  store.trigger();
  auto again = store.changes().listen([&](VXStore* const& s) { a.push_back(s); });
  store.trigger();
  // Observer a gets the trigger before the cancels and the one after listening again, so two
  // entries; b gets only the former. The trigger between them reached nobody and is not replayed.
  EXPECT_EQ(a, (std::vector<VXStore*>{&store, &store}));
  EXPECT_EQ(b, std::vector<VXStore*>{&store});
}

}  // namespace
