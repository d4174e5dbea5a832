#include "kovaslip/pdf_staging.hpp"

#include <stdexcept>

#include "pkg_core/file_extension.hpp"

std::filesystem::path PdfStaging::staging() const {
  auto path = finalFile;
  path += ".part";
  return path;
}

void PdfStaging::discard() const noexcept {
  std::error_code ignored;
  std::filesystem::remove(staging(), ignored);
  std::filesystem::remove(temporary, ignored);
}

std::string PdfStaging::failureText(std::exception_ptr failure) const {
  try {
    std::rethrow_exception(failure);
  } catch (const FileExtension::FileAccessError& e) {
    if (e.path1() != staging()) return e.what();
    return FileExtension::FileAccessError("Cannot write", finalFile, e.code()).what();
  } catch (const std::exception& e) {
    // The user knows the PDF by its final name: not the scratch files of the play, nor the
    // engine's call that failed.
    std::string text = e.what();
    if (text.rfind("PDF_", 0) == 0) {
      const auto colon = text.find(": ");
      if (colon != std::string::npos && text.find(' ') > colon) text.erase(0, colon + 2);
    }
    for (const auto& scratch : {staging().string(), temporary.string()}) {
      if (scratch.empty()) continue;
      for (auto at = text.find(scratch); at != std::string::npos;
           at = text.find(scratch, at + finalFile.string().size())) {
        text.replace(at, scratch.size(), finalFile.string());
      }
    }
    return text;
  } catch (...) {
    return "Unknown failure";
  }
}
