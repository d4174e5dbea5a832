/*
 * Declares one check for two drawing tools and two concrete services that differ only in their
 * logger name. Each service has its own instance per thread, so a result found by one is not seen
 * by the other.
 */
#pragma once

#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.hpp"
#include "pkg_local_services/per_thread_instance.hpp"

// Previews and thumbnails are drawn by MuPDF (1.24.0 or later) or else by ImageMagick.
class PreviewToolService : public AbstractService {
 public:
  bool isPresent() override;

  const std::optional<bool>& presence() const { return present_; }
  const std::string& mupdfPath() const { return mupdfPath_; }
  const std::string& imageMagickPath() const { return imageMagickPath_; }

 protected:
  // Keeps the pointer, not a copy, so the name must outlive the service; the string literals below
  // do.
  explicit PreviewToolService(const char* loggerName) : loggerName_(loggerName) {}

 private:
  const char* loggerName_;
  std::optional<bool> present_;
  // Empty before the check, when mutool is missing and when it is too old.
  std::string mupdfPath_;
  std::string imageMagickPath_;
};

class FileToPreviewService : public PreviewToolService,
                             public PerThreadInstance<FileToPreviewService> {
 public:
  FileToPreviewService() : PreviewToolService("FileToPreviewService") {}
};

class FileToThumbnailService : public PreviewToolService,
                               public PerThreadInstance<FileToThumbnailService> {
 public:
  FileToThumbnailService() : PreviewToolService("FileToThumbnailService") {}
};
