#pragma once

#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.hpp"
#include "pkg_local_services/per_thread_instance.hpp"

// Homebrew: found in linuxbrew's home or on PATH; asked whether installed packages are outdated.
class BrewService : public AbstractService, public PerThreadInstance<BrewService> {
 public:
  // True, or throws the Homebrew hint (again on every call until brew is found).
  bool isPresent() override;

  // Whether "brew outdated" lists a package. Throws LocalServiceNotPresentException when the
  // service was not checked successfully first.
  bool hasOutdatedFormulae();

  const std::optional<bool>& presence() const { return present_; }
  const std::string& brewPath() const { return brewPath_; }

 private:
  std::optional<bool> present_;
  std::string brewPath_;
};
