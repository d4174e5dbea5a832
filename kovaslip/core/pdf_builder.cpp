/*
 * Makes a PDF of stickers from the rows of a spreadsheet. A text and a border colour are worked
 * out for each row below the header; the page tree is then made with empty pages, and a listener
 * gives each page its stickers while the document is being played. The engine writes to a
 * temporary file, which takes the final name only after the play has ended. The text and colour
 * builders read their cells through one lookup by column name, so a column they name has to be in
 * the sheet.
 */
#include "kovaslip/pdf_builder.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "kovaslip/await_here.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/pages_on_demand.hpp"
#include "kovaslip/pdf_staging.hpp"
#include "kovaslip/pdf_trees.hpp"
#include "pkg_colors/color_conversions.hpp"
#include "pkg_colors/rgb.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

namespace {

// A column name that occurs twice gives the first one. An unknown column or a row index outside
// the table throws std::out_of_range, whereas a row that ends before the column counts as an empty
// cell.
std::string cellOf(const std::vector<std::vector<std::string>>& rows,
                   const std::vector<std::string>& columns, int index, const std::string& column) {
  const auto found = std::find(columns.begin(), columns.end(), column);
  if (found == columns.end()) throw std::out_of_range("Column not found: " + column);
  const auto c = static_cast<std::size_t>(found - columns.begin());
  const auto& row = rows.at(static_cast<std::size_t>(index));
  return c < row.size() ? row[c] : std::string();
}

// The cast matters for UTF-8 text: std::isspace is undefined for the negative values a plain char
// can hold.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The alpha is written with six decimals and loses its trailing zeros down to one digit after the
// point: 1.0 goes from "1.000000" to "1.0", and 50 / 255 stays "0.196078".
std::string rgba(int r, int g, int b, double alpha) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", alpha);
  std::string a = text;
  while (a.size() > 3 && a.back() == '0' && a[a.size() - 2] != '.') a.pop_back();
  return "rgba(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," + a +
         ")";
}

}  // namespace

// Separators are added even after an empty cell; the passes below remove what that leaves behind.
// The cells are escaped first, so the only tags in the result are the paragraph tags added at the
// end.
std::string StickerTextBuilder::build(int index) const {
  const auto columns = sheet_.columns();
  std::string text;
  for (const auto& item : items_.items()) {
    text += pdf_trees::markupText(cellOf(rows_, columns, index, item.column));
    if (item.space) text += " ";
    if (item.comma()) text += ", ";
    if (item.eol) text += "\n";
  }
  // Trim, then every run of two or more whitespace characters becomes one blank.
  const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  // base() of the reverse search is one past the last character that is not blank. For a text of
  // blanks only, `first` is the end and `last` the beginning, so the comparison below gives an
  // empty text.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  text = first < last ? std::string(first, last) : std::string();
  std::string squeezed;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    while (end < text.size() && isSpace(text[end])) ++end;
    // A single line break survives and becomes a paragraph break later. Two in a row, as an empty
    // cell between two line ends leaves them, become one blank: "Noord\n\n7" turns into "Noord 7".
    if (end - i >= 2) {
      squeezed += ' ';
      i = end;
    } else {
      squeezed += text[i++];
    }
  }
  text = squeezed;
  // Empty cells at the start leave their separators in front. Each turn removes one with the
  // blanks after it, so ", , Noord" needs two turns to become "Noord".
  while (!text.empty() && (text.front() == '\n' || text.front() == ',')) {
    std::size_t cut = 1;
    while (cut < text.size() && isSpace(text[cut])) ++cut;
    text.erase(0, cut);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ',')) {
    text.pop_back();
    while (!text.empty() && isSpace(text.back())) text.pop_back();
  }
  // An empty text still gives one empty paragraph, "<p></p>".
  std::string out = "<p>";
  for (char c : text) out += c == '\n' ? std::string("</p><p>") : std::string(1, c);
  return out + "</p>";
}

