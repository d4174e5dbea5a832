// The file-chooser plug-in drives GTK's own dialog here (no desktop portal under the test's
// server); the test plays the user by answering that dialog.
#include <gtest/gtest.h>

#include <string>

#include "kvtest/temp_dir.hpp"
#include "vx_file_chooser/file_chooser_plugin.h"
#include "vxengine/vx_channels.hpp"
#include "vxtest/view_fixture.hpp"

using nlohmann::json;
using vx::MethodReply;

namespace {

// Polls GTK's top-level windows until a visible file chooser appears. Returns null if runUntil
// gives up first, so callers assert on the result before using it.
GtkFileChooser* openDialog() {
  GtkFileChooser* found = nullptr;
  vxtest::ViewFixture::runUntil([&] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next)
      if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
        found = GTK_FILE_CHOOSER(w->data);
    // Frees only the list cells; the windows still belong to GTK.
    g_list_free(windows);
    return found != nullptr;
  });
  return found;
}

// Fills in the display name alone, since that is the field GTK 3 matches pattern rules against.
bool filterAccepts(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

// Chooses `path` in the dialog (its folder loads in the background) and confirms.
void choose(GtkFileChooser* dialog, const std::string& path, bool folder) {
  if (folder)
    gtk_file_chooser_set_current_folder(dialog, path.c_str());
  else
    gtk_file_chooser_select_filename(dialog, path.c_str());
  // Responding before the dialog reports the path could confirm a different choice or none, so
  // this waits until the path reads back exactly as given.
  EXPECT_TRUE(vxtest::ViewFixture::runUntil([&] {
    g_autofree gchar* chosen = folder ? gtk_file_chooser_get_current_folder(dialog)
                                      : gtk_file_chooser_get_filename(dialog);
    return chosen != nullptr && path == chosen;
  })) << "the dialog did not take "
      << path;
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
}

// Gives each test a view with the plug-in registered and a folder of three sample files. A test
// starts a call with callAsync, finds the dialog with openDialog, responds to it, and then runs
// the main loop until reply is filled.
class FileChooser : public ::testing::Test {
 protected:
  FileChooser() {
    fixture.registerPlugin(vx_file_chooser_plugin_register_with_registrar,
                           VX_FILE_CHOOSER_PLUGIN_NAME);
    dir.write("a.xlsx", "x");
    dir.write("B.CSV", "x");
    dir.write("notes.txt", "x");
  }
  // Empty until the plug-in answers. It is declared before the view fixture and so destroyed after
  // it, which keeps it valid for an answer arriving during the fixture's teardown.
  std::optional<MethodReply> reply;
  // Does not wait for the answer, because the test itself still has to respond to the dialog
  // before one can come.
  void callAsync(const char* method, const json& args) {
    vx::invokeMethodAsync(fixture.messenger(), vx::channels::kFileChooser, method, args,
                          [this](const MethodReply& r) { reply = r; });
  }

  vxtest::ViewFixture fixture;
  kvtest::TempDir dir{"kvchooser"};
};

TEST_F(FileChooser, OpenFileOffersTheTypeGroupAndAnswersTheChosenPath) {
  callAsync("openFile", {{"title", "Pakketverdeling"},
                         {"initialDirectory", dir.path().string()},
                         {"acceptedTypeGroups", json::array({{{"label", "Sheets ([xlsx, csv])"},
                                                              {"extensions", {"xlsx", "csv"}}}})}});
  GtkFileChooser* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Pakketverdeling");
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), fixture.window());

  GSList* filters = gtk_file_chooser_list_filters(dialog);
  ASSERT_EQ(g_slist_length(filters), 1u);
  auto* filter = GTK_FILE_FILTER(filters->data);
  // Only the list is the caller's to free; the filter remains valid because the dialog holds it.
  g_slist_free(filters);
  EXPECT_STREQ(gtk_file_filter_get_name(filter), "Sheets ([xlsx, csv])");
  EXPECT_TRUE(filterAccepts(filter, "a.xlsx"));
  // The extension "csv" was turned into "*.[cC][sS][vV]", which matches the capitals here.
  EXPECT_TRUE(filterAccepts(filter, "B.CSV")) << "extensions match in any letter case";
  EXPECT_FALSE(filterAccepts(filter, "notes.txt"));
  // The pattern demands a dot before the extension, so the bare word fails.
  EXPECT_FALSE(filterAccepts(filter, "xlsx")) << "an extension, not a name";

  EXPECT_FALSE(reply) << "no answer while the dialog is open";
  choose(dialog, (dir / "a.xlsx").string(), false);
  ASSERT_TRUE(vxtest::ViewFixture::runUntil([&] { return reply.has_value(); }));
  ASSERT_EQ(reply->kind, MethodReply::Kind::Result);
  // A single choice still comes back as an array, here with one element.
  EXPECT_EQ(reply->result, json::array({(dir / "a.xlsx").string()}));
}

TEST_F(FileChooser, CancelledDialogsAnswerNothingChosen) {
  struct Case {
    const char* method;
    // The expected answer for a cancelled dialog: an empty array for files, null for a folder.
    json nothing;
  };
  for (const Case& c : {Case{"openFile", json::array()}, Case{"getDirectoryPath", nullptr}}) {
    SCOPED_TRACE(c.method);
    // Without this, the first round's reply would satisfy the second round's wait before its
    // dialog had been answered.
    reply.reset();
    callAsync(c.method, {{"initialDirectory", dir.path().string()}});
    GtkFileChooser* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(vxtest::ViewFixture::runUntil([&] { return reply.has_value(); }));
    ASSERT_EQ(reply->kind, MethodReply::Kind::Result);
    EXPECT_EQ(reply->result, c.nothing);
  }
}

TEST_F(FileChooser, GetDirectoryPathAnswersTheChosenFolder) {
  // Writing a file inside it brings the campaign folder into being, so there is something to
  // choose.
  dir.write("campaign/readme", "");
  callAsync("getDirectoryPath", {{"initialDirectory", dir.path().string()}});
  GtkFileChooser* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gtk_file_chooser_get_action(dialog), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  // The starting folder is the parent, so an answer that merely echoed initialDirectory would fail
  // the comparison below.
  choose(dialog, (dir / "campaign").string(), true);
  ASSERT_TRUE(vxtest::ViewFixture::runUntil([&] { return reply.has_value(); }));
  ASSERT_EQ(reply->kind, MethodReply::Kind::Result);
  EXPECT_EQ(reply->result, json((dir / "campaign").string()));
}

TEST_F(FileChooser, OtherMethodsAreNotImplemented) {
  // An unknown method opens no dialog, so the plain call can get its reply without anyone playing
  // the user.
  EXPECT_EQ(fixture.call(vx::channels::kFileChooser, "getSavePath").kind,
            MethodReply::Kind::NotImplemented);
}

}  // namespace
