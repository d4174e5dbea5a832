/*
 * Checks throttler and debouncer timing on a fake clock, so no test really waits. The timeline
 * tests go through a shared fixture method that feeds timed events into a stream, optionally
 * closes it, and records each output value with its clock time. The remaining tests drive the
 * controller by hand, because they cancel, pause or inject errors between events. Expected times
 * follow from the 100 ms duration used throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/async/stream_controller.hpp"
#include "pkg_rate_limit/vx_debouncer.hpp"
#include "pkg_rate_limit/vx_throttler.hpp"

using namespace std::chrono_literals;

namespace {

// (time in ms, value): an input event, or an emission of the output.
using Timeline = std::vector<std::pair<long, int>>;

struct Outcome {
  Timeline emitted;
  // Stays -1 when the output never reports that it is done.
  long closedAt = -1;
};

class DebouncerTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  // Declared after the clock it is built from: members are constructed in declaration order and
  // destroyed in reverse.
  vx::ScopedScheduler scoped{clock};

  // Feeds the events at their times through `transformer`, closes the input at `closeAt` (when
  // not negative) and runs the clock well past the last event.
  Outcome play(const vx::StreamTransformer<int, int>& transformer, const Timeline& events,
               long closeAt = -1) {
    auto input = vx::StreamController<int>::single();
    Outcome run;
    auto sub = input.stream()
                   .transform(transformer)
                   .listen(vx::StreamHandlers<int>{
                       [&](const int& v) { run.emitted.emplace_back(clock.now().count(), v); },
                       nullptr, [&] { run.closedAt = clock.now().count(); }, false});
    bool closed = false;
    auto closeAtItsTime = [&](long before) {
      // A close due at the same time as an event goes before that event.
      if (closed || closeAt < 0 || closeAt > before) return;
      clock.advance(std::chrono::milliseconds(closeAt) - clock.now());
      input.close();
      closed = true;
    };
    for (const auto& [at, value] : events) {
      closeAtItsTime(at);
      clock.advance(std::chrono::milliseconds(at) - clock.now());
      input.add(value);
    }
    // Passing the close time as its own limit makes the last check pass, so a close that no event
    // triggered happens here.
    closeAtItsTime(closeAt);
    // Gives a timer still running after the last event time to fire before the outcome is
    // returned.
    clock.advance(1000ms);
    return run;
  }
};

TEST_F(DebouncerTest, ThrottlerTimelines) {
  // In the burst case, 3 replaces the held 2 and leaves at 100, when the timer started at 0 ends.
  // In the last case, 2 leaves at 100 and 3 passes at once at 180, so a trailing emission starts
  // no new timer.
  struct Case {
    const char* name;
    Timeline in;
    Timeline out;
  } cases[] = {
      {"single event passes at once", {{0, 1}}, {{0, 1}}},
      {"burst keeps only the last held one", {{0, 1}, {30, 2}, {60, 3}}, {{0, 1}, {100, 3}}},
      {"new burst after the timer ended",
       {{0, 1}, {30, 2}, {150, 3}},
       {{0, 1}, {100, 2}, {150, 3}}},
      {"events during the timer do not restart it",
       {{0, 1}, {90, 2}, {180, 3}},
       {{0, 1}, {100, 2}, {180, 3}}},
  };
  VXThrottler<int> throttler(100ms);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(play(throttler, c.in).emitted, c.out);
  }
}

TEST_F(DebouncerTest, DebouncerWithoutMaxWaitRestartsItsTimerOnEveryEvent) {
  VXDebouncer<int> debouncer(100ms, std::nullopt, true, true);
  // The event at 50 moves the timer's end to 150 and the one at 120 moves it to 220, so 2 is
  // replaced before it can leave.
  EXPECT_EQ(play(debouncer, {{0, 1}, {50, 2}, {120, 3}}).emitted, (Timeline{{0, 1}, {220, 3}}));
  VXDebouncer<int> trailingOnly(100ms, std::nullopt, false, true);
  EXPECT_EQ(play(trailingOnly, {{0, 1}, {50, 2}}).emitted, (Timeline{{150, 2}}));
}

TEST_F(DebouncerTest, InputClosingWhileTheTimerRunsEmitsTheHeldValueThenCloses) {
  VXThrottler<int> throttler(100ms);
  Outcome run = play(throttler, {{0, 1}, {30, 2}}, 50);
  // The close at 50 neither flushes nor drops 2; the output closes only after the timer has
  // delivered it at 100.
  EXPECT_EQ(run.emitted, (Timeline{{0, 1}, {100, 2}}));
  EXPECT_EQ(run.closedAt, 100);
}

TEST_F(DebouncerTest, InputClosingWhileIdleClosesAtOnceWithoutEmission) {
  VXThrottler<int> throttler(100ms);
  Outcome run = play(throttler, {}, 40);
  EXPECT_TRUE(run.emitted.empty());
  EXPECT_EQ(run.closedAt, 40);
}

TEST_F(DebouncerTest, CancellingWhileTheTimerRunsLeavesNoTimerAndEmitsNothingMore) {
  auto input = vx::StreamController<int>::single();
  int inputCancels = 0;
  input.setOnCancel([&] { ++inputCancels; });
  std::vector<int> got;
  VXThrottler<int> throttler(100ms);
  auto sub = input.stream().transform(throttler).listen([&](const int& v) { got.push_back(v); });
  input.add(1);
  input.add(2);
  sub.cancel();
  // Checked before the clock moves, since a timer that had merely fired would also leave none
  // pending.
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(500ms);
  input.add(3);
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_EQ(inputCancels, 1);
}

TEST_F(DebouncerTest, ErrorsPassAheadOfTheHeldValue) {
  auto input = vx::StreamController<int>::single();
  std::vector<std::string> events;
  VXThrottler<int> throttler(100ms);
  auto sub = input.stream().transform(throttler).listen(vx::StreamHandlers<int>{
      [&](const int& v) { events.push_back(std::to_string(v)); },
      [&](std::exception_ptr) { events.push_back("error"); }, nullptr, false});
  input.add(1);
  input.add(2);
  input.addError(std::make_exception_ptr(std::runtime_error("x")));
  clock.advance(200ms);
  // The error leaves at once, while 2 waits for the timer.
  EXPECT_EQ(events, (std::vector<std::string>{"1", "error", "2"}));
}

TEST_F(DebouncerTest, ErrorWithCancelOnErrorDropsTheHeldValueAndStopsTheTimer) {
  auto input = vx::StreamController<int>::single();
  std::vector<std::string> events;
  VXThrottler<int> throttler(100ms);
  auto sub = input.stream().transform(throttler).listen(
      vx::StreamHandlers<int>{[&](const int& v) { events.push_back(std::to_string(v)); },
                              [&](std::exception_ptr) { events.push_back("error"); },
                              [&] { events.push_back("done"); }, true});
  input.add(1);
  input.add(2);
  input.addError(std::make_exception_ptr(std::runtime_error("x")));
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(200ms);
  // Neither the held 2 nor "done" follows the error.
  EXPECT_EQ(events, (std::vector<std::string>{"1", "error"}));
}

TEST_F(DebouncerTest, PausingTheOutputPausesTheInput) {
  auto input = vx::StreamController<int>::single();
  int pauses = 0, resumes = 0;
  input.setOnPause([&] { ++pauses; });
  input.setOnResume([&] { ++resumes; });
  VXThrottler<int> throttler(100ms);
  auto sub = input.stream().transform(throttler).listen([](const int&) {});
  sub.pause();
  sub.resume();
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

}  // namespace
