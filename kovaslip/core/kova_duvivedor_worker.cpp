#include "kovaslip/kova_duvivedor_worker.hpp"

#include <cmark.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "kova_stack_generator/rittenlijst_reader.hpp"
#include "kovaslip/input_error.hpp"
#include "kovaslip/packing_slip_pdf.hpp"
#include "kovaslip/pdf_builder.hpp"
#include "kovaslip/unset_characters.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"
#include "pkg_simple_runner/send_port_extension.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"

using namespace SendPortExtension;

namespace {

std::string beforeLastComma(const std::string& text) {
  const auto comma = text.rfind(',');
  return comma == std::string::npos ? text : text.substr(0, comma);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The order export markers (".xml" files, hidden ones left out) in `root` and its subfolders.
// Folder by folder, so that a folder that cannot be listed is known: `unreadable` is called with
// it and the system's error and must throw. Links to folders are not followed, and hidden
// folders are not entered: nothing in them is taken.
template <typename Unreadable>
std::vector<std::filesystem::path> orderMarkersIn(const std::filesystem::path& root,
                                                  Unreadable unreadable) {
  std::vector<std::filesystem::path> markers;
  std::vector<std::filesystem::path> folders = {root};
  while (!folders.empty()) {
    const std::filesystem::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
      const auto& entry = *entries;
      std::error_code ignored;
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
        const std::string name = FileExtension::getName(entry.path());
        if (name.rfind('.', 0) != 0 && name != "__MACOSX") folders.push_back(entry.path());
      } else if (entry.is_regular_file(ignored) && FileExtension::isNotHidden(entry.path()) &&
                 StringExtension::equalsIgnoreCase(FileExtension::getExtension(entry.path()),
                                                   "xml")) {
        markers.push_back(entry.path());
      }
    }
    if (error) unreadable(folder, error);
  }
  return markers;
}

// A store's cell of the distribution holds a number followed by a dash ("12-Noord"). Looked for
// in one pass: a regular expression search recursed once per byte of a long cell and ran out of
// stack.
bool namesAStore(const std::string& cell) {
  for (std::size_t i = 0; i + 1 < cell.size(); ++i) {
    if (cell[i] >= '0' && cell[i] <= '9' && cell[i + 1] == '-') return true;
  }
  return false;
}

bool isYes(const std::string& cell) {
  const std::string value = StringExtension::toLowerAscii(StringExtension::trimAll(cell));
  for (const char* yes : {"true", "1", "x", "ja", "j", "yes", "y", "waar"}) {
    if (value == yes) return true;
  }
  return false;
}

// Hands the HTML of `markdown` to `take`.
template <typename Take>
void convertHtml(std::string_view markdown, Take& take) {
  char* html = cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
  if (html) take(std::string_view(html));
  std::free(html);
}

// Hands the report's HTML to `take` in pieces, in order. Converted a top-level heading at a time:
// the whole report's syntax tree would be many times its size. A heading at the start of a line
// closes every block before it, unless the text holds what can span headings (fenced code, link
// definitions used elsewhere): then the report goes in whole. Its `<` are escaped first, so raw
// markup can span nothing.
template <typename Take>
void forEachHtmlPiece(const std::string& report, Take take) {
  for (const char* spanning : {"```", "~~~", "]:"}) {
    if (report.find(spanning) != std::string::npos) {
      convertHtml(escapeAngleBrackets(report), take);
      return;
    }
  }
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t next = report.find("\n# ", start);
    next = next == std::string::npos ? report.size() : next + 1;
    const std::string_view piece = std::string_view(report).substr(start, next - start);
    if (piece.find('<') == std::string_view::npos) {
      convertHtml(piece, take);
    } else {
      convertHtml(escapeAngleBrackets(piece), take);
    }
    start = next;
  }
}

