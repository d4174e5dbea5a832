#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kovaslip/filiaal_info.hpp"
#include "kovaslip/kova_duvivedor_worker_parameters.hpp"
#include "stickers/page_layout_provider.hpp"
#include "stickers/spreadsheet_provider.hpp"
#include "stickers/sticker_items_provider.hpp"

// One packing-slip run on the worker thread: reads the order exports, the distribution sheet and
// the route list, merges them per store and writes the report, the PDF and the sticker data.
class KovaDuvivedorWorker {
 public:
  // The report of missing fonts, empty when all are present.
  using FontCheck = std::function<std::string()>;
  // Renders the packing-slip PDF from the report (paginates, sends progress); reports its own
  // failures and does not throw. The run removes the report's ".md" and ".html" copies after it.
  // The report is handed over, so that the writer can let go of it as soon as it is done with it.
  using PdfWriter =
      std::function<void(KovaDuvivedorWorker&, std::shared_ptr<const std::string> report)>;

  explicit KovaDuvivedorWorker(KovaDuvivedorWorkerParameters parameters);

  // The fonts are checked through a PdflibWrapper unless a check is set here.
  FontCheck fontCheck;
  // The characters of a store name that print as a replacement mark, as UnsetCharacters::of
  // gives them; asked through a PdflibWrapper unless a check is set here.
  using GlyphCheck = std::function<std::string(const std::string& name)>;
  GlyphCheck glyphCheck;
  // Renders the sticker sheet from the data read back; gives the sheet's path or the text of its
  // failure, which goes to standard output only.
  using StickerSheet =
      std::function<std::string(SpreadsheetProvider&, StickerItemsProvider&, PageLayoutProvider&)>;

  // The packing-slip PDF by default; tests may replace or clear it.
  PdfWriter pdfWriter;
  // The data file is read back into the sticker models and rendered by PdfBuilder by default.
  StickerSheet stickerSheet;

  const KovaDuvivedorWorkerParameters& parameters() const { return parameters_; }

  void run();

  // The base file with another extension, announced as an output file.
  std::filesystem::path _getOutputFile(const std::string& extension) const;
  // The same file, not announced: for an output announced only once it is written.
  std::filesystem::path _outputFile(const std::string& extension) const;
  void _announceOutputFile(const std::filesystem::path& file) const;
  static std::string _wrapAsMarkdownIfNotEmpty(const std::string& title,
                                               const std::vector<std::string>& lines);
  // The sticker data file beside the project, read back into the sticker models.
  void _writeStickers(std::vector<FiliaalInfo> stores, const std::string& orderInfo);

 private:
  void _checkFonts() const;
  // One warning per store whose name holds characters that print as a replacement mark.
  void _warnUnsetCharacters(const std::vector<FiliaalInfo>& stores) const;

  KovaDuvivedorWorkerParameters parameters_;
};

// `markdown` with every `<` outside code spans escaped (`\<`), so that a `<` of the report's
// text reaches the HTML as `&lt;`, as a `&` does as `&amp;`: no raw HTML, no HTML block that could
// run across a heading. A block of the report is one line; a code span is closed on its line.
std::string escapeAngleBrackets(std::string_view markdown);

// The report as HTML: what CommonMark renders of it with its `<` escaped, however it is split.
std::string reportHtml(const std::string& report);

// The font files the packing slip needs, checked before anything else of a run.
std::string checkFontsWithPdflib();
