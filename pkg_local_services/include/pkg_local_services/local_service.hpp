#pragma once

#include <string>

// The command-line tools (and one network share) an application can require. The order is fixed:
// LocalServices::require dispatches on it.
enum class LocalService {
  brew,
  cpuArchitecture,
  crash,
  exif,
  fileToPreview,
  fileToThumbnail,
  fontInfo,
  imageInfo,
  imagesToMovie,
  korvelMount,
  pdfCustomColors,
  pdfInfo,
  pdfToJpg,
  pdfToPng,
  pdfToText,
  pdfSplit,
  pngOptimize,
  removeBackground,
  spreadsheet,
  sqlQuery,
  xmlValidator,
};

// "LocalService." followed by the member's name.
std::string toString(LocalService service);
