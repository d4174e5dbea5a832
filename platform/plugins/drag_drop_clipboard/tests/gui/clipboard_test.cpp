/*
 * Runs the plug-in against a real GTK clipboard, checking the round trip and the replies to bad
 * arguments and unknown methods.
 */
#include <gtest/gtest.h>

#include "vx_drag_drop_clipboard/drag_drop_clipboard_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

using nlohmann::json;
using vx::MethodReply;

TEST(Clipboard, TextSetIsTextGot) {
  vxtest::ViewFixture fixture;
  fixture.registerPlugin(vx_drag_drop_clipboard_plugin_register_with_registrar,
                         VX_DRAG_DROP_CLIPBOARD_PLUGIN_NAME);
  const char* channel = vx::channels::kClipboard;
  EXPECT_EQ(fixture.call(channel, "getClipboardText").result, json()) << "empty at first";
  // The dash takes three bytes in UTF-8, so these 18 characters are 20 bytes; passing a character
  // count would lose the final " 3".
  EXPECT_EQ(fixture.call(channel, "setClipboardText", {{"text", "Filiaal 12 – rit 3"}}).kind,
            MethodReply::Kind::Result);
  EXPECT_EQ(fixture.call(channel, "getClipboardText").result, json("Filiaal 12 – rit 3"));
  EXPECT_EQ(fixture.call(channel, "setClipboardText", {{"text", 3}}).errorCode, "bad_arguments");
  EXPECT_EQ(fixture.call(channel, "getFormats").kind, MethodReply::Kind::NotImplemented);
}
