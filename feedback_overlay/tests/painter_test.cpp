/*
 * Runs one painter controller through a fixed series of calls and checks that strokes, pen and
 * history hold while a drag is open and after it ends.
 */
#include <gtest/gtest.h>

#include "feedback_overlay/painter_controller.hpp"

namespace {

TEST(PainterController, PensStrokesUndoAndClear) {
  auto painter = makeFeedbackPainterController();
  int notified = 0;
  painter->addListener([&] { ++notified; });
  painter->dragStart({1, 1});
  painter->dragStart({9, 9});  // ignored inside a stroke
  painter->dragUpdate({2, 2});
  painter->setDrawColor(0xFF4CAF50);
  painter->undo();  // blocked while drawing
  painter->clear();
  ASSERT_EQ(painter->history().strokes().size(), 1u);
  painter->dragEnd();
  painter->dragUpdate({5, 5});  // no stroke in progress
  painter->dragStart({3, 3});
  painter->dragEnd();

  const auto& strokes = painter->history().strokes();
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].path.size(), 2u);
  // The colour changed during this stroke, yet it keeps the pen it started with; the next stroke
  // is the first in green.
  EXPECT_EQ(strokes[0].pen->color, 0xFFF44336u);
  EXPECT_EQ(strokes[0].pen->width, 5.0);
  EXPECT_EQ(strokes[1].pen->color, 0xFF4CAF50u);
  EXPECT_EQ(strokes[1].path.size(), 1u);

  painter->undo();
  EXPECT_EQ(painter->history().strokes().size(), 1u);
  painter->clear();
  painter->undo();
  EXPECT_TRUE(painter->history().strokes().empty());
  // Ten calls up to the second dragEnd, then undo, clear and undo, make 13.
  EXPECT_EQ(notified, 13);  // every step notifies, also when nothing changed
}

}  // namespace
