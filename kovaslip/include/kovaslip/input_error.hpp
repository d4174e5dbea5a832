#pragma once

#include <filesystem>
#include <string>

#include "pkg_core/vx_exception.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

// A failure of one of the form's inputs. Its message names the input as the form labels it and
// the file, so the user knows which file to fix.
class InputError : public vx::Exception {
 public:
  // "<label> (<file>): <problem>", or "<label>: <problem>" when the problem names the file already.
  InputError(const std::string& label, const std::filesystem::path& file,
             const std::string& problem);

  // The runner's "file not found" text over the label and the file (or files).
  static InputError notFound(const SimpleRunnerText& runner, const std::string& label,
                             const std::string& files);

 private:
  explicit InputError(const std::string& message) : vx::Exception(message) {}
};

// Fails with InputError::notFound unless the file exists.
void requireInputFile(const SimpleRunnerText& runner, const std::string& label,
                      const std::filesystem::path& file);

// The spreadsheet reader's own words for an error it threw while reading `file`, in Dutch or
// English: the file, what is wrong and what to do. Empty for an error that is not the reader's.
std::string spreadsheetReaderNotice(const std::exception& error, const std::filesystem::path& file,
                                    bool dutch);

// Runs `read` over one input's file; any failure it throws becomes an InputError of that input.
// A reader's error is said in the page's language; others keep their own text.
template <class Read>
decltype(auto) readInput(const std::string& label, const std::filesystem::path& file, bool dutch,
                         Read&& read) {
  try {
    return read();
  } catch (const InputError&) {
    throw;
  } catch (const std::exception& e) {
    const std::string notice = spreadsheetReaderNotice(e, file, dutch);
    throw InputError(label, file, notice.empty() ? std::string(e.what()) : notice);
  }
}
