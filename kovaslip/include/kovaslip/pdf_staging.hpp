#pragma once

#include <exception>
#include <filesystem>
#include <string>

class SimpleRunnerText;

// A PDF is played into a temporary file, a hidden sibling of its final file under a name nobody
// can guess (the engine makes it new, refusing whatever stands there), and renamed onto the final
// file once complete (FileExtension::renameSyncSafe, which keeps that file's permissions); a failed
// play leaves the final file of the run before as it was.
struct PdfStaging {
  std::filesystem::path finalFile;
  std::filesystem::path temporary;

  // Removes the temporary file; run when the play failed.
  void discard() const noexcept;
  // The failure's text; a file error names the final file, not the temporary name the user
  // never sees, and is said in the language of `runner`.
  std::string failureText(std::exception_ptr failure, const SimpleRunnerText& runner) const;
};
