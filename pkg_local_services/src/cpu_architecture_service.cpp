/*
 * Maps the output of "uname -m" to a CpuArchitecture. The presence check has to run first, because
 * it supplies the tool path. The answer is kept in architecture_, where tbd means that uname has
 * not been asked yet, so the program runs at most once per service object.
 */
#include "pkg_local_services/cpu_architecture_service.hpp"

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/process_runner.hpp"

namespace {
vx::Logger& logger() { return vx::Logger::get("CpuArchitectureService"); }
}  // namespace

std::string toString(CpuArchitecture architecture) {
  switch (architecture) {
    case CpuArchitecture::tbd:
      return "CpuArchitecture.tbd";
    case CpuArchitecture::unknown:
      return "CpuArchitecture.unknown";
    case CpuArchitecture::x86_64:
      return "CpuArchitecture.x86_64";
    case CpuArchitecture::arm64:
      return "CpuArchitecture.arm64";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "CpuArchitecture.unknown";
}

CpuArchitectureService::CpuArchitectureService() : ToolService({"uname", InstallHints::kUname}) {}

CpuArchitecture CpuArchitectureService::getCpuArchitecture() {
  // An unset presence means that no check was made; a false one means that the check found no
  // tool. The two messages keep these cases apart.
  if (!presence()) {
    throw LocalServiceNotPresentException("CpuArchitectureService is not initialized.");
  }
  if (!*presence()) {
    throw LocalServiceNotPresentException("CpuArchitectureService is not available.");
  }
  if (architecture_ != CpuArchitecture::tbd) return architecture_;
  // Stored before the run, so that each early return below leaves unknown as the final answer and
  // a failing uname is not started again.
  architecture_ = CpuArchitecture::unknown;
  VXTracerMixin::trace(logger(), {.message = "[PROCESS] " + toolPath() + " -m"});
  ProcessResult result;
  try {
    result = ProcessRunner::runSync({toolPath(), "-m"});
  } catch (const vx::Exception&) {
    return architecture_;  // as a failed run: unknown
  }
  if (result.exitCode != 0) return architecture_;
  const std::string& out = result.stdoutText;
  // Searches inside the text instead of comparing it whole, because the output ends with a line
  // break: "x86_64\n" still matches.
  if (out.find("x86_64") != std::string::npos || out.find("x64-based") != std::string::npos) {
    architecture_ = CpuArchitecture::x86_64;
  } else if (out.find("arm64") != std::string::npos) {
    architecture_ = CpuArchitecture::arm64;
  } else {
    VXTracerMixin::error(logger(), "Unhandled CPU architecture: " + out);
  }
  return architecture_;
}
