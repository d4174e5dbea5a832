#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg_pdflib_tokens/pdflib.hpp"

// The data-token trees of the two PDFs the job writes.
namespace pdf_trees {

inline constexpr double kPointsPerMm = 2.834645669291339;

// The packing slip's page body: the frame its text flow fills, 10 mm from the left, right and top
// edges and clear of the footer below.
struct BodyFrame {
  double llx, lly, urx, ury;
};
inline constexpr BodyFrame kBodyFrame{10 * kPointsPerMm, 12 * kPointsPerMm, 200 * kPointsPerMm,
                                      287 * kPointsPerMm};

// Plain text (a cell, a file or folder name, a line of the report) as text-flow markup that
// shows it literally. Every such text goes through here before it joins markup.
std::string markupText(const std::string& plain);

// A style of the packing slip's text: the tag it applies to and its font, by the name the slip
// loads it under.
struct TextStyle {
  const char* tag;
  const char* fontname;
  double fontsize;
  double leading;
};
inline constexpr TextStyle kPackingSlipStyles[] = {{"h1", "ArialBold", 14, 17.5},
                                                   {"h2", "ArialBold", 12, 18.75},
                                                   {"h3", "ArialBold", 10, 18.75},
                                                   {"p", "VeraMono", 10, 12.5},
                                                   {"footer", "Arial", 8, 6.25}};

// The packing slip's fonts: the name each is loaded under and its file.
struct SlipFont {
  const char* name;
  const char* filename;
};
inline constexpr SlipFont kPackingSlipFonts[] = {
    {"VeraMono", "VeraMono.ttf"}, {"Arial", "Arial.ttf"}, {"ArialBold", "Arial Bold.ttf"}};

// The packing slip's style sheet entries, one per style.
const std::vector<std::string>& packingSlipStylesheet();

// The texts of a page body's text flow, one per paragraph: each single-line paragraph one line
// 12.5 pt below the one before (a heading of level 2 or 3 one and a half lines), lines that wrap
// inside a paragraph as far apart as their font needs.
std::vector<std::string> packingSlipBody(const std::vector<std::string>& paragraphs);

// The fit options of a page body's text flow: the first line 6.25 pt below the frame's top,
// nothing below the frame's bottom.
inline constexpr const char* kBodyFitOptions =
    "showborder=false firstlinedist=6.25 lastlinedist=descender";

// One page's content: the footer text flow ("name - number / total") and the body text flow of
// the paragraphs.
pdflib::TokenList packingSlipPage(const std::vector<std::string>& paragraphs,
                                  const std::string& footerName, std::size_t number,
                                  std::size_t total);

// Fonts, the style sheet and `pageCount` pages without content, each to be given its
// packingSlipPage.
std::shared_ptr<pdflib::tokens::Pdflib> packingSlipPages(std::size_t pageCount,
                                                         const std::string& filename,
                                                         const std::string& intermediate);

// Fonts, the style sheet, and per page a footer text flow and a body text flow of paragraphs.
std::shared_ptr<pdflib::tokens::Pdflib> packingSlip(std::vector<std::vector<std::string>> pages,
                                                    const std::string& footerName,
                                                    const std::string& filename,
                                                    const std::string& intermediate);

struct Sticker {
  std::string text;
  std::string color;
};

// Gives every sticker whose text an earlier one has that earlier one's colour.
void shareColours(std::vector<Sticker>& stickers);

// The pages a sheet of that many stickers takes, columns x rows per page.
std::size_t stickerSheetPageCount(std::size_t stickers, int columns, int rows);

// The framed stickers of page `page` (from 0) of the sheet, columns x rows per A4 page, in the
// colours the stickers have (see shareColours); a sticker whose text one before it on the page has
// takes that one's place.
pdflib::TokenList stickerSheetPage(const std::vector<Sticker>& stickers, std::size_t page,
                                   int columns, int rows);

// Fonts, the style sheet and `pageCount` A4 pages without content, each to be given its
// stickerSheetPage.
std::shared_ptr<pdflib::tokens::Pdflib> stickerSheetPages(std::size_t pageCount,
                                                          const std::string& filename,
                                                          const std::string& intermediate);

// A grid of framed stickers, columns x rows per A4 page; equal texts share the first one's
// colour, and its place when they are on one page.
std::shared_ptr<pdflib::tokens::Pdflib> stickerSheet(const std::vector<Sticker>& stickers,
                                                     int columns, int rows,
                                                     const std::string& filename,
                                                     const std::string& intermediate);

}  // namespace pdf_trees
