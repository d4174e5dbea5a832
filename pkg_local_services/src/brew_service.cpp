/*
 * Finds the brew program and asks it for outdated formulae. A successful isPresent keeps the path
 * in brewPath_ and is not repeated, while a failed one leaves present_ as it was.
 * hasOutdatedFormulae needs that success first and runs the kept path.
 */
#include "pkg_local_services/brew_service.hpp"

#include <filesystem>
#include <sstream>

#include "pkg_core/directory_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_paths.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_local_services/executable_lookup.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/process_runner.hpp"

namespace {
vx::Logger& logger() { return vx::Logger::get("BrewService"); }
}  // namespace

bool BrewService::isPresent() {
  if (present_.value_or(false)) return true;
  // linuxbrew lives beside the users' homes: /home/<user>/../linuxbrew/.linuxbrew/bin
  const std::string folder = DirectoryExtension::resolvedPath(
      DirectoryExtension::withChild(VXPaths::home(), "../linuxbrew/.linuxbrew/bin/"));
  // The linuxbrew folder stands in front of PATH, so a brew there wins over one found elsewhere. A
  // miss becomes an empty path, which the test below reads as missing.
  brewPath_ =
      ExecutableLookup::find("brew", folder, ExecutableLookup::inheritedPath()).value_or("");
  std::error_code ec;
  if (!brewPath_.empty() && std::filesystem::exists(brewPath_, ec)) {
    present_ = true;
    return true;
  }
  // present_ is not set to false here, so the next check searches again and can find a brew
  // installed in the meantime.
  throw LocalServiceNotPresentException(InstallHints::kHomebrew);
}

bool BrewService::hasOutdatedFormulae() {
  if (!present_) throw LocalServiceNotPresentException("BrewService is not initialized.");
  if (!*present_) throw LocalServiceNotPresentException("BrewService is not available.");
  VXTracerMixin::trace(logger(), {.message = "[PROCESS] " + brewPath_ + " outdated"});
  // The answer rests on the printed lines alone; the exit code is not looked at.
  const ProcessResult result = ProcessRunner::runSync({brewPath_, "outdated"});
  std::istringstream lines(result.stdoutText);
  std::string line;
  std::string joined;
  bool any = false;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // Output "jq\n\nwget\n" is logged as "Outdated: jq, wget": the empty line is skipped and no
    // comma leads.
    joined += (any ? ", " : "") + line;
    any = true;
  }
  if (any) VXTracerMixin::trace(logger(), {.message = "Outdated: " + joined});
  return any;
}
