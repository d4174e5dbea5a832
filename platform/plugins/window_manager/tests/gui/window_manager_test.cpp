/*
 * Drives the window-manager plug-in through its channel and checks the effect on a real GTK
 * window. The fixture registers the plug-in before each test, and a helper unwraps replies that
 * should succeed. Mapping, resizing and closing finish in the main loop, so the tests run that
 * loop until the expected state appears instead of checking at once.
 */
#include <gtest/gtest.h>

#include "vx_window_manager/window_manager_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

using nlohmann::json;
using vx::MethodReply;

namespace {

constexpr const char* kChannel = vx::channels::kWindowManager;

class WindowManager : public ::testing::Test {
 protected:
  WindowManager() {
    fixture.registerPlugin(vx_window_manager_plugin_register_with_registrar,
                           VX_WINDOW_MANAGER_PLUGIN_NAME);
  }
  // A reply of another kind is recorded as a failure but does not end the test, because EXPECT_EQ
  // lets the method go on and return whatever value the reply holds.
  json result(const char* method, const json& args = nullptr) {
    MethodReply reply = fixture.call(kChannel, method, args);
    EXPECT_EQ(reply.kind, MethodReply::Kind::Result) << method << ": " << reply.errorMessage;
    return reply.result;
  }
  vxtest::ViewFixture fixture;
};

TEST_F(WindowManager, ReadyToShowAppliesTheOptionsThenShowAndFocusMapTheWindow) {
  GtkWindow* window = fixture.window();
  // Success without a value arrives as JSON null, which is what the default json() compares equal
  // to.
  EXPECT_EQ(result("waitUntilReadyToShow", {{"title", "KOVA - pakbonnen"},
                                            {"minimumSize", {{"width", 1280}, {"height", 720}}},
                                            {"size", {{"width", 1280}, {"height", 720}}},
                                            {"skipTaskbar", true},
                                            {"titleBarStyle", "hidden"}}),
            json());
  EXPECT_STREQ(gtk_window_get_title(window), "KOVA - pakbonnen");
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(window));
  EXPECT_FALSE(gtk_window_get_decorated(window));

  // Each option is now set to the opposite through its own method, so passing here cannot be a
  // leftover of the first call.
  result("setSkipTaskbar", {{"skipTaskbar", false}});
  result("setTitleBarStyle", {{"titleBarStyle", "normal"}});
  result("setTitle", {{"title", "other"}});
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(window));
  EXPECT_TRUE(gtk_window_get_decorated(window));
  EXPECT_STREQ(gtk_window_get_title(window), "other");

  // Applying the options must not show the window by itself; that is left to the show method.
  EXPECT_EQ(result("isVisible"), json(false));
  result("show");
  result("focus");
  ASSERT_TRUE(
      vxtest::ViewFixture::runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }));
  EXPECT_EQ(result("isVisible"), json(true));

  // The minimum size holds against a smaller request.
  result("setSize", {{"width", 400}, {"height", 300}});
  // The 400 by 300 request is raised to the minimum of 1280 by 720. The size is asked for
  // repeatedly, for at most three seconds, as the resize is not immediate.
  EXPECT_TRUE(vxtest::ViewFixture::runUntil(
      [&] {
        return result("getSize") == json({{"width", 1280}, {"height", 720}});
      },
      std::chrono::seconds(3)))
      << result("getSize");
  // The minimum has to be lowered first, or the request for 640 by 480 would be raised to 1280 by
  // 720 again.
  result("setMinimumSize", {{"width", 200}, {"height", 100}});
  result("setSize", {{"width", 640}, {"height", 480}});
  EXPECT_TRUE(vxtest::ViewFixture::runUntil(
      [&] {
        return result("getSize") == json({{"width", 640}, {"height", 480}});
      },
      std::chrono::seconds(3)))
      << result("getSize");
}

TEST_F(WindowManager, BadArgumentsAreErrorsAndUnknownMethodsNotImplemented) {
  struct Case {
    const char* method;
    json args;
    MethodReply::Kind kind;
  };
  // In order: a size without a height, no arguments at all, an unknown style word, a string where
  // a boolean is needed, and a method the plug-in does not have.
  const Case cases[] = {
      {"setSize", {{"width", 10}}, MethodReply::Kind::Error},
      {"setTitle", nullptr, MethodReply::Kind::Error},
      {"setTitleBarStyle", {{"titleBarStyle", "sideways"}}, MethodReply::Kind::Error},
      {"setSkipTaskbar", {{"skipTaskbar", "yes"}}, MethodReply::Kind::Error},
      {"maximize", nullptr, MethodReply::Kind::NotImplemented},
  };
  for (const Case& c : cases) {
    // Names the method in any failure message, since the cases share the same assertions.
    SCOPED_TRACE(c.method);
    MethodReply reply = fixture.call(kChannel, c.method, c.args);
    EXPECT_EQ(reply.kind, c.kind);
    if (c.kind == MethodReply::Kind::Error) {
      EXPECT_EQ(reply.errorCode, "bad_arguments");
    }
  }
}

TEST_F(WindowManager, ClosingTheWindowTellsTheApplication) {
  int closes = 0;
  // The test plays the application here by answering the event channel. The handler holds a
  // reference to the counter, which must therefore outlive the calls made in this test.
  vx::setMethodHandler(fixture.messenger(), vx::channels::kWindowManagerEvents,
                       [&](const vx::MethodCall& call, vx::MethodResult r) {
                         if (call.method == "onWindowClose") ++closes;
                         r.success();
                       });
  result("show");
  ASSERT_TRUE(vxtest::ViewFixture::runUntil(
      [&] { return gtk_widget_get_mapped(GTK_WIDGET(fixture.window())); }));
  EXPECT_EQ(closes, 0);
  // This only requests the close; the delete event and the message it triggers follow from the
  // main loop, so the count is awaited.
  gtk_window_close(fixture.window());
  EXPECT_TRUE(vxtest::ViewFixture::runUntil([&] { return closes == 1; }));
}

}  // namespace
