#pragma once

#include <exception>
#include <filesystem>
#include <string>

class SimpleRunnerText;

// A PDF is played into a temporary file, a hidden sibling of its final file (so nothing another
// user plants in a shared temp folder is written through), moved to a staging name and renamed
// over the final file once complete; a failed play leaves the final file of the run before as it
// was.
struct PdfStaging {
  std::filesystem::path finalFile;
  std::filesystem::path temporary;

  std::filesystem::path staging() const;
  // Removes the staging and the temporary file; run when the play failed.
  void discard() const noexcept;
  // The failure's text; a file error names the final file, not the staging or temporary name
  // the user never sees, and is said in the language of `runner`.
  std::string failureText(std::exception_ptr failure, const SimpleRunnerText& runner) const;
};
