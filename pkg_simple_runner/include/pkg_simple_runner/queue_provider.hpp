#pragma once

#include <memory>
#include <vector>

#include "pkg_simple_runner/queue_item_provider.hpp"

// Forms waiting for a run.
class QueueProvider : public VXChangeNotifier {
 public:
  std::vector<std::shared_ptr<QueueItemProvider>>& items() { return items_; }
  bool isEmpty() const { return items_.empty(); }
  // On the first item whose form has the form's id; nothing when there is none.
  void setErrors(const FormParametersProvider& form, std::vector<VXLogInfo> entries);
  void setWarnings(const FormParametersProvider& form, std::vector<VXLogInfo> entries);
  void clear();

 private:
  QueueItemProvider* _find(const FormParametersProvider& form) const;

  std::vector<std::shared_ptr<QueueItemProvider>> items_;
};
