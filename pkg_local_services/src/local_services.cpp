/*
 * Runs the check of each requested service and merges the complaints into one exception. A check
 * reports a missing tool by throwing its hint; require catches it, appends it to a buffer and goes
 * on, so the user sees the hints together instead of one per start. Afterwards the buffer is cut
 * into lines, and repeated ones are dropped.
 */
#include "pkg_local_services/local_services.hpp"

#include <set>
#include <sstream>
#include <string>

#include "pkg_local_services/brew_service.hpp"
#include "pkg_local_services/cpu_architecture_service.hpp"
#include "pkg_local_services/crash_service.hpp"
#include "pkg_local_services/korvel_mount_service.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/preview_tool_service.hpp"
#include "pkg_local_services/sql_query_service.hpp"
#include "pkg_local_services/tool_services.hpp"

namespace LocalServices {

namespace {

// Drops the bool results: only a throw counts as a missing tool. A service that throws on its
// first check and later answers false therefore adds no hint on a later call in the same thread.
void check(LocalService service) {
  // Without a default branch, a compiler with switch warnings enabled can point out a new
  // LocalService that has no case here.
  switch (service) {
    case LocalService::brew:
      BrewService::instance().isPresent();
      return;
    case LocalService::cpuArchitecture:
      CpuArchitectureService::instance().isPresent();
      return;
    case LocalService::crash:
      CrashService::instance().check();
      return;
    case LocalService::exif:
      ExifService::instance().isPresent();
      return;
    case LocalService::fileToPreview:
      FileToPreviewService::instance().isPresent();
      return;
    case LocalService::fileToThumbnail:
      FileToThumbnailService::instance().isPresent();
      return;
    case LocalService::fontInfo:
      FontInfoService::instance().isPresent();
      return;
    case LocalService::imageInfo:
      ImageInfoService::instance().isPresent();
      return;
    case LocalService::imagesToMovie:
      ImagesToMovieService::instance().isPresent();
      return;
    case LocalService::korvelMount:
      KorvelMountService::instance().isPresent();
      return;
    case LocalService::pdfCustomColors:
      PdfCustomColorsService::instance().isPresent();
      return;
    case LocalService::pdfInfo:
      PdfInfoService::instance().isPresent();
      return;
    case LocalService::pdfToJpg:
      PdfToJpgService::instance().isPresent();
      return;
    case LocalService::pdfToPng:
      PdfToPngService::instance().isPresent();
      return;
    case LocalService::pdfToText:
      PdfToTextService::instance().isPresent();
      return;
    case LocalService::pdfSplit:
      PdfSplitService::instance().isPresent();
      return;
    case LocalService::pngOptimize:
      PngOptimizeService::instance().isPresent();
      return;
    case LocalService::removeBackground:
      RemoveBackgroundService::instance().isPresent();
      return;
    case LocalService::spreadsheet:
      SpreadsheetService::instance().isPresent();
      return;
    case LocalService::sqlQuery:
      SqlQueryService::instance().isPresent();
      return;
    case LocalService::xmlValidator:
      XmlValidatorService::instance().isPresent();
      return;
  }
}

}  // namespace

bool require(const std::vector<LocalService>& services) {
  std::string buffer;
  for (LocalService service : services) {
    // The try stands inside the loop so that one missing tool does not end the check of the rest.
    // Other exception types leave the function, and the hints gathered so far are lost.
    try {
      check(service);
    } catch (const LocalServiceNotPresentException& e) {
      buffer += std::string(e.what()) + "\n\n";
    }
  }
  // Also the result for an empty list of services.
  if (buffer.empty()) return true;

  // A hint line shared by several tools (one apt command for several) is shown once; so is the
  // blank line, which thus stands only after the first hint.
  std::set<std::string> seen;
  // For one-line hints P, Q and R the buffer is "P\n\nQ\n\nR\n\n" and the message becomes
  // "P\n\nQ\nR". For P twice it becomes "P\n", as the second P and its blank line were already
  // seen.
  std::string message;
  bool first = true;
  size_t start = 0;
  while (start < buffer.size()) {
    size_t end = buffer.find('\n', start);
    if (end == std::string::npos) end = buffer.size();
    std::string line = buffer.substr(start, end - start);
    // Steps over the line break; after the last one start equals the buffer size and the loop
    // ends.
    start = end + 1;
    if (!seen.insert(line).second) continue;
    // The break goes before a kept line, not after it, so a dropped line leaves no gap.
    if (!first) message += "\n";
    message += line;
    first = false;
  }
  throw LocalServiceNotPresentException(message);
}

}  // namespace LocalServices
