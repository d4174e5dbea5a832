/*
 * Tests the overlay's logic without a window: layout rectangles, animation curves, sheet sizes,
 * the order of back handlers, and the state object that ties them to drawing and submission.
 * OverlayFixture connects a FeedbackController to a FeedbackOverlayState and records what comes
 * out through the hooks and the submission callback. The controller does not update the state by
 * itself here, so a change of visibility is passed on with renew().
 */
#include <gtest/gtest.h>

#include "feedback_overlay/feedback_layout.hpp"
#include "feedback_overlay/feedback_overlay_state.hpp"

namespace {

TEST(FeedbackLayout, HiddenAndShownOnDesktopWindow) {
  const ScreenMetrics screen{1280, 720, 0, 0};
  const auto hidden =
      FeedbackLayoutDelegate(false, screen, 0).performLayout(1280, 720, 60, 300, 180);
  EXPECT_FALSE(hidden.showsFeedback);
  EXPECT_EQ(hidden.screenshot, (FeedbackRect{0, 0, 1280, 720}));

  const auto shown = FeedbackLayoutDelegate(true, screen, 1).performLayout(1280, 720, 60, 300, 180);
  // With a controls card of 60 x 300, the margin is (1280 - 960 - 60) / 2 = 130 on both sides: the
  // picture spans 130 to 1090 and the card follows directly, from 1090 to 1150.
  EXPECT_EQ(shown.screenshot, (FeedbackRect{(1280 - 960 - 60) / 2.0, 0, 960, 540}));
  EXPECT_EQ(shown.controls, (FeedbackRect{1280 - (60 + 130), (540 - 300) / 2.0, 60, 300}));
  EXPECT_EQ(shown.sheet, (FeedbackRect{0, 540, 1280, 180}));

  // The first frame of showing: all children exist, the application is still at full size.
  const auto start = FeedbackLayoutDelegate(true, screen, 0).performLayout(1280, 720, 60, 300, 180);
  EXPECT_EQ(start.screenshot, (FeedbackRect{0, 0, 1280, 720}));
  // At progress 0 the sheet starts just below the window's bottom edge.
  EXPECT_EQ(start.sheet.y, 720);
}

TEST(FeedbackLayout, CurvesAndTransforms) {
  EXPECT_EQ(easeInSine(0), 0);
  EXPECT_EQ(easeInSine(1), 1);
  EXPECT_LT(easeInSine(0.5), 0.5);  // eases in: slow start
  // The exact sine curve gives 1 - cos(pi / 4) = 0.2929, only 0.0016 away, so it would pass within
  // this tolerance too.
  EXPECT_NEAR(easeInSine(0.5), 0.2913, 0.002);
  EXPECT_EQ(scaleAndClipScale(0.75, 0), 1);
  EXPECT_EQ(scaleAndClipRadius(0), 0);
  EXPECT_DOUBLE_EQ(scaleAndClipScale(0.75, 1), 0.75);
  EXPECT_DOUBLE_EQ(scaleAndFadeScale(1), 0.7);
  EXPECT_NEAR(scaleAndFadeOpacity(1, 0.01), 0.01, 1e-12);
}

TEST(FeedbackSheetGeometry, SizesProgressAndSnap) {
  const FeedbackSheetGeometry sheet{720, 0, 0};
  EXPECT_DOUBLE_EQ(sheet.panelHeight(sheet.collapsedFraction()), 180);
  EXPECT_EQ(sheet.progress(sheet.collapsedFraction()), 0);
  EXPECT_EQ(sheet.progress(1), 1);
  EXPECT_EQ(FeedbackSheetGeometry::topCornerRadius(0), 20);
  EXPECT_EQ(FeedbackSheetGeometry::topCornerRadius(1), 0);
  // The sheet rests at 0.25 or 1, with the midpoint at 0.625: 0.6 falls back and 0.7 goes on to
  // full size.
  EXPECT_EQ(sheet.snap(0.6), sheet.collapsedFraction());
  EXPECT_EQ(sheet.snap(0.7), 1);
  // A quarter of 800, now with the other two values non-zero.
  EXPECT_DOUBLE_EQ(FeedbackSheetGeometry({800, 40, 60})
                       .panelHeight(FeedbackSheetGeometry({800, 40, 60}).collapsedFraction()),
                   200);
}

TEST(BackButtonInterceptor, OrderAndObservation) {
  BackButtonInterceptor registry;
  std::vector<std::string> asked;
  EXPECT_FALSE(registry.didPopRoute());
  // Added first but without an order value, this handler is still asked after the two given 0,
  // which keep the order in which they were added.
  const auto late = registry.add([&] {
    asked.push_back("late");
    return true;
  });
  EXPECT_TRUE(registry.observing());
  const auto a = registry.add(
      [&] {
        asked.push_back("a");
        return false;
      },
      0);
  const auto b = registry.add(
      [&] {
        asked.push_back("b");
        return false;
      },
      0);
  EXPECT_TRUE(registry.didPopRoute());
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b", "late"}));
  registry.remove(late);
  asked.clear();
  // Without the one handler that returned true, nobody claims the request and the result is false.
  EXPECT_FALSE(registry.didPopRoute());
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
  registry.remove(a);
  registry.remove(b);
  EXPECT_FALSE(registry.observing());
  // Adding after the registry has become empty must start the observation again.
  registry.add([] { return true; });
  EXPECT_TRUE(registry.observing());
}

struct OverlayFixture : ::testing::Test {
  FeedbackController controller;
  std::vector<UserFeedback> received;
  std::vector<std::string> errors;
  int keyboardHides = 0;
  bool sent = true;
  // Declared last, so it is built after the controller and the records its hooks write to, and
  // destroyed before them.
  std::unique_ptr<FeedbackOverlayState> overlay = std::make_unique<FeedbackOverlayState>(
      controller, 2.0,
      FeedbackOverlayState::Hooks{
          [this] { ++keyboardHides; }, {}, [this](const std::string& e) { errors.push_back(e); }});

