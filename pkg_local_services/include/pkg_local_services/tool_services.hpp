/*
 * Binds tool names and hints to the shared check. Each class passes a ToolProfile to ToolService,
 * which holds the result and the path found, while PerThreadInstance supplies the object that
 * LocalServices::require asks. The braces fill ToolProfile by position: tool, hint, plainFirst,
 * imageMagickProbe, loggerName. Values left out take the defaults of the struct, so reordering its
 * fields would change these classes.
 */
#pragma once

#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/per_thread_instance.hpp"
#include "pkg_local_services/tool_service.hpp"

// The services whose check is the common presence check of one tool.

class ExifService : public ToolService, public PerThreadInstance<ExifService> {
 public:
  ExifService() : ToolService({"exiftool", InstallHints::kExif}) {}
};

class FontInfoService : public ToolService, public PerThreadInstance<FontInfoService> {
 public:
  FontInfoService() : ToolService({"fc-query", InstallHints::kFontInfo}) {}
};

class ImageInfoService : public ToolService, public PerThreadInstance<ImageInfoService> {
 public:
  // Looks for identify itself and leaves the ImageMagick 7 probe off, since that probe deals with
  // convert.
  ImageInfoService() : ToolService({"identify", InstallHints::kImageMagick}) {}
};

class ImagesToMovieService : public ToolService, public PerThreadInstance<ImagesToMovieService> {
 public:
  // The true is plainFirst: an ffmpeg on the inherited PATH is taken before the fixed folders are
  // tried.
  ImagesToMovieService() : ToolService({"ffmpeg", InstallHints::kFfmpeg, true}) {}
};

class PdfCustomColorsService : public ToolService,
                               public PerThreadInstance<PdfCustomColorsService> {
 public:
  PdfCustomColorsService() : ToolService({"pdftops", InstallHints::kPoppler}) {}
};

class PdfInfoService : public ToolService, public PerThreadInstance<PdfInfoService> {
 public:
  PdfInfoService() : ToolService({"pdfinfo", InstallHints::kPoppler}) {}
};

class PdfToJpgService : public ToolService, public PerThreadInstance<PdfToJpgService> {
 public:
  // The false for plainFirst has to be written out to reach the next field, which turns the
  // ImageMagick 7 probe on. With version 7 the kept path is therefore that of magick, not of
  // convert.
  PdfToJpgService()
      : ToolService({"convert", InstallHints::kImageMagick, false, true, "PdfToJpgService"}) {}
};

class PdfToPngService : public ToolService, public PerThreadInstance<PdfToPngService> {
 public:
  // Same lookup as PdfToJpgService, but with a separate instance and logger name, so the probe's
  // warning tells which service met ImageMagick 7.
  PdfToPngService()
      : ToolService({"convert", InstallHints::kImageMagick, false, true, "PdfToPngService"}) {}
};

class PdfToTextService : public ToolService, public PerThreadInstance<PdfToTextService> {
 public:
  PdfToTextService() : ToolService({"pdftotext", InstallHints::kPoppler}) {}
};

class PdfSplitService : public ToolService, public PerThreadInstance<PdfSplitService> {
 public:
  PdfSplitService() : ToolService({"pdfseparate", InstallHints::kPoppler}) {}
};

class PngOptimizeService : public ToolService, public PerThreadInstance<PngOptimizeService> {
 public:
  PngOptimizeService() : ToolService({"pngquant", InstallHints::kPngquant}) {}
};

class RemoveBackgroundService : public ToolService,
                                public PerThreadInstance<RemoveBackgroundService> {
 public:
  RemoveBackgroundService() : ToolService({"rembg", InstallHints::kRembg}) {}
};

class SpreadsheetService : public ToolService, public PerThreadInstance<SpreadsheetService> {
 public:
  SpreadsheetService() : ToolService({"soffice", InstallHints::kLibreOffice}) {}
};

class XmlValidatorService : public ToolService, public PerThreadInstance<XmlValidatorService> {
 public:
  XmlValidatorService() : ToolService({"xmllint", InstallHints::kXmllint}) {}
};
