/*
 * Finds an external command-line tool and remembers per service object whether it is usable.
 * ToolLookup turns a tool name into a path, with an empty string for not found, and
 * ToolService::isPresent() applies the settings of its profile to that path.
 */
#include "pkg_local_services/tool_service.hpp"

#include <filesystem>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_local_services/executable_lookup.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/process_runner.hpp"

namespace ToolLookup {

std::string find(const std::string& tool, bool plainFirst) {
  if (plainFirst) {
    if (auto path = ExecutableLookup::findPlain(tool)) return *path;
  }
  return ExecutableLookup::findWidened(tool).value_or("");
}

// Keeps the given path unless the version text names ImageMagick 7, in which case the `magick`
// command takes its place. The result is empty when that command is missing.
std::string applyImageMagick7Probe(const std::string& convertPath, const char* loggerName) {
  ProcessResult result;
  try {
    result = ProcessRunner::runSync({convertPath, "--version"});
  } catch (const vx::Exception&) {
    // A tool that cannot be run is as good as missing.
    return "";
  }
  if (result.stdoutText.find("ImageMagick 7") == std::string::npos) return convertPath;
  VXTracerMixin::error(vx::Logger::get(loggerName), "[WARNING] ImageMagick 7 detected");
  return ExecutableLookup::findWidened("magick").value_or("");
}

}  // namespace ToolLookup

bool ToolService::isPresent() {
  if (present_) return *present_;
  // Set before the lookup, so a missing tool throws its hint once and later calls return false.
  present_ = false;
  toolPath_ = ToolLookup::find(profile_.tool, profile_.plainFirst);
  if (toolPath_.empty()) throw LocalServiceNotPresentException(profile_.hint);
  if (profile_.imageMagickProbe) {
    toolPath_ = ToolLookup::applyImageMagick7Probe(toolPath_, profile_.loggerName);
  }
  std::error_code ec;
  // An empty path can only come from the probe here; it gives false without a hint.
  present_ = !toolPath_.empty() && std::filesystem::exists(toolPath_, ec);
  return *present_;
}
