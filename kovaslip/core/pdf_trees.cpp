/*
 * Builds the token trees of two documents, the packing slip and the sheet of stickers. For both,
 * one function makes the root with empty pages, a second makes the contents of a single page, and
 * a third combines them into a complete tree. A caller can thus fill the pages up front or one by
 * one during the play. The pages are the last children of the document, after the fonts and the
 * style sheet, and the combining functions find them by counting back from the end. Sizes in
 * millimetres are turned into points when the tokens are made.
 */
#include "kovaslip/pdf_trees.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "pkg_pdflib_tokens/tokens.hpp"

namespace pdf_trees {
namespace {

using namespace pdflib::tokens;
using pdflib::TokenList;
using pdflib::TokenPtr;
using std::make_shared;

// The name is what the style sheets refer to as fontname, so the two must stay the same.
TokenPtr loadfont(const char* name, const char* filename) {
  return make_shared<Loadfont>(LoadfontFields{
      .name = name, .filename = filename, .encoding = "unicode", .options = "embedding=true"});
}

TokenList cdataOf(const std::vector<std::string>& texts) {
  TokenList out;
  for (const std::string& text : texts) out.push_back(make_shared<Cdata>(text));
  return out;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Lines inside the body are as far apart as the leading of their text: 12.5 pt for the
// paragraphs, a line and a half for headings of level 2 and 3 (their place in the page's
// rhythm), and what the larger font needs for a level-1 heading, which always opens a page. Blank
// lines that only separate paragraphs (the break between two paragraph texts, the empty
// paragraph in front of a heading) take no room; an empty paragraph of its own is a blank line.
// Room between a sticker's border and its text: the first line is placed by its cap height, so
// the accents of capitals such as "É" rise above it; on a full sticker they would touch the border.
constexpr double kStickerInset = 1.5 * kPointsPerMm;

// An inline option that sets the leading to zero, so that the line break after it adds no height.
constexpr const char* kNoRoom = "<?pdflib leading=0?>";

}  // namespace

// Meant for plain text, and only once: "A&B" becomes "A&amp;B", but a second pass would make that
// "A&amp;amp;B". Quotes are left alone, so the result suits text between tags, not attribute
// values.
std::string markupText(const std::string& plain) {
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Built on the first call and kept for the rest of the run, so the reference stays valid.
// PageBodyMeasure lays out its trial pages with these same entries; a change here changes the
// measuring and the printing together.
const std::vector<std::string>& packingSlipStylesheet() {
  static const std::vector<std::string> entries = [] {
    const auto number = [](double value) {
      char text[32];
      // %g leaves out needless zeros: 12.5 stays "12.5" and 16.0 becomes "16".
      std::snprintf(text, sizeof text, "%g", value);
      return std::string(text);
    };
    std::vector<std::string> out;
    for (const TextStyle& style : kPackingSlipStyles) {
      out.push_back(std::string(style.tag) + " {fontname=" + style.fontname +
                    " fontsize=" + number(style.fontsize) + " leading=" + number(style.leading) +
                    " encoding=unicode charref=true}");
    }
    return out;
  }();
  return entries;
}

// Shared by the printed page and PageBodyMeasure, so that a page that fits when measured also fits
// when printed. The paragraphs are markup already and are not escaped here.
std::vector<std::string> packingSlipBody(const std::vector<std::string>& paragraphs) {
  std::vector<std::string> texts;
  texts.reserve(paragraphs.size());
  for (const std::string& paragraph : paragraphs) {
    std::string text = paragraph;
    // Position 3 is just behind the first "<p>": "<p></p><h2>" becomes "<p><?pdflib
    // leading=0?></p><h2>", which takes the height from the empty paragraph in front of a heading.
    if (startsWith(text, "<p></p><h")) text.insert(3, kNoRoom);
    // The option at the end of each text flattens the line break that joins it to the next.
    texts.push_back(text + kNoRoom);
  }
  return texts;
}

// Gives the footer and the body as two separate text flows. Only the footer name is escaped,
// because the paragraphs arrive as markup. `number` counts from 1: page 2 of 5 ends in "2 / 5".
TokenList packingSlipPage(const std::vector<std::string>& paragraphs, const std::string& footerName,
                          std::size_t number, std::size_t total) {
  // The body's paragraphs as the one text the flow joins them into.
  std::string body;
  const std::vector<std::string> texts = packingSlipBody(paragraphs);
  for (std::size_t t = 0; t < texts.size(); ++t) body += (t > 0 ? "\n" : "") + texts[t];
  const std::string footer = "<footer>" + markupText(footerName) + "\u2003-\u2003" +
                             std::to_string(number) + " / " + std::to_string(total) + "</footer>";
  return TokenList{
      make_shared<Textflow>(cdataOf({footer}), TextflowFields{.llx = 10 * kPointsPerMm,
                                                              .lly = 0.0,
                                                              .urx = 200 * kPointsPerMm,
                                                              .ury = 10 * kPointsPerMm,
                                                              .options = "showborder=false"}),
      make_shared<Textflow>(TokenList{make_shared<Cdata>(std::move(body))},
                            TextflowFields{.llx = kBodyFrame.llx,
                                           .lly = kBodyFrame.lly,
                                           .urx = kBodyFrame.urx,
                                           .ury = kBodyFrame.ury,
                                           .options = kBodyFitOptions})};
}

// The pages have no contents yet, but their number is fixed here. They must remain the last
// children of the document, since packingSlip looks for them there.
std::shared_ptr<Pdflib> packingSlipPages(std::size_t pageCount, const std::string& filename,
                                         const std::string& intermediate) {
  TokenList children{
      make_shared<Fonts>(FontsFields{.children =
                                         [] {
                                           TokenList fonts;
                                           for (const SlipFont& font : kPackingSlipFonts) {
                                             fonts.push_back(loadfont(font.name, font.filename));
                                           }
                                           return fonts;
                                         }()}),
      make_shared<Stylesheet>(cdataOf(packingSlipStylesheet()))};
  for (std::size_t i = 0; i < pageCount; ++i) {
    children.push_back(make_shared<Page>(TokenList{}, PageFields{.options = "topdown=false"}));
  }
  return make_shared<Pdflib>(
      TokenList{make_shared<Document>(std::move(children), filename, intermediate)},
      10 * kPointsPerMm, PdflibFields{.comment = "Create stacks"});
}

// Takes the pages by value because it empties them along the way; a caller that moves them in
// avoids a copy.
std::shared_ptr<Pdflib> packingSlip(std::vector<std::vector<std::string>> pages,
                                    const std::string& footerName, const std::string& filename,
                                    const std::string& intermediate) {
  auto root = packingSlipPages(pages.size(), filename, intermediate);
  TokenList& children = root->children().front()->children();
  // With 5 pages the document has 7 children, so the first page is at index 2. Counting from the
  // end keeps this right if something is added in front of the pages.
  const std::size_t first = children.size() - pages.size();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    children[first + i]->children() = packingSlipPage(pages[i], footerName, i + 1, pages.size());
    // Each page's paragraphs are let go of once the page holds them, so they are not all held
    // twice.
    std::vector<std::string>().swap(pages[i]);
  }
  return root;
}

// Gives stickers with equal text the colour of the first one: for texts A, B, A the third takes
// the colour of the first. It has to see the whole list before the pages are cut, as equal texts
// may be on different pages. The map's keys point into the stickers' own texts, so this loop may
// change colours but not texts.
void shareColours(std::vector<Sticker>& stickers) {
  std::unordered_map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    const auto [at, added] = first.emplace(stickers[i].text, i);
    if (!added) stickers[i].color = stickers[at->second].color;
  }
}

// Rounds up: with 3 columns and 8 rows, 24 stickers need one page and 25 need (25 + 23) / 24 = 2.
// No stickers give no pages, and neither does a grid without columns or rows, which also avoids
// the division by zero.
std::size_t stickerSheetPageCount(std::size_t stickers, int columns, int rows) {
  const auto perPage = static_cast<std::size_t>(std::max(0, rows * columns));
  return perPage == 0 ? 0 : (stickers + perPage - 1) / perPage;
}

// `page` counts from 0, and a page beyond the last sticker comes out empty. The colours are taken
// as they are, so shareColours must have run before.
TokenList stickerSheetPage(const std::vector<Sticker>& stickers, std::size_t page, int columns,
                           int rows) {
  // An A4 page in millimetres, with 5 mm around and between the stickers. Three columns use 20 mm
  // for that, leaving 190 / 3 = 63.33 each; eight rows use 45 mm, leaving 252 / 8 = 31.5 each.
  const double w = (210 - (5.0 * columns + 5)) / columns;
  const double h = (297 - (5.0 * rows + 5)) / rows;
  std::vector<std::pair<double, double>> positions;
  double x = 5, y = 5;
  for (int i = 0; i < rows * columns; ++i) {
    positions.emplace_back(x, y);
    const double next = x + w + 5;
    // With three columns x is 5, 73.33 and 141.67; the next would be 210, so a new row starts. The
    // limit of 205 is well below that 210, so rounding in the sums cannot add a column.
    if (next > 205) {
      x = 5;
      y += h + 5;
    } else {
      x = next;
    }
  }
  const std::size_t perPage = static_cast<std::size_t>(rows * columns);
  const std::size_t first = page * perPage;
  const std::size_t end = std::min(stickers.size(), first + perPage);
  TokenList frames;
  for (std::size_t i = first; i < end; ++i) {
    // Texts are unique per store; equal texts share the first one's place on the page.
    std::size_t onPage = i - first;
    // Searches this page only. For texts A, B, A the third sticker goes on top of the first and
    // the third place stays empty; the same text on a later page gets a place of its own there.
    for (std::size_t j = first; j < i; ++j) {
      if (stickers[j].text == stickers[i].text) {
        onPage = j - first;
        break;
      }
    }
    const auto [px, py] = positions[onPage];
    // fitmethod=auto makes PDFlib reduce the font size when a text is too large for its frame.
    frames.push_back(make_shared<Textframe>(
        TextframeFields{.x = px * kPointsPerMm,
                        .y = py * kPointsPerMm,
                        .width = w * kPointsPerMm,
                        .height = h * kPointsPerMm,
                        .indentLeft = kStickerInset,
                        .indentTop = kStickerInset,
                        .indentRight = kStickerInset,
                        .indentBottom = kStickerInset,
                        .textoptions = "alignment=center",
                        .options = "showborder=false fitmethod=auto verticalalign=center "
                                   "firstlinedist=capheight lastlinedist=descender",
                        .comment = std::to_string(onPage),
                        .children = {make_shared<Border>(stickers[i].color, 5 * kPointsPerMm),
                                     make_shared<Cdata>(stickers[i].text)}}));
  }
  return frames;
}

// The style sheet knows only the p tag, the one StickerTextBuilder puts around its lines; any
// other tag in a sticker text would need a style here.
std::shared_ptr<Pdflib> stickerSheetPages(std::size_t pageCount, const std::string& filename,
                                          const std::string& intermediate) {
  TokenList children{
      make_shared<Fonts>(FontsFields{
          .children = {loadfont("Arial", "Arial.ttf"), loadfont("ArialBold", "Arial Bold.ttf")}}),
      make_shared<Stylesheet>(
          cdataOf({"p {fontname=Arial fontsize=16 leading=16 encoding=unicode charref=true}"}))};
  for (std::size_t i = 0; i < pageCount; ++i) {
    children.push_back(make_shared<Page>(
        TokenList{}, PageFields{.width = 210 * kPointsPerMm, .height = 297 * kPointsPerMm}));
  }
  return make_shared<Pdflib>(
      TokenList{make_shared<Document>(std::move(children), filename, intermediate)},
      10 * kPointsPerMm);
}

std::shared_ptr<Pdflib> stickerSheet(const std::vector<Sticker>& stickers, int columns, int rows,
                                     const std::string& filename, const std::string& intermediate) {
  // Works on a copy, because sharing the colours changes the stickers and the caller's list is
  // const.
  std::vector<Sticker> shared = stickers;
  shareColours(shared);
  const std::size_t pages = stickerSheetPageCount(shared.size(), columns, rows);
  auto root = stickerSheetPages(pages, filename, intermediate);
  TokenList& children = root->children().front()->children();
  const std::size_t first = children.size() - pages;
  for (std::size_t page = 0; page < pages; ++page) {
    children[first + page]->children() = stickerSheetPage(shared, page, columns, rows);
  }
  return root;
}

}  // namespace pdf_trees
