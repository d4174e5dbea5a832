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
    // The temporary's hidden name means nothing to the user; the final file is the one they know.
    std::string text = e.what();
    const std::string hidden = temporary.string();
    for (std::size_t at; !hidden.empty() && (at = text.find(hidden)) != std::string::npos;) {
      text.replace(at, hidden.size(), finalFile.string());
    }
    return text;
  } catch (...) {
    return "Unknown failure";
  }
}
