#include "kovaslip/pdf_staging.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "pkg_core/file_extension.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

void PdfStaging::discard() const noexcept {
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
}

std::string PdfStaging::failureText(std::exception_ptr failure,
                                    const SimpleRunnerText& runner) const {
  try {
    std::rethrow_exception(failure);
  } catch (const FileExtension::FileAccessError& e) {
    const std::filesystem::path file = e.path1() == temporary ? finalFile : e.path1();
    // A reason of our own (a link refused, say) is kept; the system's is said in plain words.
    const std::string what = e.what();
    const std::string own =
        what.substr(what.rfind(": ") == std::string::npos ? 0 : what.rfind(": ") + 2);
    const std::string system = e.code().message();
    const std::string reason = own == system ? runner.systemReason(e.code().value(), system) : own;
    return runner.cannotWrite(file.string(), e.code().value(), reason);
  } catch (const std::exception& e) {
    // The user knows the PDF by its final name: not the scratch files of the play, nor the
    // engine's call that failed.
    std::string text = e.what();
    if (text.rfind("PDF_", 0) == 0) {
      const auto colon = text.find(": ");
      if (colon != std::string::npos && text.find(' ') > colon) text.erase(0, colon + 2);
    }
    const std::string scratch = temporary.string();
    if (!scratch.empty()) {
      for (auto at = text.find(scratch); at != std::string::npos;
           at = text.find(scratch, at + finalFile.string().size())) {
        text.replace(at, scratch.size(), finalFile.string());
      }
    }
    // The engine's failed write ("Cannot write PDF file '<file>': <system words>") is said like
    // ours: in the page's language, with what to do.
    const std::string engine = "Cannot write PDF file '" + finalFile.string() + "': ";
    if (text.rfind(engine, 0) == 0) {
      const std::string words = text.substr(engine.size());
      for (const int code :
           {ENOSPC, EFBIG, EDQUOT, EROFS, EACCES, EPERM, EISDIR, ENOENT, ENOTDIR}) {
        if (words == std::strerror(code)) {
          return runner.cannotWrite(finalFile.string(), code, runner.systemReason(code, words));
        }
      }
    }
    return text;
  } catch (...) {
    return "Unknown failure";
  }
}
