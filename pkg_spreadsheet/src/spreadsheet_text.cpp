/*
 * Turns an error from reading a spreadsheet into one notice for the user, in English or Dutch.
 * spreadsheetErrorNotice finds the error's kind by dynamic_cast, starts with the notRead text and
 * adds the sentence that fits, taking both from the SpreadsheetText object it is given.
 * forLanguage supplies that object. The error's own what() text is not shown, so the details in a
 * notice come from its fields, such as kind, line, table and error code.
 */
#include "pkg_spreadsheet/spreadsheet_text.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "pkg_core/file_extension.hpp"
#include "pkg_core/input_file.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Changes only A to Z, independent of the locale, and leaves the bytes of UTF-8 letters alone.
std::string lowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

// The code must be exactly "nl" for Dutch; anything else, including "NL" or an empty code, gives
// English. The result refers to a static object, so callers can keep it without owning it.
const SpreadsheetText& SpreadsheetText::forLanguage(const std::string& languageCode) {
  if (languageCode == "nl") return SpreadsheetTextNl::instance();
  return SpreadsheetTextEn::instance();
}

const SpreadsheetTextEn& SpreadsheetTextEn::instance() {
  // Created on the first call; C++ makes this initialization happen once even when threads call
  // together.
  static const SpreadsheetTextEn texts;
  return texts;
}

// Ends in a colon and a space because another text follows directly. That is why the follow-up
// texts start in lower case and read as the rest of this sentence.
std::string SpreadsheetTextEn::notRead(const std::string& file) const {
  return "The file " + quoted(file) + " was not read: ";
}
// Expects the extension without its dot, as the dot is added here. An empty extension gets its own
// wording, since "files ending in ." would tell the user nothing.
std::string SpreadsheetTextEn::unhandledFormat(const std::string& extension) const {
  return (extension.empty() ? std::string("its name has no extension")
                            : "files ending in ." + extension + " cannot be read") +
         ". Choose an xlsx, xlsm, ods, csv or tsv file, or save it as one from your spreadsheet "
         "program.";
}
std::string SpreadsheetTextEn::notThisFormat() const {
  return "its content is not a spreadsheet of the kind its name says. Open it in your "
         "spreadsheet program and save it again as xlsx, ods or csv.";
}
// This text and the next three name only the problem; the notice appends fixQuotes for the advice.
std::string SpreadsheetTextEn::strayQuote(std::size_t line) const {
  return "on line " + std::to_string(line) +
         " a quote mark stands inside a cell that does not start with one.";
}
std::string SpreadsheetTextEn::textAfterQuote(std::size_t line) const {
  return "on line " + std::to_string(line) +
         " a cell between quote marks is followed by more text before the next separator.";
}
std::string SpreadsheetTextEn::openQuote(std::size_t line) const {
  return "the cell that opens a quote mark on line " + std::to_string(line) +
         " is never closed: the file ends inside it.";
}
std::string SpreadsheetTextEn::invalidRow(std::size_t line) const {
  return "row " + std::to_string(line) + " cannot be read as cells.";
}
// Starts with a space because it is joined directly to the full stop of the text before it.
std::string SpreadsheetTextEn::fixQuotes() const {
  return " Correct the quote marks in that row, or save the file again from your spreadsheet "
         "program.";
}
// Both names come from the error: the table tells the user where to look, and the attribute which
// repeat count is meant.
std::string SpreadsheetTextEn::notWholeNumber(const std::string& table,
                                              const std::string& attribute) const {
  return "in table " + quoted(table) + " the repeat count " + quoted(attribute) +
         " is not a whole number. Open the file in your spreadsheet program and save it again.";
}
std::string SpreadsheetTextEn::tooLarge() const {
  return "it holds more than this program reads from one file (rows, columns, cells or text). "
         "Remove what is not needed for the run, or split the file.";
}
std::string SpreadsheetTextEn::damaged() const {
  return "the file is damaged or not a spreadsheet of the kind its name says. Open it in your "
         "spreadsheet program and save it again.";
}
// Takes an errno value. Both permission codes share one text, and an unlisted code shows the
// system's own description, so that even a rare failure says something specific.
std::string SpreadsheetTextEn::cannotOpen(int errorNumber) const {
  switch (errorNumber) {
    case ENOENT:
      return "it does not exist (any more). Choose the file again.";
    case EACCES:
    case EPERM:
      return "you are not allowed to read it. Change its permissions or choose a copy you can "
             "read.";
    case EISDIR:
      return "it is a folder, not a file. Choose a spreadsheet file.";
    default:
      return "it cannot be read (" + std::generic_category().message(errorNumber) +
             "). Check the file and try again.";
  }
}

