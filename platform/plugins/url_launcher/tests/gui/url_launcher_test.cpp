// Only the refusals: opening an address would hand it to the desktop, outside the test.
#include <gtest/gtest.h>

#include "vx_url_launcher/url_launcher_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

using vx::MethodReply;

TEST(UrlLauncher, RefusesACallWithoutAnAddress) {
  vxtest::ViewFixture fixture;
  fixture.registerPlugin(vx_url_launcher_plugin_register_with_registrar,
                         VX_URL_LAUNCHER_PLUGIN_NAME);
  const char* channel = vx::channels::kUrlLauncher;
  EXPECT_EQ(fixture.call(channel, "launch", {{"url", ""}}).errorCode, "bad_arguments");
  EXPECT_EQ(fixture.call(channel, "launch").errorCode, "bad_arguments");
  EXPECT_EQ(fixture.call(channel, "canLaunch").kind, MethodReply::Kind::NotImplemented);
}
