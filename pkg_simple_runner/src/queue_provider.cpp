/*
 * Routes log entries to the queue item whose form has the same id as the given one.
 */
#include "pkg_simple_runner/queue_provider.hpp"

#include "pkg_simple_runner/form_parameters_provider.hpp"

// Returns the first match, or null, on which the setters drop their entries. The pointer is
// borrowed from items_.
QueueItemProvider* QueueProvider::_find(const FormParametersProvider& form) const {
  for (const auto& item : items_) {
    if (item->form() && item->form()->id() == form.id()) return item.get();
  }
  return nullptr;
}

void QueueProvider::setErrors(const FormParametersProvider& form, std::vector<VXLogInfo> entries) {
  if (auto* item = _find(form)) item->setErrors(std::move(entries));
}

void QueueProvider::setWarnings(const FormParametersProvider& form,
                                std::vector<VXLogInfo> entries) {
  if (auto* item = _find(form)) item->setWarnings(std::move(entries));
}

void QueueProvider::clear() {
  // Clearing an empty queue does not notify listeners.
  if (items_.empty()) return;
  items_.clear();
  notifyListeners();
}