// Covers things that exist but are no regular file. Folders do not get this text, as cannotOpen
// has its own for them.
std::string SpreadsheetTextEn::notRegularFile() const {
  return "it is not a file but a pipe, a device or a socket (or a link to one). Choose the "
         "spreadsheet file itself.";
}

// The Dutch texts follow the same joining rules as the English ones: a lead ending in a colon,
// sentences starting in lower case, and a leading space in fixQuotes. A change in how the notice
// joins its parts has to suit both languages.
const SpreadsheetTextNl& SpreadsheetTextNl::instance() {
  static const SpreadsheetTextNl texts;
  return texts;
}

std::string SpreadsheetTextNl::notRead(const std::string& file) const {
  return "Het bestand " + quoted(file) + " is niet gelezen: ";
}
// The formats are written out in this sentence and in the English one, apart from
// getSupportedFileExtensions, so a change to that list means editing both texts.
std::string SpreadsheetTextNl::unhandledFormat(const std::string& extension) const {
  return (extension.empty()
              ? std::string("de naam heeft geen extensie")
              : "bestanden met de extensie ." + extension + " kunnen niet worden gelezen") +
         ". Kies een xlsx-, xlsm-, ods-, csv- of tsv-bestand, of sla het als zodanig op vanuit je "
         "spreadsheetprogramma.";
}
std::string SpreadsheetTextNl::notThisFormat() const {
  return "de inhoud is geen spreadsheet van de soort die de naam aangeeft. Open het in je "
         "spreadsheetprogramma en sla het opnieuw op als xlsx, ods of csv.";
}
std::string SpreadsheetTextNl::strayQuote(std::size_t line) const {
  return "op regel " + std::to_string(line) +
         " staat een aanhalingsteken in een cel die er niet mee begint.";
}
std::string SpreadsheetTextNl::textAfterQuote(std::size_t line) const {
  return "op regel " + std::to_string(line) +
         " volgt op een cel tussen aanhalingstekens nog tekst voor het volgende scheidingsteken.";
}
std::string SpreadsheetTextNl::openQuote(std::size_t line) const {
  return "de cel die op regel " + std::to_string(line) +
         " een aanhalingsteken opent, wordt nooit gesloten: het bestand eindigt erin.";
}
std::string SpreadsheetTextNl::invalidRow(std::size_t line) const {
  return "rij " + std::to_string(line) + " kan niet als cellen worden gelezen.";
}
std::string SpreadsheetTextNl::fixQuotes() const {
  return " Verbeter de aanhalingstekens in die rij, of sla het bestand opnieuw op vanuit je "
         "spreadsheetprogramma.";
}
std::string SpreadsheetTextNl::notWholeNumber(const std::string& table,
                                              const std::string& attribute) const {
  return "in tabel " + quoted(table) + " is het herhalingsaantal " + quoted(attribute) +
         " geen geheel getal. Open het bestand in je spreadsheetprogramma en sla het opnieuw op.";
}
std::string SpreadsheetTextNl::tooLarge() const {
  return "het bevat meer dan dit programma uit één bestand leest (rijen, kolommen, cellen of "
         "tekst). Verwijder wat niet nodig is voor de run, of splits het bestand.";
}
std::string SpreadsheetTextNl::damaged() const {
  return "het bestand is beschadigd of geen spreadsheet van de soort die de naam aangeeft. Open "
         "het in je spreadsheetprogramma en sla het opnieuw op.";
}
std::string SpreadsheetTextNl::cannotOpen(int errorNumber) const {
  switch (errorNumber) {
    case ENOENT:
      return "het bestaat niet (meer). Kies het bestand opnieuw.";
    case EACCES:
    case EPERM:
      return "je mag het niet lezen. Pas de rechten aan of kies een kopie die je kunt lezen.";
    case EISDIR:
      return "het is een map, geen bestand. Kies een spreadsheetbestand.";
    // Shows the number where the English text shows the system's message, so no text in another
    // language ends up inside the Dutch sentence.
    default:
      return "het kan niet worden gelezen (foutcode " + std::to_string(errorNumber) +
             "). Controleer het bestand en probeer het opnieuw.";
  }
}

