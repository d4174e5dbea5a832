/*
 * Builds input errors that tell the user which input and which file went wrong, and turns reader
 * exceptions into a notice in Dutch or English. Callers check that the file exists first, then
 * read it.
 */
#include "kovaslip/input_error.hpp"

#include <system_error>

#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "pkg_spreadsheet/spreadsheet_text.hpp"

namespace {

std::string messageOf(const std::string& label, const std::filesystem::path& file,
                      const std::string& problem) {
  // Avoids naming the file twice: for a.tsv, "bad row" becomes "label (a.tsv): bad row", while
  // "a.tsv is empty" becomes "label: a.tsv is empty".
  if (problem.find(file.string()) != std::string::npos) return label + ": " + problem;
  return label + " (" + file.string() + "): " + problem;
}

}  // namespace

InputError::InputError(const std::string& label, const std::filesystem::path& file,
                       const std::string& problem)
    : vx::Exception(messageOf(label, file, problem)) {}

InputError InputError::notFound(const SimpleRunnerText& runner, const std::string& label,
                                const std::string& files) {
  return InputError(runner.fileNotFound(label + ": " + files));
}

void requireInputFile(const SimpleRunnerText& runner, const std::string& label,
                      const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) throw InputError::notFound(runner, label, file.string());
}

std::string spreadsheetReaderNotice(const std::exception& error, const std::filesystem::path& file,
                                    bool dutch) {
  // The pointer casts give null on a mismatch instead of throwing. File system errors match too,
  // since they derive from std::system_error.
  const bool readers = dynamic_cast<const vx::CsvFormatError*>(&error) ||
                       dynamic_cast<const vx::SpreadsheetFormatError*>(&error) ||
                       dynamic_cast<const vx::SpreadsheetLimitError*>(&error) ||
                       dynamic_cast<const vx::UnsupportedError*>(&error) ||
                       dynamic_cast<const std::system_error*>(&error);
  // An empty result tells the caller that the error did not come from reading a file.
  if (!readers) return {};
  return vx::spreadsheetErrorNotice(error, file,
                                    vx::SpreadsheetText::forLanguage(dutch ? "nl" : "en"));
}
