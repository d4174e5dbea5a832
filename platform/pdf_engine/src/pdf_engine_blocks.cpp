/*
 * Writes named Blocks into a page's private data and fills the Blocks of imported pages with an
 * image, a PDF page or text. Each fill method looks up its Block through findBlock, normalises the
 * rectangle, turns the Block's own properties into option text and puts the caller's options
 * behind it. The drawing then runs inside inDefaultCoordinates, because Block rectangles ignore
 * the current transformation. The dictionary path written by writeBlocks and the one read by
 * findBlock have to stay the same.
 */
#include <algorithm>
#include <cmath>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

// A Block property as option-list text, for those that are fitting options too.
std::string propertyText(QPDFObjectHandle value) {
  // Names lose their slash, so /auto becomes auto. Arrays recurse and turn into a braced list: [50
  // 100] gives {50 100}. A missing key or another type ends in the empty result, which callers
  // take as "leave this option out".
  if (value.isName()) return value.getName().substr(1);
  if (value.isNumber()) return pdfNumber(value.getNumericValue());
  if (value.isString()) return "{" + value.getUTF8Value() + "}";
  if (value.isArray()) {
    std::string text = "{";
    for (int i = 0; i < value.getArrayNItems(); ++i) {
      if (i) text += ' ';
      text += propertyText(value.getArrayItem(i));
    }
    return text + "}";
  }
  return std::string();
}

// Holds normalised corners, so urx - llx and ury - lly are never negative.
struct BlockRect {
  double llx, lly, urx, ury;
};

BlockRect blockRect(QPDFObjectHandle block, std::string_view name) {
  QPDFObjectHandle rect = block.getKey("/Rect");
  double v[4];
  for (int i = 0; i < 4; ++i) {
    // An array that is too short yields null for the missing items and so ends in the same error
    // as a missing /Rect. The corners may come in either order: [200 700 100 600] is returned as
    // 100, 600, 200, 700.
    QPDFObjectHandle item = rect.isArray() ? rect.getArrayItem(i) : QPDFObjectHandle::newNull();
    if (!item.isNumber()) throw EngineError("Block '" + std::string(name) + "' has no rectangle");
    v[i] = item.getNumericValue();
  }
  return {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

// The Block's own fitting properties first, so that the caller's options override them.
std::string blockFitOptions(QPDFObjectHandle block, const BlockRect& r) {
  // The rectangle 100, 600, 200, 700 gives boxsize={100 100}; its lower left corner is passed
  // separately as the fit position.
  std::string text = "boxsize={" + pdfNumber(r.urx - r.llx) + " " + pdfNumber(r.ury - r.lly) + "}";
  for (const char* key : {"fitmethod", "position", "orientate", "rotate", "scale"}) {
    std::string value = propertyText(block.getKey(std::string("/") + key));
    if (!value.empty()) text += std::string(" ") + key + "=" + value;
  }
  return text;
}

}  // namespace

// Runs draw with the current transformation cancelled and the y axis pointing up, then puts both
// back, also when draw throws.
void Engine::inDefaultCoordinates(const std::function<void()>& draw) {
  save();
  const Matrix& ctm = page_->gs.ctm;
  double det = ctm.a * ctm.d - ctm.b * ctm.c;
  // This is the inverse of the current matrix, so the product is the identity. For a scale of 2
  // with offset (10, 20) the determinant is 4 and the inverse is a scale of 0.5 with offset (-5,
  // -10). All six values are computed before concat runs, which matters because ctm refers to the
  // live state.
  concat(Matrix{ctm.d / det, -ctm.b / det, -ctm.c / det, ctm.a / det,
                (ctm.c * ctm.f - ctm.d * ctm.e) / det, (ctm.b * ctm.e - ctm.a * ctm.f) / det});
  bool topdown = page_->topdown;
  page_->topdown = false;
  try {
    draw();
  } catch (...) {
    // Without this, a caller that catches the error would go on with a changed axis direction and
    // an unbalanced save.
    page_->topdown = topdown;
    restore();
    throw;
  }
  page_->topdown = topdown;
  restore();
}

int Engine::pocaNew(std::string_view optlist) { return pocas_.create(optlist); }

void Engine::pocaInsert(int container, std::string_view optlist) {
  pocas_.insert(container, optlist);
}

void Engine::pocaDelete(int container, std::string_view optlist) {
  pocas_.remove(container, optlist);
}

// The Blocks of a page: a dictionary from Block name to Block dictionary in the page's private
// data, where readers of Blocks look for them.
void Engine::writeBlocks(int container) {
  if (!pocas_.isDict(container)) throw EngineError("Option 'blocks' needs a dict container");
  QPDF& pdf = doc_->pdf.qpdf();
  QPDFObjectHandle blocks = pocas_.toObject(container, pdf);
  // Checked before the page is touched, so a wrong entry leaves the page as it was. The keys carry
  // a slash, which the message drops.
  for (const std::string& key : blocks.getKeys()) {
    if (!blocks.getKey(key).isDictionary()) {
      throw EngineError("Block '" + key.substr(1) + "' is not a dictionary");
    }
  }
  std::tm parts{};
  std::time_t when = now();
  // Broken down as UTC, which the closing Z of the date string states.
  gmtime_r(&when, &parts);
  char date[32];
  std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &parts);
  QPDFObjectHandle priv = QPDFObjectHandle::newDictionary();
  priv.replaceKey("/Blocks", blocks);
  priv.replaceKey("/Version", QPDFObjectHandle::newInteger(9));
  QPDFObjectHandle app = QPDFObjectHandle::newDictionary();
  app.replaceKey("/LastModified", QPDFObjectHandle::newString(date));
  app.replaceKey("/Private", priv);
  QPDFObjectHandle pieceInfo = QPDFObjectHandle::newDictionary();
  pieceInfo.replaceKey("/PDFlib", app);
  // Replaces the page's whole /PieceInfo, so a second call discards the Blocks of the first.
  page_->object.replaceKey("/PieceInfo", pieceInfo);
  page_->object.replaceKey("/LastModified", QPDFObjectHandle::newString(date));
}