std::string SpreadsheetTextNl::notRegularFile() const {
  return "het is geen bestand maar een pipe, een apparaat of een socket (of een koppeling "
         "daarnaar). Kies het spreadsheetbestand zelf.";
}

// The tests run from specific to general, and the first match returns. The file path is used for
// the lead and, with an UnsupportedError, to tell its two causes apart.
std::string spreadsheetErrorNotice(const std::exception& error, const std::filesystem::path& file,
                                   const SpreadsheetText& texts) {
  const std::string lead = texts.notRead(file.string());
  if (const auto* e = dynamic_cast<const CsvFormatError*>(&error)) {
    std::string what;
    // There is no default case: a kind added to CsvFormatError without a case here leaves what
    // empty, and the notice jumps from the lead to the advice on quote marks.
    switch (e->kind) {
      case CsvFormatError::strayQuote:
        what = texts.strayQuote(e->line);
        break;
      case CsvFormatError::textAfterQuote:
        what = texts.textAfterQuote(e->line);
        break;
      case CsvFormatError::openQuote:
        what = texts.openQuote(e->line);
        break;
      case CsvFormatError::invalidRow:
        what = texts.invalidRow(e->line);
        break;
    }
    return lead + what + texts.fixQuotes();
  }
  if (const auto* e = dynamic_cast<const SpreadsheetFormatError*>(&error)) {
    // The repeat-count text needs both names. Spreadsheet passes them on when it rethrows the
    // error with the file's name, and without them the notice says only that the file is damaged.
    if (!e->table.empty() && !e->attribute.empty()) {
      return lead + texts.notWholeNumber(e->table, e->attribute);
    }
    return lead + texts.damaged();
  }
  if (dynamic_cast<const SpreadsheetLimitError*>(&error)) return lead + texts.tooLarge();
  // Has to come before the system_error test, which would describe such a file by its error code
  // alone. EISDIR is excluded so that a folder gets the folder text of cannotOpen.
  if (const auto* e = dynamic_cast<const InputFile::Error*>(&error);
      e && e->problem() == InputFile::Error::Problem::notRegularFile &&
      e->code().value() != EISDIR) {
    return lead + texts.notRegularFile();
  }
  if (const auto* e = dynamic_cast<const std::system_error*>(&error)) {
    return lead + texts.cannotOpen(e->code().value());
  }
  // This error has two causes. An extension outside the supported list means the format is not
  // handled: "report.XLS" becomes "xls" and gets unhandledFormat. With a supported extension, the
  // content was refused instead, such as an .xlsx file whose archive has no workbook, and the user
  // gets notThisFormat.
  if (dynamic_cast<const UnsupportedError*>(&error)) {
    // Lowercased because the supported list is in lower case; otherwise "XLSX" would be reported
    // as an unknown format.
    const std::string extension = lowerAscii(FileExtension::getExtension(file));
    const auto& supported = Spreadsheet::getSupportedFileExtensions();
    if (std::find(supported.begin(), supported.end(), extension) == supported.end()) {
      return lead + texts.unhandledFormat(extension);
    }
    return lead + texts.notThisFormat();
  }
  // Errors of any other type end here, so the caller gets a complete notice for every exception it
  // passes in.
  return lead + texts.damaged();
}

}  // namespace vx
