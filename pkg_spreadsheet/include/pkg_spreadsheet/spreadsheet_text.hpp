#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>

namespace vx {

// The reader's texts a user sees, in the page's language. Plain words that say what is wrong and
// what to do; they never quote bytes of the file that was read (those go to the log with the
// error's own message).
class SpreadsheetText {
 public:
  virtual ~SpreadsheetText() = default;

  // The Dutch texts for the language code "nl", the English ones for any other.
  static const SpreadsheetText& forLanguage(const std::string& languageCode);

  virtual std::string notRead(const std::string& file) const = 0;
  virtual std::string unhandledFormat(const std::string& extension) const = 0;
  virtual std::string notThisFormat() const = 0;
  virtual std::string strayQuote(std::size_t line) const = 0;
  virtual std::string textAfterQuote(std::size_t line) const = 0;
  virtual std::string openQuote(std::size_t line) const = 0;
  virtual std::string invalidRow(std::size_t line) const = 0;
  virtual std::string fixQuotes() const = 0;
  virtual std::string notWholeNumber(const std::string& table,
                                     const std::string& attribute) const = 0;
  virtual std::string tooLarge() const = 0;
  virtual std::string damaged() const = 0;
  virtual std::string cannotOpen(int errorNumber) const = 0;
  // A pipe, device or socket, or a link to one: nothing a spreadsheet program saves.
  virtual std::string notRegularFile() const = 0;
};

class SpreadsheetTextEn : public SpreadsheetText {
 public:
  static const SpreadsheetTextEn& instance();

  std::string notRead(const std::string& file) const override;
  std::string unhandledFormat(const std::string& extension) const override;
  std::string notThisFormat() const override;
  std::string strayQuote(std::size_t line) const override;
  std::string textAfterQuote(std::size_t line) const override;
  std::string openQuote(std::size_t line) const override;
  std::string invalidRow(std::size_t line) const override;
  std::string fixQuotes() const override;
  std::string notWholeNumber(const std::string& table, const std::string& attribute) const override;
  std::string tooLarge() const override;
  std::string damaged() const override;
  std::string cannotOpen(int errorNumber) const override;
  std::string notRegularFile() const override;
};

class SpreadsheetTextNl : public SpreadsheetText {
 public:
  static const SpreadsheetTextNl& instance();

  std::string notRead(const std::string& file) const override;
  std::string unhandledFormat(const std::string& extension) const override;
  std::string notThisFormat() const override;
  std::string strayQuote(std::size_t line) const override;
  std::string textAfterQuote(std::size_t line) const override;
  std::string openQuote(std::size_t line) const override;
  std::string invalidRow(std::size_t line) const override;
  std::string fixQuotes() const override;
  std::string notWholeNumber(const std::string& table, const std::string& attribute) const override;
  std::string tooLarge() const override;
  std::string damaged() const override;
  std::string cannotOpen(int errorNumber) const override;
  std::string notRegularFile() const override;
};

// The notice for an error of reading `file` (Spreadsheet's constructor or readSync), in the
// language of `texts`: the file, what is wrong with it and what to do.
std::string spreadsheetErrorNotice(const std::exception& error, const std::filesystem::path& file,
                                   const SpreadsheetText& texts);

}  // namespace vx
