/*
 * Opens a native GTK dialog for an openFile or getDirectoryPath call and answers the caller once
 * the user has responded. openDialog configures the dialog from the call's arguments, parks the
 * result in a heap-allocated PendingDialog and returns without waiting; onResponse later sends the
 * answer and releases both. When an environment variable names an answers file, answerFromTestFile
 * replies instead and no dialog is made. File choices are answered as an array, a folder choice as
 * one path or null.
 */
#include "vx_file_chooser/file_chooser_plugin.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_plugin_support.hpp"

using nlohmann::json;

namespace {

// One open dialog and the caller waiting for it.
struct PendingDialog {
  vx::MethodResult result;
  // Picks the shape of the answer in onResponse: a path or null when true, an array when false.
  bool folder;
};

// "xlsx" matches "*.[xX][lL][sS][xX]": GTK 3 filters compare letter case exactly.
std::string caseFreePattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    // Only ASCII letters get a pair of cases; the bytes of a multi-byte UTF-8 character are copied
    // unchanged by the last branch.
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // Brackets make a wildcard stand for itself, so "a*" becomes "*.[aA][*]".
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// Turns each type group into one filter. Missing or wrongly typed parts are skipped rather than
// reported, so the dialog still opens.
void addFilters(GtkFileChooser* chooser, const json& args) {
  if (!args.is_object() || !args.contains("acceptedTypeGroups")) return;
  const json& groups = args["acceptedTypeGroups"];
  if (!groups.is_array()) return;
  for (const json& group : groups) {
    if (!group.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, vx::tryString(group, "label").value_or("").c_str());
    bool any = false;
    if (group.contains("extensions") && group["extensions"].is_array()) {
      for (const json& ext : group["extensions"]) {
        if (!ext.is_string()) continue;
        gtk_file_filter_add_pattern(filter, caseFreePattern(ext.get<std::string>()).c_str());
        any = true;
      }
    }
    // A GTK filter without rules matches nothing, so a group with no usable extension gets a
    // pattern that accepts every file.
    if (!any) gtk_file_filter_add_pattern(filter, "*");
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// Ends the dialog's life: answers, deletes the pending record, then drops the reference that
// gtk_file_chooser_native_new returned to openDialog.
void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (pending->folder) {
    // Stays null for any response other than accept, which is how the caller learns of a cancelled
    // choice.
    json path = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
      g_autofree gchar* name = gtk_file_chooser_get_filename(chooser);
      if (name != nullptr) path = name;
    }
    pending->result.success(path);
  } else {
    json paths = json::array();
    if (response == GTK_RESPONSE_ACCEPT) {
      GSList* names = gtk_file_chooser_get_filenames(chooser);
      for (GSList* n = names; n != nullptr; n = n->next)
        paths.push_back(static_cast<char*>(n->data));
      // GTK hands over both the list and its strings; the JSON array already holds copies.
      g_slist_free_full(names, g_free);
    }
    pending->result.success(paths);
  }
  delete pending;
  g_object_unref(dialog);
}

void openDialog(GtkWidget* view, const json& args, bool folder, vx::MethodResult result) {
  std::string title = vx::tryString(args, "title").value_or(folder ? "Choose folder" : "Open file");
  std::optional<std::string> accept = vx::tryString(args, "confirmButtonText");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), vx::windowOf(view),
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      accept ? accept->c_str() : nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // The answers are plain file names, so the choice is limited to places that have a local path.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (auto dir = vx::tryString(args, "initialDirectory"); dir && !dir->empty())
    gtk_file_chooser_set_current_folder(chooser, dir->c_str());
  if (!folder) {
    gtk_file_chooser_set_select_multiple(chooser,
                                         args.is_object() && args.value("multiple", false));
    addFilters(chooser, args);
  }
  // The result lives here from now on, because this function returns while the dialog is still
  // open. onResponse deletes the record.
  auto* pending = new PendingDialog{std::move(result), folder};
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// A seam for end-to-end tests only: when VX_FILE_CHOOSER_TEST_ANSWERS names a file, no dialog is
// shown; the n-th call of the process is answered with the file's n-th line (a path; an empty line
// cancels), and each call's method and arguments are appended as one JSON line to the same file
// name with ".calls" added, so the test can check what the dialog was asked.
bool answerFromTestFile(const vx::MethodCall& call, const vx::MethodResult& result) {
  const char* answers = g_getenv("VX_FILE_CHOOSER_TEST_ANSWERS");
  if (answers == nullptr || *answers == '\0') return false;
  // One counter serves both methods, so an openFile call followed by a getDirectoryPath call uses
  // lines one and two.
  static unsigned calls = 0;
  const unsigned index = calls++;
  {
    // The inner block closes the log before the answer is sent, so a test that has its answer can
    // already read the call.
    std::ofstream log(std::string(answers) + ".calls", std::ios::app);
    log << json{{"method", call.method}, {"args", call.args}}.dump() << "\n";
  }
  std::ifstream in(answers);
  std::vector<std::string> lines;
  for (std::string text; std::getline(in, text);) lines.push_back(text);
  // Running past the last line counts as an empty line: with two lines in the file, the third call
  // has index 2 and is answered as cancelled.
  const std::string line = index < lines.size() ? lines[index] : std::string();
  const bool folder = call.method == "getDirectoryPath";
  if (line.empty()) {
    result.success(folder ? json(nullptr) : json::array());
  } else {
    result.success(folder ? json(line) : json::array({line}));
  }
  return true;
}

}  // namespace

void vx_file_chooser_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  GtkWidget* view = vx_plugin_registrar_get_view(registrar);
  vx::setMethodHandler(*vx_plugin_registrar_get_messenger(registrar), vx::channels::kFileChooser,
                       [view](const vx::MethodCall& call, vx::MethodResult result) {
                         // The method is checked first so that unknown methods use up no answer
                         // line. The result is only lent here; if no test file is set, it is still
                         // intact for openDialog.
                         if ((call.method == "openFile" || call.method == "getDirectoryPath") &&
                             answerFromTestFile(call, result))
                           return;
                         if (call.method == "openFile")
                           openDialog(view, call.args, false, std::move(result));
                         else if (call.method == "getDirectoryPath")
                           openDialog(view, call.args, true, std::move(result));
                         else
                           result.notImplemented();
                       });
}