  void show() {
    controller.show([this](const UserFeedback& f) {
      received.push_back(f);
      // sent is read when a submission arrives, so a test can change the answer between two
      // submissions.
      return vx::Future<bool>::value(sent);
    });
    overlay->renew(controller.visible());
  }
  void stroke() {
    overlay->painter().dragStart({1, 1});
    overlay->painter().dragUpdate({5, 5});
    overlay->painter().dragEnd();
  }
};

TEST_F(OverlayFixture, BackRequestsUndoThenHideAndPassInNavigate) {
  show();
  for (int i = 0; i < 3; ++i) stroke();
  // The shared registry is asked directly, standing in for the platform's back request.
  auto& back = BackButtonInterceptor::instance();
  // Three strokes take three requests to undo; only the fourth, with nothing left to undo, hides
  // the overlay.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(back.didPopRoute());
  EXPECT_TRUE(overlay->painter().history().strokes().empty());
  EXPECT_TRUE(controller.visible());
  EXPECT_TRUE(back.didPopRoute());
  EXPECT_FALSE(controller.visible());
  EXPECT_EQ(keyboardHides, 0);

  show();
  overlay->chooseMode(FeedbackMode::navigate);
  EXPECT_FALSE(overlay->paintingActive());
  // While navigating the overlay declines, leaving the request to the application.
  EXPECT_FALSE(back.didPopRoute());

  // An expanded sheet collapses first.
  overlay->chooseMode(FeedbackMode::draw);
  overlay->openSheet({720, 0, 0});
  overlay->setSheetExtent(1.0);
  EXPECT_EQ(overlay->sheetProgress(), 1);
  EXPECT_TRUE(back.didPopRoute());
  EXPECT_EQ(overlay->sheetProgress(), 0);
  EXPECT_TRUE(controller.visible());
}

TEST_F(OverlayFixture, ShowResetsModeAndCloseKeepsStrokes) {
  show();
  overlay->chooseMode(FeedbackMode::navigate);
  // stroke() calls the painter directly, so it leaves a stroke even in navigate mode.
  stroke();
  overlay->close();
  overlay->renew(controller.visible());
  EXPECT_EQ(overlay->animationTarget(), 0);
  show();
  EXPECT_EQ(overlay->mode(), FeedbackMode::draw);
  EXPECT_EQ(overlay->animationTarget(), 1);
  EXPECT_EQ(overlay->painter().history().strokes().size(), 1u);
  EXPECT_EQ(toString(overlay->mode()), "FeedbackMode.draw");
}

TEST_F(OverlayFixture, SubmissionCapturesHandsOverHidesAndClears) {
  show();
  stroke();
  // With no boundary set the capture throws before anything is handed over, so the overlay and its
  // drawing stay for another try.
  EXPECT_THROW(overlay->submit("no boundary"), std::runtime_error);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(controller.visible());
  EXPECT_EQ(overlay->painter().history().strokes().size(), 1u);

  overlay->screenshots().setBoundary({10, 5, [](cairo_t* cr) { cairo_paint(cr); }});
  sent = false;  // not sent: the overlay and the drawing stay
  overlay->submit("kept");
  // The answer comes back through a future whose continuation waits in the microtask queue; its
  // effects show only after draining.
  vx::drainMicrotasks();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(controller.visible());
  EXPECT_EQ(overlay->painter().history().strokes().size(), 1u);

  sent = true;
  overlay->submit("");
  vx::drainMicrotasks();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].text, "");
  // A PNG signature holds these three letters after its first byte, which shows that encoded image
  // data was delivered.
  EXPECT_EQ(received[1].screenshot.substr(1, 3), "PNG");
  EXPECT_FALSE(controller.visible());
  EXPECT_TRUE(overlay->painter().history().strokes().empty());
}

}  // namespace
