/*
 * Assembles the options the runner starts with: the form, the worker callbacks, the form model
 * they share and the texts for a locale. The form and text callbacks run later, with the context
 * they are given.
 */
#include "kovaslip/my_application.hpp"

#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "kovaslip/kova_duvivedor_text.hpp"
#include "kovaslip/my_form.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"
#include "kovaslip/my_worker_callbacks.hpp"

namespace {

// The text objects are constants of the program.
template <class T>
std::shared_ptr<T> unowned(const T& value) {
  // The aliasing constructor with an empty owner gives a pointer that is not null yet never
  // deletes its target, so the value must outlive every copy.
  return std::shared_ptr<T>(std::shared_ptr<T>(), const_cast<T*>(&value));
}

}  // namespace

SimpleRunnerOptions myRunnerOptions() {
  SimpleRunnerOptions options;
  options.title = "KOVA - pakbonnen";
  options.form = [](const VXContext& context) -> Gtk::Widget* {
    return Gtk::manage(new MyForm(context));
  };
  options.worker = Worker{myWorkerCallback, myWorkerParametersCallback};
  options.requiredServices = {LocalService::spreadsheet};
  options.formModel = std::make_shared<MyFormParametersProvider>();
  options.textDelegates = [](const VXContext& context, const std::string& locale) {
    return context.provide(unowned(lookupKovaStackGeneratorText(locale)))
        .provide(unowned(lookupKovaDuvivedorText(locale)));
  };
  return options;
}
