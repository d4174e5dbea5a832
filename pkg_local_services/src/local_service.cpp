/*
 * Turns a LocalService into its printed name through a table indexed by the enum value.
 */
#include "pkg_local_services/local_service.hpp"

#include <array>

std::string toString(LocalService service) {
  // Must keep the order of the enum: pdfInfo has the value 11 and reads entry 11, "pdfInfo".
  static constexpr std::array<const char*, 21> names = {
      "brew",          "cpuArchitecture",  "crash",           "exif",
      "fileToPreview", "fileToThumbnail",  "fontInfo",        "imageInfo",
      "imagesToMovie", "korvelMount",      "pdfCustomColors", "pdfInfo",
      "pdfToJpg",      "pdfToPng",         "pdfToText",       "pdfSplit",
      "pngOptimize",   "removeBackground", "spreadsheet",     "sqlQuery",
      "xmlValidator"};
  return std::string("LocalService.") + names.at(static_cast<size_t>(service));
}
