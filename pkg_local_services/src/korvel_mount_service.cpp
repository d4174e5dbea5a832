/*
 * Checks that the network share is mounted by looking for an entry in its folder.
 */
#include "pkg_local_services/korvel_mount_service.hpp"

#include <filesystem>

#include "pkg_local_services/local_service_not_present_exception.hpp"

std::string KorvelMountService::hint() const {
  return "Be sure to mount the Korvel volume on local path: " + mountFolder_ +
         ".\n\nPlace an entry in your /etc/fstab file:\n//<server>/<share> " + mountFolder_ +
         " cifs ro,username=<user>,password=<password>,vers=2.0 0 0";
}

bool KorvelMountService::isPresent() {
  if (present_.value_or(false)) return true;
  std::error_code ec;
  if (std::filesystem::is_directory(mountFolder_, ec)) {
    std::filesystem::directory_iterator entries(mountFolder_, ec);
    // An unmounted mount point is usually an ordinary empty folder, so its existence alone proves
    // nothing. An unreadable folder sets ec and counts as not mounted.
    if (!ec && entries != std::filesystem::directory_iterator()) {
      present_ = true;
      return true;
    }
  }
  throw LocalServiceNotPresentException(hint());
}
