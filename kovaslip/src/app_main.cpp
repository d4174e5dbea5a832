// The application's entry: hands the form, the worker entry points and the required tools to the
// runner, whose root control the engine shows in its view.
#include <gtkmm.h>

#include <stdexcept>
#include <typeinfo>

#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "kovaslip/kova_duvivedor_text.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/kova_duvivedor_worker_parameters.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"
#include "pkg_core/this_build.hpp"
#include "pkg_simple_runner/simple_runner.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "vxengine/vx_engine.hpp"

VX_APP_DEFINE_ABI_VERSION()

namespace {

const char* const kTitle = "KOVA - pakbonnen";

std::shared_ptr<const WorkerParameters> myWorkerParametersCallback(
    const VXContext& context, FormParametersProvider& formModel, const WorkerParameters& base) {
  auto& form = dynamic_cast<MyFormParametersProvider&>(formModel);
  if (!form.file()) throw std::invalid_argument("Null check operator used on a null value (file)");
  if (!form.projectRoot()) {
    throw std::invalid_argument("Null check operator used on a null value (projectRoot)");
  }
  return std::make_shared<KovaDuvivedorWorkerParameters>(
      base, *form.file(), *form.projectRoot(), form.pakketVerdeling(), form.pakketVerdelingSheet(),
      form.rittenlijst(), KovaDuvivedorText::of(context), KovaStackGeneratorText::of(context));
}

void myWorkerCallback(std::shared_ptr<const WorkerParameters> parameters) {
  auto* own = dynamic_cast<const KovaDuvivedorWorkerParameters*>(parameters.get());
  if (own == nullptr) throw std::bad_cast();
  KovaDuvivedorWorker worker(*own);
  worker.run();
}

template <class T>
std::shared_ptr<T> unowned(const T& value) {
  return std::shared_ptr<T>(std::shared_ptr<T>(), const_cast<T*>(&value));
}

}  // namespace

extern "C" VX_EXPORT GtkWidget* vx_app_main(VxEngine* engine) {
  (void)engine;
  Gtk::Main::init_gtkmm_internals();
  SimpleRunnerOptions options;
  options.title = kTitle;
  options.worker = Worker{myWorkerCallback, myWorkerParametersCallback};
  options.requiredServices = {LocalService::spreadsheet};
  options.formModel = std::make_shared<MyFormParametersProvider>();
  options.buildVersion = ThisBuild::version("kovaslip");
  options.textDelegates = [](const VXContext& context, const std::string& locale) {
    return context.provide(unowned(lookupKovaStackGeneratorText(locale)))
        .provide(unowned(lookupKovaDuvivedorText(locale)));
  };
  Gtk::Widget* root = simpleRunner(std::move(options));
  root->show_all();
  return root->gobj();
}
