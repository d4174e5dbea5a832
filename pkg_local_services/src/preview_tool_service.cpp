/*
 * Decides which drawing tools can be used: mutool if it is recent enough, and ImageMagick. The
 * first check looks both up, rejects an old MuPDF, then lets the ImageMagick 7 probe swap convert
 * for magick. Paths and result are kept, so later calls only return the stored answer.
 */
#include "pkg_local_services/preview_tool_service.hpp"

#include <algorithm>
#include <filesystem>

#include "pkg_core/vx_exception.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_local_services/process_runner.hpp"
#include "pkg_local_services/semantic_version.hpp"
#include "pkg_local_services/tool_service.hpp"

namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Older MuPDF releases draw some of our files wrongly.
bool isMupdfTooOld(const std::string& mupdfPath) {
  ProcessResult result;
  try {
    result = ProcessRunner::runSync({mupdfPath, "draw", "-v"});
  } catch (const vx::Exception&) {
    return true;  // cannot be run: no use as a preview tool
  }
  // The version may be on either stream, so both are searched. Output ending in " version
  // 1.23.9\n" yields "1.23.9" after trimming, which is below 1.24.0 and counts as too old.
  std::string text = result.stdoutText + result.stderrText;
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::string marker = " version ";
  const auto at = text.find(marker);
  if (at == std::string::npos) return false;
  // An unreadable version leaves the tool in place, like a missing one.
  const auto version = SemanticVersion::tryParse(trim(text.substr(at + marker.size())));
  // 1.24.0 itself passes, but a pre-release such as 1.24.0-rc1 sorts before it and is rejected.
  return version && *version < SemanticVersion(1, 24, 0);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

bool PreviewToolService::isPresent() {
  if (present_) return *present_;
  // Set before the throw below, so that only the first check throws the hint and later ones answer
  // false.
  present_ = false;
  mupdfPath_ = ToolLookup::find("mutool", true);
  imageMagickPath_ = ToolLookup::find("convert", true);
  // Must come before the test for two empty paths: an old MuPDF without ImageMagick then leads to
  // the hint.
  if (!mupdfPath_.empty() && isMupdfTooOld(mupdfPath_)) mupdfPath_.clear();
  if (mupdfPath_.empty() && imageMagickPath_.empty()) {
    throw LocalServiceNotPresentException(InstallHints::kPreview);
  }
  if (!imageMagickPath_.empty()) {
    imageMagickPath_ = ToolLookup::applyImageMagick7Probe(imageMagickPath_, loggerName_);
  }
  // The probe may have emptied the ImageMagick path when magick is missing, so the files are
  // tested again. The result can be false here without a hint.
  present_ = fileExists(mupdfPath_) || fileExists(imageMagickPath_);
  return *present_;
}
