/*
 * Asks the plug-in for the window id before and after the window is realised, and compares it with
 * the id GDK reports.
 */
#include <gtest/gtest.h>

#include "vx_engine_context/engine_context_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

// Last: X11's macros (None, Bool) would break the test framework's headers.
#include <gdk/gdkx.h>

using nlohmann::json;

TEST(EngineContext, AnswersTheWindowOnceItExists) {
  vxtest::ViewFixture fixture;
  fixture.registerPlugin(vx_engine_context_plugin_register_with_registrar,
                         VX_ENGINE_CONTEXT_PLUGIN_NAME);
  const char* channel = vx::channels::kEngineContext;
  EXPECT_EQ(fixture.call(channel, "getWindow").result, json()) << "no window before realising";
  // Realising creates the GDK window without showing it. The second answer must differ from the
  // first, so a remembered null would fail here.
  gtk_widget_realize(GTK_WIDGET(fixture.window()));
  unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(fixture.window())));
  EXPECT_EQ(fixture.call(channel, "getWindow").result, json({{"xid", xid}}));
  EXPECT_EQ(fixture.call(channel, "getView").kind, vx::MethodReply::Kind::NotImplemented);
}