// The first item marked as colour decides; without one, every sticker gets the same translucent
// green. The cell is put in upper case before the lookup, so the keys of the colour map must be in
// upper case to match. A value that is not in the map gives black.
std::string StickerColorBuilder::build(int index) const {
  const auto items = items_.items();
  const auto item = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.color; });
  if (item == items.end()) return rgba(76, 175, 80, 50 / 255.0);
  std::string key = cellOf(rows_, sheet_.columns(), index, item->column);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto entry = item->colors.find(key);
  const std::string hex =
      vx::HEX2RGB(entry == item->colors.end() ? "000000" : entry->second).toHex();
  // Counts from the end of the string, so anything in front of the last six digits is ignored:
  // "4CAF50" gives 76, 175 and 80.
  const auto channel = [&](std::size_t at) {
    return static_cast<int>(std::stoi(hex.substr(hex.size() - 6 + at, 2), nullptr, 16));
  };
  return rgba(channel(0), channel(2), channel(4), 1.0);
}

PdfBuilder::PdfBuilder(SpreadsheetProvider& sheet, StickerItemsProvider& items,
                       PageLayoutProvider& layout, const KovaDuvivedorText* texts)
    : sheet_(sheet),
      items_(items),
      layout_(layout),
      texts_(texts ? texts : &KovaDuvivedorTextEn::instance()) {}

// Success and failure both come back as a string: the path of the finished PDF, or a message in
// the language of the texts.
std::string PdfBuilder::build() {
  // A sheet without its data would be a sheet without stickers, not the one asked for.
  if (const auto error = sheet_.readError()) {
    return texts_->stickerDataUnreadable(sheet_.file().string(), *error);
  }
  const StickerTextBuilder texts(sheet_, items_);
  const StickerColorBuilder colors(sheet_, items_);
  std::vector<pdf_trees::Sticker> stickers;
  if (sheet_.hasSheet()) {
    // The size is made signed before the subtraction: an empty table gives -1 and the loop does
    // not run, where an unsigned size would wrap around.
    const int last = static_cast<int>(sheet_.rows().size()) - 1;
    for (int index = sheet_.headerRowIndex() + 1; index <= last; ++index) {
      stickers.push_back({texts.build(index), colors.build(index)});
    }
  }
  const auto finalFile = std::filesystem::path(sheet_.file()).replace_extension(".pdf");
  // Written beside the final file and renamed over it once complete, so that a failed run keeps
  // the sheet of the run before.
  const PdfStaging files{finalFile, FileExtension::newHiddenSibling(finalFile)};
  const auto& temporary = files.temporary;
  // The sheet's pages are given their stickers as the player begins each, so the play never
  // holds the tokens of every sticker at once.
  pdf_trees::shareColours(stickers);
  const int columns = layout_.columns(), rows = layout_.rows();
  auto root = pdf_trees::stickerSheetPages(
      pdf_trees::stickerSheetPageCount(stickers.size(), columns, rows), temporary.string(), "");
  root->doValidate();

  // Declared outside the try block, so the clock is still there when the wrapper and the
  // controller are destroyed.
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped(clock);
  std::string failure;
  try {
    // A wrapper left by a failed play is released by its destructor.
    pdflib::PdflibWrapper wrapper;
    auto controller = awaitHere(
        clock, pdflib::generator::ScriptController::create(
                   wrapper, std::move(root), pdflib::generator::ScriptHandover::HandedOver));
    // The callback holds the stickers and the grid size by reference; these locals outlive the
    // controller.
    controller->addControllerListener(
        std::make_shared<PagesOnDemand>(*controller, [&](std::size_t page) {
          return pdf_trees::stickerSheetPage(stickers, page, columns, rows);
        }));
    // A shared_ptr with an empty owner points to this builder without ever deleting it. The
    // builder outlives the controller, which is local to this block.
    controller->addControllerListener(
        std::shared_ptr<IControllerListener>(std::shared_ptr<void>(), this));
    awaitHere(clock, controller->doPlay());
    wrapper.delete_();
    // A failed rename is thrown, so that it is worded and cleaned up like a failed play.
    if (!FileExtension::renameSyncSafe(temporary, finalFile)) {
      throw std::runtime_error(texts_->finishedFileMissing(temporary.string()));
    }
    return finalFile.string();
  } catch (...) {
    failure = files.failureText(
        std::current_exception(),
        texts_->isDutch() ? static_cast<const SimpleRunnerText&>(SimpleRunnerTextNl::instance())
                          : SimpleRunnerTextEn::instance());
  }
  // Reached only after a failure, when the wrapper has already been destroyed. Removal errors are
  // ignored, so they cannot replace the message.
  files.discard();
  return failure;
}
