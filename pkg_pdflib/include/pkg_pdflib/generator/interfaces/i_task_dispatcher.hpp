#pragma once

#include "pkg_core/async/future.hpp"

namespace pdflib::generator {

// A receiver of batch progress; nothing of it is called yet.
class ITaskListener {
 public:
  virtual ~ITaskListener() = default;
};

class ITaskDispatcher {
 public:
  virtual ~ITaskDispatcher() = default;
  virtual vx::Future<void> dispatchTaskBatchProgression() = 0;
};

}  // namespace pdflib::generator
