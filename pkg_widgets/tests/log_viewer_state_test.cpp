/*
 * Tests the state behind the log viewer without widgets, on a fake clock that moves only when told
 * to. Entries go through the store's add action, and flushing the clock delivers them to the
 * state, which reports back through three callbacks: an entry was added, a rebuild is needed, or
 * it is time to scroll. The fixture records each callback so the tests can count them and check
 * their times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_widgets/vx_log_viewer_state.hpp"

namespace {

using namespace std::chrono_literals;

class LogViewerStateTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  // Built from the clock, so it must be declared after it; members are destroyed in reverse order,
  // which ends the scope before the clock goes away.
  vx::ScopedScheduler scoped{clock};
  std::shared_ptr<VXLogViewerStore> store = std::make_shared<VXLogViewerStore>();
  int rebuilds = 0;
  // What each addition handed on: the entry, and how many the store held by then.
  std::vector<std::pair<std::string, std::size_t>> added;
  std::vector<std::chrono::milliseconds> scrolls;

  std::unique_ptr<VXLogViewerState> viewer(double maxLines) {
    return std::make_unique<VXLogViewerState>(
        store, maxLines,
        [this](const VXLogInfo& e) { added.emplace_back(e.message(), store->entries().size()); },
        [this] { ++rebuilds; }, [this] { scrolls.push_back(clock.now()); });
  }
  void add(const std::string& message) {
    store->actions().add.call(VXLogInfo(ErrorSeverity::info, message));
    // The action is delivered through the scheduler; without the flush the viewer would not have
    // seen the entry yet.
    clock.flush();
  }
};

TEST_F(LogViewerStateTest, ShowsTheLatestLinesAndScrollsOnceAfterABurst) {
  auto state = viewer(100);
  EXPECT_TRUE(state->lines().empty());
  for (int i = 1; i <= 250; ++i) add("line " + std::to_string(i));
  ASSERT_EQ(added.size(), 250u) << "each addition is handed on once";
  EXPECT_EQ(added[199], (std::pair<std::string, std::size_t>{"line 200", 200})) << "already stored";
  EXPECT_EQ(rebuilds, 0) << "an addition is no rebuild";
  auto lines = state->lines();
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.front().message(), "line 151");
  EXPECT_EQ(lines.back().message(), "line 250");
  // Lets the scroll still pending from the 250 additions fire, so that clearing the list leaves
  // only the burst's own scroll to count.
  clock.advance(200ms);
  scrolls.clear();

  const auto start = clock.now();
  for (int i = 0; i < 10; ++i) {
    add("burst");
    clock.advance(50ms);
  }
  clock.advance(200ms);
  ASSERT_EQ(scrolls.size(), 1u);
  // The additions come at 0, 50 up to 450 ms, each restarting the 150 ms wait before it runs out.
  // The only scroll therefore comes at 600 ms, within the 700 ms the clock was moved.
  EXPECT_EQ(scrolls[0], start + 9 * 50ms + 150ms) << "150 ms after the tenth";

  state->setMaxLines(VXLogViewerState::kAllLines);
  EXPECT_EQ(state->lines().size(), 260u);
  store->actions().clear.call();
  clock.flush();
  EXPECT_TRUE(state->lines().empty());
  // One in total, so lifting the limit above did not ask for a rebuild; only the clear did.
  EXPECT_EQ(rebuilds, 1) << "a clear empties the view";
}

TEST_F(LogViewerStateTest, NoScrollWhenShowingAllOrWhenGone) {
  auto all = viewer(VXLogViewerState::kAllLines);
  add("a");
  clock.advance(1s);
  EXPECT_TRUE(scrolls.empty());
  all.reset();

  auto gone = viewer(100);
  add("b");
  // Stops short of the 150 ms delay, so a scroll is still pending when the state is destroyed and
  // must be dropped with it.
  clock.advance(100ms);
  gone.reset();
  const std::size_t before = added.size();
  clock.advance(1s);
  add("c");
  EXPECT_TRUE(scrolls.empty());
  EXPECT_EQ(added.size(), before) << "no listening after disposal";
}

TEST_F(LogViewerStateTest, MessageColourFollowsTheSeverityPosition) {
  EXPECT_EQ(VXLogViewerState::messageColor(ErrorSeverity::fatal), 0xFFFF0000u);
  EXPECT_EQ(VXLogViewerState::messageColor(ErrorSeverity::error), 0xFFDC3545u);
  EXPECT_EQ(VXLogViewerState::messageColor(ErrorSeverity::warning), 0xFFFFC107u);
  EXPECT_EQ(VXLogViewerState::messageColor(ErrorSeverity::info), 0xFF2196F3u);
  EXPECT_EQ(VXLogViewerState::messageColor(ErrorSeverity::debug), 0xFF198754u);
  EXPECT_EQ(VXLogViewerState::messageColor(ErrorSeverity::verbose), 0xDD000000u);
}

}  // namespace
