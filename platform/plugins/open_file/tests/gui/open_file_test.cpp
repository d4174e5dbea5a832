/*
 * Feeds the plug-in a mixed argument list and checks which entries come back, and in what form.
 */
#include <gtest/gtest.h>

#include "kvtest/temp_dir.hpp"
#include "vx_open_file/open_file_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

using nlohmann::json;

TEST(OpenFile, AnswersTheEntryArgumentsThatNameFilesAsAbsolutePaths) {
  kvtest::TempDir dir("kvopen");
  dir.write("one.xlsx", "x");
  dir.write("two.csv", "x");
  vxtest::ViewFixture fixture;
  // Run from /work, a file /tmp/k/two.csv would be passed as "./../tmp/k/two.csv", so the plug-in
  // has to collapse the dots as well as add a root.
  std::string relative =
      "./" + (dir / "two.csv").lexically_relative(std::filesystem::current_path()).string();
  std::string one = (dir / "one.xlsx").string(), folder = dir.path().string(),
              missing = (dir / "missing.csv").string();
  // Two of the five arguments name existing files; the closing null ends the list for the
  // plug-in's loop.
  const char* args[] = {one.c_str(),     "--flag",         folder.c_str(),
                        missing.c_str(), relative.c_str(), nullptr};
  vx_project_set_entry_arguments(vx_view_get_project(fixture.view()), const_cast<gchar**>(args));
  fixture.registerPlugin(vx_open_file_plugin_register_with_registrar, VX_OPEN_FILE_PLUGIN_NAME);

  vx::MethodReply reply = fixture.call(vx::channels::kOpenFile, "getOpenedFiles");
  ASSERT_EQ(reply.kind, vx::MethodReply::Kind::Result);
  // The order follows the arguments, and the relative entry returns in absolute form.
  EXPECT_EQ(reply.result, json::array({one, (dir / "two.csv").string()}));
  EXPECT_EQ(fixture.call(vx::channels::kOpenFile, "open").kind,
            vx::MethodReply::Kind::NotImplemented);
}
