/*
 * Connects the form to the worker: one callback turns the form's values into worker parameters,
 * the other builds a worker from these and runs it.
 */
#include "kovaslip/my_worker_callbacks.hpp"

#include <stdexcept>
#include <typeinfo>

#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "kovaslip/kova_duvivedor_text.hpp"
#include "kovaslip/kova_duvivedor_worker_parameters.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"

std::shared_ptr<const WorkerParameters> myWorkerParametersCallback(
    const VXContext& context, FormParametersProvider& formModel, const WorkerParameters& base) {
  auto& form = dynamic_cast<MyFormParametersProvider&>(formModel);
  // Both values are dereferenced below, so a form without them is refused first; the
  // pakketverdeling, its sheet and the rittenlijst may be absent.
  if (!form.file()) throw std::invalid_argument("Null check operator used on a null value (file)");
  if (!form.projectRoot()) {
    throw std::invalid_argument("Null check operator used on a null value (projectRoot)");
  }
  return std::make_shared<KovaDuvivedorWorkerParameters>(
      base, *form.file(), *form.projectRoot(), form.pakketVerdeling(), form.pakketVerdelingSheet(),
      form.rittenlijst(), KovaDuvivedorText::of(context), KovaStackGeneratorText::of(context));
}

// Returns a callback that lets adjust change the worker between construction and run. An empty
// adjust is skipped, which is how myWorkerCallback uses it.
std::function<void(std::shared_ptr<const WorkerParameters>)> myWorkerCallbackWith(
    std::function<void(KovaDuvivedorWorker&)> adjust) {
  return [adjust](std::shared_ptr<const WorkerParameters> parameters) {
    auto* own = dynamic_cast<const KovaDuvivedorWorkerParameters*>(parameters.get());
    if (own == nullptr) throw std::bad_cast();
    // The shared pointer held by this call keeps the parameters alive until run returns.
    KovaDuvivedorWorker worker(*own);
    if (adjust) adjust(worker);
    worker.run();
  };
}

void myWorkerCallback(std::shared_ptr<const WorkerParameters> parameters) {
  myWorkerCallbackWith(nullptr)(std::move(parameters));
}
