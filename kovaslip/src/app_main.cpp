// The application's entry: hands the form, the worker entry points and the required tools to the
// runner, whose root control the engine shows in its view.
#include <gtkmm.h>

#include <csignal>

#include "engine_file_chooser_channel.hpp"
#include "kovaslip/my_application.hpp"
#include "pkg_core/this_build.hpp"
#include "vxengine/vx_engine.hpp"

VX_APP_DEFINE_ABI_VERSION()

extern "C" VX_EXPORT GtkWidget* vx_app_main(VxEngine* engine) {
  // A file-size limit (ulimit -f) would otherwise kill the process mid-write without a word;
  // ignored, the write fails with "File too large" and is reported and cleaned up like any failed
  // write.
  std::signal(SIGXFSZ, SIG_IGN);
  Gtk::Main::init_gtkmm_internals();
  // The selectors reach the desktop's chooser through the engine.
  VXFileChooserChannel::install(std::make_shared<EngineFileChooserChannel>(*engine));
  SimpleRunnerOptions options = myRunnerOptions();
  options.buildVersion = ThisBuild::version("kovaslip");
  options.windowManager = [engine](const std::string& method, const nlohmann::json& args,
                                   std::function<void()> done) {
    engine->invokeMethodAsync(vx::channels::kWindowManager, method, args,
                              [done](const vx::MethodReply&) { done(); });
  };
  Gtk::Widget* root = simpleRunner(std::move(options));
  root->show_all();
  return root->gobj();
}
