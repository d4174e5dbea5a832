/*
 * Ties a shared form to its warning and error lists, and notifies listeners whenever either list
 * is replaced.
 */
#pragma once

#include <memory>
#include <vector>

#include "pkg_core_ui/vx_log_info.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

// A forward declaration is enough, since the form is only held through a shared pointer.
class FormParametersProvider;

// One queued form with its warnings and errors.
class QueueItemProvider : public VXChangeNotifier {
 public:
  explicit QueueItemProvider(std::shared_ptr<FormParametersProvider> form)
      : form_(std::move(form)) {}

  const std::shared_ptr<FormParametersProvider>& form() const { return form_; }
  const std::vector<VXLogInfo>& warnings() const { return warnings_; }
  const std::vector<VXLogInfo>& errors() const { return errors_; }
  // Replaces the whole list and notifies even when the entries are unchanged or empty.
  void setWarnings(std::vector<VXLogInfo> entries) {
    warnings_ = std::move(entries);
    notifyListeners();
  }
  void setErrors(std::vector<VXLogInfo> entries) {
    errors_ = std::move(entries);
    notifyListeners();
  }

 private:
  std::shared_ptr<FormParametersProvider> form_;
  std::vector<VXLogInfo> warnings_;
  std::vector<VXLogInfo> errors_;
};
