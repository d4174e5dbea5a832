#pragma once

#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.hpp"
#include "pkg_local_services/per_thread_instance.hpp"

// The media store's network share, usable when its mount folder lists at least one entry. Until
// then every check throws the mount hint again.
class KorvelMountService : public AbstractService, public PerThreadInstance<KorvelMountService> {
 public:
  static constexpr const char* kMountFolder = "/mnt/korvel";

  bool isPresent() override;

  const std::optional<bool>& presence() const { return present_; }
  // The hint for a share that is not mounted; the example line holds placeholders, since the
  // server and the credentials belong to the deployment, not to the program.
  std::string hint() const;

  // Seam for tests: the real folder is a machine-wide mount point.
  void setMountFolderForTesting(std::string folder) { mountFolder_ = std::move(folder); }

 private:
  std::optional<bool> present_;
  std::string mountFolder_ = kMountFolder;
};
