/*
 * Throws the crash hint from a check, setting present_ first because nothing after the throw would
 * run.
 */
#include "pkg_local_services/crash_service.hpp"

#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"

void CrashService::check() {
  if (present_) return;
  present_ = false;
  throw LocalServiceNotPresentException(InstallHints::kCrash);
}
