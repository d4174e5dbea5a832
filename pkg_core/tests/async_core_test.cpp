/*
 * Checks the order, error and cancellation rules of microtasks, timers, futures and streams.
 * Fixture tests run on a fake clock, so timers fire only when a test advances it, and callbacks
 * record what happened in vectors that are compared afterwards. Errors nobody handles arrive in a
 * list through the uncaught-error hook. The main loop tests use a real GLib loop instead, and the
 * last test destroys a fake scheduler that still holds work.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/async/future.hpp"
#include "pkg_core/async/microtask.hpp"
#include "pkg_core/async/stream_controller.hpp"
#include "pkg_core/async/timer.hpp"
#include "pkg_core/vx_exception.hpp"

using namespace std::chrono_literals;

namespace {

// Member order matters: scoped is built from clock, so clock comes first and, destruction running
// in reverse, also outlives it.
class AsyncCoreTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  std::vector<std::string> log;
  std::vector<std::string> uncaught;

  void SetUp() override {
    // Runs what is still queued on this thread before the hook is installed, so its errors cannot
    // land in this test's list.
    vx::drainMicrotasks();
    vx::setUncaughtErrorHandler([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        uncaught.push_back(ex.what());
      }
    });
  }
  void TearDown() override {
    // Leftover microtasks may still report errors, so they run while the hook and its list exist.
    // The hook captures this and must be gone before the fixture is.
    vx::drainMicrotasks();
    vx::setUncaughtErrorHandler(nullptr);
  }
};

// "micro 1" queues "micro 3" behind the waiting "micro 2", and all three run before the first
// timer. The microtask from that timer then runs before the second timer, although both timers are
// due at the same time.
TEST_F(AsyncCoreTest, MicrotasksRunBeforeTimersAndThoseTheyQueueRunBeforeTheNextTimer) {
  vx::Timer zero(0ms, [&] {
    log.push_back("timer 0");
    vx::scheduleMicrotask([&] { log.push_back("micro from timer 0"); });
  });
  vx::Timer later(0ms, [&] { log.push_back("timer 0 second"); });
  vx::scheduleMicrotask([&] {
    log.push_back("micro 1");
    vx::scheduleMicrotask([&] { log.push_back("micro 3"); });
  });
  vx::scheduleMicrotask([&] { log.push_back("micro 2"); });
  log.push_back("sync");
  // Advancing by zero is enough to make both timers due.
  clock.advance(0ms);
  EXPECT_EQ(log, (std::vector<std::string>{"sync", "micro 1", "micro 2", "micro 3", "timer 0",
                                           "micro from timer 0", "timer 0 second"}));
}

// The exception must not leave flush() or stop the queue: it goes to the hook and the next
// microtask still runs.
TEST_F(AsyncCoreTest, ThrowingMicrotaskIsReportedAndTheQueueGoesOn) {
  vx::scheduleMicrotask([] { throw std::runtime_error("boom"); });
  vx::scheduleMicrotask([&] { log.push_back("after"); });
  clock.flush();
  EXPECT_EQ(uncaught, std::vector<std::string>{"boom"});
  EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST_F(AsyncCoreTest, TimerFiresOnceAtItsTimeAndNeverAfterCancelOrDestruction) {
  // Records the clock as the callback sees it, which must be the due time and not the end of the
  // jump.
  vx::Timer fires(100ms, [&] { log.push_back("fires at " + std::to_string(clock.now().count())); });
  vx::Timer cancelled(50ms, [&] { log.push_back("cancelled"); });
  cancelled.cancel();
  {
    // Goes out of scope before its 10 ms have passed, so the destructor has to cancel it.
    vx::Timer destroyed(10ms, [&] { log.push_back("destroyed"); });
  }
  clock.advance(99ms);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(fires.isActive());
  // The clock goes from 99 to 599 in one call, yet the callback reads 100, and it fires once
  // although its delay fits in several times.
  clock.advance(500ms);
  EXPECT_EQ(log, std::vector<std::string>{"fires at 100"});
  EXPECT_FALSE(fires.isActive());
  // Cancelled and destroyed timers must leave no entry behind either.
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(AsyncCoreTest, FutureContinuationsRunAsMicrotasksAndChain) {
  vx::Completer<int> c;
  std::vector<std::string> seen;
  auto doubled = c.future().then([](int v) { return v * 2; });
  // This callback returns a future, and then() unwraps it: text carries a string, not a future of
  // a string. The value goes 21, 42, "42".
  auto text = doubled.then([](int v) { return vx::Future<std::string>::value(std::to_string(v)); });
  text.then([&](const std::string& s) { seen.push_back(s); });
  c.complete(21);
  EXPECT_TRUE(seen.empty()) << "continuations never run inside complete()";
  clock.flush();
  EXPECT_EQ(seen, std::vector<std::string>{"42"});
  EXPECT_EQ(text.get(), "42");
}

// The error travels down the chain: skipped passes it on without calling its callback, finished
// runs its callback and keeps the error, and recovered replaces it with 7.
TEST_F(AsyncCoreTest, FutureErrorsSkipThenAndReachCatchErrorAndWhenComplete) {
  bool thenRan = false, completeRan = false;
  auto failed = vx::Future<int>::value(1).then([](int) -> int { throw std::runtime_error("bad"); });
  auto skipped = failed.then([&](int v) {
    thenRan = true;
    return v;
  });
  auto finished = skipped.whenComplete([&] { completeRan = true; });
  auto recovered = finished.catchError([](std::exception_ptr) { return 7; });
  clock.flush();
  EXPECT_FALSE(thenRan);
  EXPECT_TRUE(completeRan);
  EXPECT_TRUE(finished.hasError());
  EXPECT_THROW(finished.get(), std::runtime_error);
  EXPECT_EQ(recovered.get(), 7);
}

// An error that no one listens to must not vanish: like an unhandled rejection it reaches the
// uncaught-error hook, once, when nothing can observe it any more. A listener takes it over.
TEST_F(AsyncCoreTest, UnobservedFutureErrorReachesTheHookExactlyOnce) {
  {
    vx::Completer<int> c;
    { auto dropped = c.future(); }
    c.completeError(std::make_exception_ptr(std::runtime_error("nobody listens")));
    clock.flush();
    EXPECT_TRUE(uncaught.empty()) << "the completer could still hand the future out";
  }
  clock.flush();
  EXPECT_EQ(uncaught, std::vector<std::string>{"nobody listens"});

  // A chain that ends without a handler reports once, at its end, not once per link.
  uncaught.clear();
  {
    vx::Completer<void> c;
    // The completer's future and both then() results carry this error, but only the last has no
    // listener, so one report is expected.
    c.future().then([] { return 1; }).then([](int v) { return v + 1; });
    c.completeError(std::make_exception_ptr(std::runtime_error("end of chain")));
  }
  clock.flush();
  EXPECT_EQ(uncaught, std::vector<std::string>{"end of chain"});
  // What a continuation throws is the chain's error too.
  uncaught.clear();
  // The resulting future is dropped at once, leaving nobody to handle what the callback throws.
  vx::Future<void>::value().then([] { throw std::runtime_error("thrown in then"); });
  clock.flush();
  EXPECT_EQ(uncaught, std::vector<std::string>{"thrown in then"});

  // Listened to, or read, the error is handled: nothing reaches the hook.
  uncaught.clear();
  std::vector<std::string> handled;
  auto fail = [](const char* text) {
    return vx::Future<int>::error(std::make_exception_ptr(std::runtime_error(text)));
  };
  fail("caught").catchError([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      handled.push_back(ex.what());
    }
    return 0;
  });
  {
    // These errors are read through get(), hasError() and error(). The scope then destroys the
    // futures, so one still counted as unhandled would show up after the next flush.
    auto awaited = fail("awaited").whenComplete([] {});
    auto piped = vx::Completer<int>();
    fail("piped").pipeTo(piped);
    clock.flush();
    EXPECT_THROW(awaited.get(), std::runtime_error);
    EXPECT_TRUE(piped.future().hasError());
    EXPECT_NE(fail("read").error(), nullptr);
  }
  clock.flush();
  EXPECT_EQ(handled, std::vector<std::string>{"caught"});
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(uncaught.empty()) << uncaught.front();
  // A value is never reported, whether or not someone listens.
  { auto unused = vx::Future<int>::value(3); }
  clock.flush();
  EXPECT_TRUE(uncaught.empty());
}

// c is last in the list but fails first, so its error must win over the later one from a. The
// order of failure decides, not the position.
TEST_F(AsyncCoreTest, WaitAllCompletesAfterAllWithTheFirstErrorThatOccurred) {
  vx::Completer<void> a, b, c;
  auto all = vx::waitAll({a.future(), b.future(), c.future()});
  c.completeError(std::make_exception_ptr(std::runtime_error("c first")));
  clock.flush();
  a.completeError(std::make_exception_ptr(std::runtime_error("a later")));
  clock.flush();
  // Two failures do not end the wait while b is still open.
  EXPECT_FALSE(all.isCompleted());
  b.complete();
  clock.flush();
  // ASSERT stops the test here; without an error get() would return normally and the try block
  // would check nothing.
  ASSERT_TRUE(all.hasError());
  try {
    all.get();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "c first");
  }
  // With nothing to wait for, the result completes without an error.
  auto none = vx::waitAll({});
  clock.flush();
  EXPECT_TRUE(none.isCompleted());
  EXPECT_FALSE(none.hasError());
}

// No flush is needed here: add() reaches an active listener before it returns, and resume()
// delivers the kept 2 and 3 in order before it returns.
TEST_F(AsyncCoreTest, PausedSubscriptionKeepsEventsUntilResumedAndCancelStopsThem) {
  auto controller = vx::StreamController<int>::single();
  int pauses = 0, resumes = 0, cancels = 0;
  controller.setOnPause([&] { ++pauses; });
  controller.setOnResume([&] { ++resumes; });
  controller.setOnCancel([&] { ++cancels; });
  std::vector<int> got;
  auto sub = controller.stream().listen([&](const int& v) { got.push_back(v); });
  // A single() stream accepts one listener; a second listen() throws and leaves the first
  // subscription working.
  EXPECT_THROW(controller.stream().listen([](const int&) {}), vx::StateError);
  controller.add(1);
  sub.pause();
  controller.add(2);
  controller.add(3);
  EXPECT_EQ(got, std::vector<int>{1});
  sub.resume();
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  sub.cancel();
  // Adding after the cancel is allowed, and the event is dropped.
  controller.add(4);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(cancels, 1);
}

TEST_F(AsyncCoreTest, ErrorWithCancelOnErrorEndsTheSubscription) {
  auto controller = vx::StreamController<int>::single();
  int cancels = 0;
  controller.setOnCancel([&] { ++cancels; });
  std::vector<std::string> events;
  // The returned subscription is not kept, and listening goes on regardless: 1 still arrives. The
  // final true makes the first error end the subscription.
  controller.stream().listen(
      vx::StreamHandlers<int>{[&](const int& v) { events.push_back(std::to_string(v)); },
                              [&](std::exception_ptr) { events.push_back("error"); },
                              [&] { events.push_back("done"); }, true});
  controller.add(1);
  controller.addError(std::make_exception_ptr(std::runtime_error("x")));
  controller.add(2);
  // Neither the 2 nor the done event arrives after the error, and closing does not call the cancel
  // callback a second time.
  controller.close();
  EXPECT_EQ(events, (std::vector<std::string>{"1", "error"}));
  EXPECT_EQ(cancels, 1);
}

TEST_F(AsyncCoreTest, BroadcastViewListensToItsSourceOnlyWhileItHasListeners) {
  auto source = vx::StreamController<int>::single();
  int listens = 0, cancels = 0;
  source.setOnListen([&] { ++listens; });
  source.setOnCancel([&] { ++cancels; });
  // The view lets two listeners share the source's single subscription, so listens stays at 1.
  auto shared = source.stream().asBroadcastStream();
  std::vector<int> first, second;
  auto a = shared.listen([&](const int& v) { first.push_back(v); });
  auto b = shared.listen([&](const int& v) { second.push_back(v); });
  source.add(1);
  a.cancel();
  source.add(2);
  // One listener is left, so the source must stay subscribed; only cancelling b releases it.
  EXPECT_EQ(cancels, 0);
  b.cancel();
  EXPECT_EQ(first, std::vector<int>{1});
  EXPECT_EQ(second, (std::vector<int>{1, 2}));
  EXPECT_EQ(listens, 1);
  EXPECT_EQ(cancels, 1);
}

}  // namespace

namespace {

// No fake scheduler is in force, so the GLib loop has to serve both callbacks. The timer is
// created first, which shows that the order comes from priority and not from creation.
TEST(AsyncCoreMainLoop, IdleSourceDrainsMicrotasksBeforeAGlibTimerOfZero) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::vector<std::string> order;
  vx::Timer timer(0ms, [&] {
    order.push_back("timer");
    g_main_loop_quit(loop);
  });
  vx::scheduleMicrotask([&] { order.push_back("micro"); });
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  EXPECT_EQ(order, (std::vector<std::string>{"micro", "timer"}));
}

// A thread without a loop of its own (the worker) drains its microtasks by hand; the idle source
// it leaves on the shared default context must not touch the loop thread's queue.
TEST(AsyncCoreMainLoop, AnotherThreadsMicrotaskSourceLeavesThisThreadsQueueAlone) {
  // Static because the log handler is a plain function pointer and cannot capture a local. It is
  // reset below since it keeps its value when the test is repeated in one process.
  static int criticals = 0;
  criticals = 0;
  // Takes over critical messages of the GLib domain so they can be counted; the fatal flag makes
  // it receive those marked fatal too.
  const guint handler = g_log_set_handler(
      "GLib", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL),
      [](const gchar*, GLogLevelFlags, const gchar*, gpointer) { ++criticals; }, nullptr);
  // The worker lives on, as the runner's does, while this thread's loop runs.
  std::promise<void> scheduled, done;
  std::thread worker([&] {
    bool ran = false;
    vx::scheduleMicrotask([&] { ran = true; });
    vx::drainMicrotasks();
    EXPECT_TRUE(ran);
    scheduled.set_value();
    done.get_future().wait();
  });
  // Waits until the worker has scheduled and drained, so its leftover source is in place before
  // this loop starts.
  scheduled.get_future().wait();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::vector<std::string> order;
  vx::scheduleMicrotask([&] { order.push_back("first"); });
  // The delay gives the loop time to dispatch the worker's source. The microtask queued afterwards
  // then proves that this thread's queue is still served.
  vx::Timer timer(20ms, [&] {
    vx::scheduleMicrotask([&] {
      order.push_back("second");
      g_main_loop_quit(loop);
    });
  });
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  // Releases the worker only after the loop has ended; the join then keeps the promises it uses
  // alive until it is finished.
  done.set_value();
  worker.join();
  g_log_remove_handler("GLib", handler);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(criticals, 0);
}

}  // namespace

namespace {

TEST(FakeSchedulerTest, DestroyingItWithACallbackThatOwnsATimerIsSafe) {
  // Held by pointer so the test can destroy the scheduler at a chosen moment.
  auto clock = std::make_unique<vx::FakeScheduler>();
  vx::ScopedScheduler scoped(*clock);
  // Created while clock is the current scheduler, so the timer is pending there when clock is
  // destroyed.
  auto owned = std::make_shared<std::unique_ptr<vx::Timer>>(
      std::make_unique<vx::Timer>(100ms, [] { ADD_FAILURE() << "never runs"; }));
  clock->schedule(50ms, [owned] {});
  // Leaves the scheduled callback as the only owner, so the timer dies together with that
  // callback.
  owned.reset();
  clock.reset();  // drops the callback, whose timer cancels itself on the dying scheduler
}

}  // namespace