// The HTML copy of the report, written as it is converted so that it is never held whole.
void writeReportHtml(const std::filesystem::path& file, const std::string& report) {
  FileExtension::writeSyncSafe(file, [&](const FileExtension::Put& put) {
    put("<html><body>");
    forEachHtmlPiece(report, put);
    put("</body></html>");
  });
}

// Stores by number, in order of first appearance.
class Stores {
 public:
  FiliaalInfo* find(const std::string& nummer) {
    const auto found = index_.find(nummer);
    return found == index_.end() ? nullptr : &stores_[found->second];
  }
  FiliaalInfo& add(FiliaalInfo store) {
    index_.emplace(store.nummer, stores_.size());
    stores_.push_back(std::move(store));
    return stores_.back();
  }
  std::vector<FiliaalInfo>& all() { return stores_; }

 private:
  std::vector<FiliaalInfo> stores_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace

std::string escapeAngleBrackets(std::string_view markdown) {
  std::string out;
  out.reserve(markdown.size() + 16);
  std::size_t backslashes = 0;  // right before the character looked at
  for (std::size_t i = 0; i < markdown.size();) {
    const char c = markdown[i];
    if (c == '`' && backslashes % 2 == 0) {
      // A run of backticks opens a code span when the same run closes it on its line; inside,
      // every character is literal.
      std::size_t run = i;
      while (run < markdown.size() && markdown[run] == '`') ++run;
      const std::size_t length = run - i;
      const std::size_t lineEnd = std::min(markdown.find('\n', run), markdown.size());
      std::size_t close = run;
      while (close < lineEnd) {
        close = markdown.find('`', close);
        if (close == std::string_view::npos || close >= lineEnd) {
          close = lineEnd;
          break;
        }
        std::size_t closeRun = close;
        while (closeRun < lineEnd && markdown[closeRun] == '`') ++closeRun;
        if (closeRun - close == length) break;
        close = closeRun;
      }
      const std::size_t end = close < lineEnd ? close + length : run;
      out.append(markdown.substr(i, end - i));
      i = end;
      backslashes = 0;
      continue;
    }
    if (c == '<' && backslashes % 2 == 0) out += '\\';
    out += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
    ++i;
  }
  return out;
}

std::string reportHtml(const std::string& report) {
  std::string out;
  forEachHtmlPiece(report, [&](std::string_view piece) { out += piece; });
  return out;
}

std::string checkFontsWithPdflib() {
  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  std::string report =
      wrapper.getFontsAvailableReport({"VeraMono.ttf", "Arial.ttf", "Arial Bold.ttf"});
  wrapper.delete_();
  return report;
}

KovaDuvivedorWorker::KovaDuvivedorWorker(KovaDuvivedorWorkerParameters parameters)
    : pdfWriter(packing_slip::_writePdf),
      stickerSheet([texts = parameters.duvivedorText](SpreadsheetProvider& sheet,
                                                      StickerItemsProvider& items,
                                                      PageLayoutProvider& layout) {
        return PdfBuilder(sheet, items, layout, texts).build();
      }),
      parameters_(std::move(parameters)) {}

void KovaDuvivedorWorker::_checkFonts() const {
  const std::string report = fontCheck ? fontCheck() : checkFontsWithPdflib();
  if (!report.empty()) throw std::runtime_error(report);
}

void KovaDuvivedorWorker::_warnUnsetCharacters(const std::vector<FiliaalInfo>& stores) const {
  const auto warn = [&](const GlyphCheck& check) {
    for (const FiliaalInfo& store : stores) {
      const std::string characters = check(store.naam);
      if (characters.empty()) continue;
      sendWarning(parameters_.sendPort,
                  parameters_.duvivedorText->unsetCharacters(store.asString(), characters));
    }
  };
  if (glyphCheck) {
    warn(glyphCheck);
    return;
  }
  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  try {
    UnsetCharacters unset(wrapper);
    warn([&](const std::string& name) { return unset.of(name); });
  } catch (...) {
    wrapper.delete_();
    throw;
  }
  wrapper.delete_();
}

std::filesystem::path KovaDuvivedorWorker::_getOutputFile(const std::string& extension) const {
  auto file = _outputFile(extension);
  _announceOutputFile(file);
  return file;
}

std::filesystem::path KovaDuvivedorWorker::_outputFile(const std::string& extension) const {
  return FileExtension::changeExtension(parameters_.baseFile, extension);
}

void KovaDuvivedorWorker::_announceOutputFile(const std::filesystem::path& file) const {
  sendInfo(parameters_.sendPort, parameters_.runnerText->outputFile(file.string()));
}

std::string KovaDuvivedorWorker::_wrapAsMarkdownIfNotEmpty(const std::string& title,
                                                           const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  std::string out = "# " + title + "\n\n";
  for (const auto& line : lines) out += "- " + line + "\n";
  return out + "\n";
}

void KovaDuvivedorWorker::run() {
  const auto& p = parameters_;
  const SendPort& port = p.sendPort;
  const SimpleRunnerText& runner = *p.runnerText;
  const bool dutch = runner.isDutch();

  _checkFonts();

  port.send(p.duvivedorText->selectedProjectRoot() + p.projectRoot.string());
  port.send(p.stackGeneratorText->rittenlijstLabel() + ": " +
            (p.rittenlijst ? p.rittenlijst->string() : "--"));
  port.send(p.duvivedorText->selectedPakketVerdeling() +
            (p.pakketVerdeling ? p.pakketVerdeling->string() : "--") + " (" +
            p.pakketVerdelingSheet.value_or("--") + ")");
  port.send(runner.outputFile(FileExtension::getName(p.baseFile)));
  port.send(std::string("."));

  // Every input error names the input as the form labels it and the file.
  const std::string ritLabel = p.stackGeneratorText->rittenlijstLabel();
  const std::string rootLabel = p.duvivedorText->projectRootLabel();
  const std::string verdelingLabel = p.duvivedorText->pakketVerdelingLabel();
  std::vector<AfleverVolgorde> ritten;
  if (p.rittenlijst) {
    requireInputFile(runner, ritLabel, *p.rittenlijst);
    ritten = readInput(ritLabel, *p.rittenlijst, p.duvivedorText->isDutch(), [&] {
      return RittenlijstReader(p.rittenlijst, *p.stackGeneratorText, runner).read();
    });
  }

  std::vector<std::filesystem::path> markers =
      orderMarkersIn(p.projectRoot, [&](const auto& folder, const auto& error) {
        throw InputError(rootLabel, folder,
                         p.duvivedorText->folderUnreadable(folder.string(), error.message()));
      });
  std::sort(markers.begin(), markers.end(),
            [](const auto& a, const auto& b) { return a.string() < b.string(); });
  std::vector<std::filesystem::path> exports;
  for (const auto& marker : markers)
    exports.push_back(FileExtension::changeExtension(marker, "tsv"));

  sendBreadCrumb(port, dutch ? "Controleren" : "Validate");
  std::string missing;
  for (std::size_t i = 0; i < exports.size(); ++i) {
    if (std::filesystem::exists(exports[i])) continue;
    missing += (missing.empty() ? "" : ", ") + exports[i].string();
    sendError(port, p.duvivedorText->missingTsvFile() +
                        FileExtension::changeExtension(markers[i], "xml").string());
  }
  if (!missing.empty()) throw InputError::notFound(runner, rootLabel, missing);

  sendBreadCrumb(port, runner.processing());
  if (markers.empty()) throw std::runtime_error(runner.nothingToDo(p.projectRoot.string()));

  Stores stores;
  std::optional<std::string> orderInfo;
  for (const auto& exportFile : exports) {
    readInput(rootLabel, exportFile, p.duvivedorText->isDutch(), [&] {
      sendInfo(port, exportFile.string());
      vx::Spreadsheet spreadsheet(exportFile);
      spreadsheet.readSync();
      const vx::Sheet& sheet = spreadsheet.getFirstSheet();
      const std::vector<std::pair<std::string, std::string>> labels = {
          {"Filiaalspecifiek:", "row 1"},
          {"Formaat:", "row 2"},
          {"Info:", "row 3"},
          {"Lot:", "row 4"}};
      for (int row = 0; row < 4; ++row) {
        if (sheet.getCell(row, 0) != labels[row].first) {
          throw std::runtime_error("'" + labels[row].first + "' string not found on " +
                                   labels[row].second + ", column 1");
        }
      }
      const bool filiaalSpecifiek = isYes(sheet.getCell(0, 1));
      const std::string formaat = sheet.getCell(1, 1);
      const std::string lot = sheet.getCell(3, 1);
      const std::string info = sheet.getCell(2, 1);
      if (!orderInfo) orderInfo = info;
      if (beforeLastComma(*orderInfo) != beforeLastComma(info)) {
        throw std::runtime_error("Different order info's encountered: (" + *orderInfo + ") and (" +
                                 info + ").");
      }
      port.send(std::string(dutch ? "\u2022 Filiaalspecifiek: " : "\u2022 Store-specific: ") +
                (filiaalSpecifiek ? (dutch ? "Ja" : "Yes") : (dutch ? "Nee" : "No")));
      port.send(std::string(dutch ? "\u2022 Formaat: " : "\u2022 Format: ") + formaat);

      const std::vector<std::vector<std::string>> headerRows(
          sheet.data.begin(), sheet.data.begin() + std::min<std::size_t>(5, sheet.data.size()));
      for (std::size_t row = 5; row < sheet.data.size(); ++row) {
        const int r = static_cast<int>(row);
        const std::string nummer = sheet.getCell(r, 0);
        FiliaalInfo* store = stores.find(nummer);
        if (!store) {
          store = &stores.add(
              FiliaalInfo(nummer, sheet.getCell(r, 1), sheet.getCell(r, 5), sheet.getCell(r, 6)));
        }
        if (filiaalSpecifiek) {
          store->addFiliaalSpecifiekFormaat(
              replaceAll(formaat + ", " + lot + ", " + info, ", , ", ", "));
        } else {
          store->addFiliaalSpecifiekeMedia(formaat, headerRows, sheet.data[row]);
        }
      }
    });
  }

  if (p.pakketVerdeling && p.pakketVerdelingSheet) {
    requireInputFile(runner, verdelingLabel, *p.pakketVerdeling);
    readInput(verdelingLabel, *p.pakketVerdeling, p.duvivedorText->isDutch(), [&] {
      vx::Spreadsheet spreadsheet(*p.pakketVerdeling);
      spreadsheet.readSync();
      const vx::Sheet& sheet = spreadsheet.getSheet(*p.pakketVerdelingSheet);
      for (std::size_t row = 0; row < sheet.data.size(); ++row) {
        const auto& cells = sheet.data[row];
        if (cells.empty() || !namesAStore(cells[0])) continue;
        const auto dash = cells[0].find('-');
        const std::string nummer = StringExtension::padLeft(cells[0].substr(0, dash), 5, '0');
        const std::string naam = cells[0].substr(dash + 1);
        FiliaalInfo* store = stores.find(nummer);
        if (!store) {
          const auto rit = std::find_if(ritten.begin(), ritten.end(),
                                        [&](const auto& e) { return e.nummer == nummer; });
          store = rit == ritten.end()
                      ? &stores.add(FiliaalInfo(nummer, naam, "00_0000", ""))
                      : &stores.add(FiliaalInfo(nummer, naam, rit->volgorde, rit->rit));
        }
        for (std::size_t column = 1; column < cells.size(); ++column) {
          const std::string& cell = cells[column];
          const std::int64_t aantal =
              StringExtension::isInteger(cell) ? StringExtension::toInt(cell) : 0;
          if (aantal <= 0) continue;
          const int c = static_cast<int>(column);
          store->addAlgemeneMedia(
              MediaInfo{sheet.getCell(1, c) + ", " + sheet.getCell(0, c), aantal});
        }
      }
    });
  }

  _warnUnsetCharacters(stores.all());
  sendBreadCrumb(port, dutch ? "Schrijven..." : "Writing...");
  port.send(std::string("."));

  auto& all = stores.all();
  const auto summary = [&](const std::string& title, auto include) {
    std::vector<std::string> lines;
    for (const auto& store : all) {
      if (include(store)) lines.push_back(store.asString());
    }
    std::sort(lines.begin(), lines.end());
    return _wrapAsMarkdownIfNotEmpty(title, lines);
  };
  std::string report;
  if (p.rittenlijst) {
    report += summary("Vestigingen niet in rittenlijst",
                      [](const FiliaalInfo& s) { return !s.hasRitVolgorde(); });
  }
  report += summary("Vestigingen zonder filiaalspecifieke media",
                    [](const FiliaalInfo& s) { return !s.hasFiliaalSpecifiekeMedia(); });
  report += summary("Vestigingen zonder algemene opvraag",
                    [](const FiliaalInfo& s) { return !s.hasAlgemeneMedia(); });
  report += summary("Vestigingen zonder enige opvraag", [](const FiliaalInfo& s) {
    return !s.hasFiliaalSpecifiekeMedia() && !s.hasAlgemeneMedia();
  });
  std::vector<FiliaalInfo*> ordered;
  for (auto& store : all) ordered.push_back(&store);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto* a, const auto* b) { return a->compareTo(*b) < 0; });
  // The report is all that needs the media lines (the stickers need only the stores' names and
  // routes): each store lets go of them once its part is written. The parts are joined into a
  // report made at its final size, each let go of as it joins: grown by doubling, the report
  // would be held twice over at its last step.
  std::vector<std::string> parts;
  parts.reserve(ordered.size());
  for (FiliaalInfo* store : ordered) {
    parts.push_back(store->asMarkdown());
    store->forgetMedia();
  }
  std::vector<FiliaalInfo*>().swap(ordered);
  std::size_t size = report.size();
  for (const std::string& part : parts) size += (size > 0 ? 1 : 0) + part.size() + 1;
  report.reserve(size);
  for (std::string& part : parts) {
    if (!report.empty()) report += "\n";
    report += part;
    report += "\n";
    std::string().swap(part);
  }
  std::vector<std::string>().swap(parts);
  // Shared by the HTML copy's thread and the PDF step; each lets go of it once done with it.
  auto shared = std::make_shared<const std::string>(std::move(report));

  // Each copy is announced once it is written. They are scratch files of the PDF step and
  // removed after it; a step that fails leaves none of them behind. The HTML copy is made on a
  // thread of its own while the PDF plays.
  const auto markdown = _outputFile("md");
  const auto html = _outputFile("html");
  std::future<void> htmlWritten =
      std::async(std::launch::async, [&html, source = shared]() mutable {
        // Let go of when the copy is written, not when the future is.
        const auto held = std::move(source);
        writeReportHtml(html, *held);
      });
  const auto removeCopies = [&] {
    std::error_code ignored;
    std::filesystem::remove(markdown, ignored);
    std::filesystem::remove(html, ignored);
  };
  try {
    FileExtension::writeSyncSafe(markdown, *shared);
    _announceOutputFile(markdown);
    if (pdfWriter) pdfWriter(*this, std::move(shared));
    shared.reset();
    htmlWritten.get();
    _announceOutputFile(html);
    if (pdfWriter) removeCopies();
  } catch (...) {
    if (htmlWritten.valid()) htmlWritten.wait();
    removeCopies();
    throw;
  }

  _writeStickers(std::move(all), orderInfo.value_or(""));
}
