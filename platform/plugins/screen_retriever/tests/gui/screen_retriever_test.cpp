/*
 * Calls the plug-in through its channel and compares the reply with what GDK itself reports, then
 * checks that an unknown method is refused as not implemented.
 */
#include <gtest/gtest.h>

#include "vx_screen_retriever/screen_retriever_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

TEST(ScreenRetriever, AnswersThePrimaryMonitorsGeometry) {
  vxtest::ViewFixture fixture;
  fixture.registerPlugin(vx_screen_retriever_plugin_register_with_registrar,
                         VX_SCREEN_RETRIEVER_PLUGIN_NAME);
  // Monitor 0 matches the plug-in's answer when it is the primary one or when no primary is set.
  GdkRectangle screen;
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);

  vx::MethodReply reply = fixture.call(vx::channels::kScreenRetriever, "getPrimaryDisplay");
  ASSERT_EQ(reply.kind, vx::MethodReply::Kind::Result) << reply.errorMessage;
  EXPECT_EQ(reply.result["width"], screen.width);
  EXPECT_EQ(reply.result["height"], screen.height);
  // These fixed values need a test display that starts at x 0 and is not scaled.
  EXPECT_EQ(reply.result["x"], 0);
  EXPECT_EQ(reply.result["scaleFactor"], 1);
  EXPECT_GT(reply.result["visibleWidth"].get<int>(), 0);
  EXPECT_EQ(fixture.call(vx::channels::kScreenRetriever, "getAllDisplays").kind,
            vx::MethodReply::Kind::NotImplemented);
}
