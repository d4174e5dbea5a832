#pragma once

#include <functional>
#include <memory>

#include "kovaslip/kova_duvivedor_worker.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/worker_parameters.hpp"
#include "pkg_state_management/vx_context.hpp"

// On the UI thread, once per run: the run's inputs from the form model and the texts of the
// current language. An unset base file or project root is an error (a failed start).
std::shared_ptr<const WorkerParameters> myWorkerParametersCallback(
    const VXContext& context, FormParametersProvider& formModel, const WorkerParameters& base);

// On the worker thread: runs the packing-slip job for the request's parameters.
void myWorkerCallback(std::shared_ptr<const WorkerParameters> parameters);

// The same entry with the job's steps adjusted first (tests leave out the PDFs).
std::function<void(std::shared_ptr<const WorkerParameters>)> myWorkerCallbackWith(
    std::function<void(KovaDuvivedorWorker&)> adjust);