QPDFObjectHandle Engine::findBlock(int page, std::string_view name, const char* subtype) {
  requireScope(Scope::Page);
  PdiPage& imported = pdiPage(page);
  // Looks at the imported page, not at the one being drawn. A missing link in this chain gives
  // null, and null carries through to the end, so a page without Blocks reports the same error as
  // an unknown name.
  QPDFObjectHandle block = imported.page.getKey("/PieceInfo")
                               .getKey("/PDFlib")
                               .getKey("/Private")
                               .getKey("/Blocks")
                               .getKey("/" + std::string(name));
  if (!block.isDictionary()) throw EngineError("Block '" + std::string(name) + "' not found");
  QPDFObjectHandle kind = block.getKey("/Subtype");
  if (!kind.isName() || kind.getName() != std::string("/") + subtype) {
    throw EngineError("Block '" + std::string(name) + "' is not of type " + subtype);
  }
  return block;
}

int Engine::fillImageblock(int page, std::string_view name, int image, std::string_view optlist) {
  QPDFObjectHandle block = findBlock(page, name, "Image");
  BlockRect r = blockRect(block, name);
  loadedImage(image);
  // The rectangle is in the page's default coordinates, whatever the current transformation.
  inDefaultCoordinates([&] {
    fitImage(image, r.llx, r.lly, blockFitOptions(block, r) + " " + std::string(optlist));
  });
  return 1;
}

int Engine::fillPdfblock(int page, std::string_view name, int contents, std::string_view optlist) {
  QPDFObjectHandle block = findBlock(page, name, "PDF");
  BlockRect r = blockRect(block, name);
  pdiPage(contents);
  // The caller's list is checked alone, before the Block's properties are joined to it, so an
  // unknown key is reported before anything is drawn.
  OptionList::parse(optlist).requireKnown(
      {"boxsize", "position", "fitmethod", "orientate", "rotate", "scale", "matchbox"});
  inDefaultCoordinates([&] {
    fitPdiPage(contents, r.llx, r.lly, blockFitOptions(block, r) + " " + std::string(optlist));
  });
  return 1;
}

int Engine::fillTextblock(int page, std::string_view name, std::string_view text,
                          std::string_view optlist) {
  QPDFObjectHandle block = findBlock(page, name, "Text");
  BlockRect r = blockRect(block, name);
  // The Block's font and size first, so that the caller's options and the text's own inline
  // options override them; the caller's fitting keys go to the fit, the rest to the text.
  std::string textOptions;
  for (const char* key : {"fontname", "fontsize", "encoding"}) {
    std::string value = propertyText(block.getKey(std::string("/") + key));
    if (!value.empty()) textOptions += std::string(key) + "=" + value + " ";
  }
  // Goes in ahead of the caller's options, so an encoding given there still takes precedence.
  if (block.getKey("/encoding").isNull()) {
    textOptions += "encoding=unicode ";
  }
  std::string fitOptions;
  std::string method = propertyText(block.getKey("/fitmethod"));
  // Other fit methods a Block may name are left out, so the text fit then uses its own default.
  // The caller's fitmethod is not filtered this way.
  if (method == "auto" || method == "clip" || method == "nofit") fitOptions = "fitmethod=" + method;
  static const std::string_view fitKeys[] = {"showborder",    "fitmethod",     "minfontsize",
                                             "verticalalign", "firstlinedist", "lastlinedist",
                                             "maxlines",      "blind"};
  OptionList callerOptions = OptionList::parse(optlist);
  for (const auto& item : callerOptions.items()) {
    bool fitting = std::find(std::begin(fitKeys), std::end(fitKeys), item.key) != std::end(fitKeys);
    // Rebuilds each option as text and sends it to one of the two lists. From "fontsize=12
    // showborder", fontsize={12} goes to the text and the bare showborder to the fit. The braces
    // keep a value with spaces together.
    std::string entry = " " + item.key + (item.bare ? "" : "={" + item.raw + "}");
    (fitting ? fitOptions : textOptions) += entry;
  }
  // Text takes both corners of the rectangle directly, so no boxsize is built here as it is for
  // images and PDF pages.
  inDefaultCoordinates(
      [&] { fitTextOnce(text, textOptions, r.llx, r.lly, r.urx, r.ury, fitOptions); });
  return 1;
}

}  // namespace pdf_engine
