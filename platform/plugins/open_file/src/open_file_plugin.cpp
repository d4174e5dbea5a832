/*
 * Answers getOpenedFiles with the program's entry arguments that name regular files, as absolute
 * paths in their original order. Arguments and disk are consulted on each call, so nothing is
 * cached at registration.
 */
#include "vx_open_file/open_file_plugin.h"

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_view.h"

void vx_open_file_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  GtkWidget* view = vx_plugin_registrar_get_view(registrar);
  vx::setMethodHandler(*vx_plugin_registrar_get_messenger(registrar), vx::channels::kOpenFile,
                       [view](const vx::MethodCall& call, vx::MethodResult result) {
                         if (call.method != "getOpenedFiles") {
                           result.notImplemented();
                           return;
                         }
                         nlohmann::json files = nlohmann::json::array();
                         VxProject* project = vx_view_get_project(VX_VIEW(view));
                         for (const gchar* const* a = vx_project_get_entry_arguments(project); *a;
                              ++a) {
                           // Leaves out folders, missing paths and flags, unless a regular file
                           // happens to bear the flag's name.
                           if (!g_file_test(*a, G_FILE_TEST_IS_REGULAR)) continue;
                           // Resolves against the current directory and removes "." and ".."
                           // parts. The JSON array copies the string before it is freed at the end
                           // of the round.
                           g_autofree gchar* absolute = g_canonicalize_filename(*a, nullptr);
                           files.push_back(absolute);
                         }
                         result.success(files);
                       });
}
