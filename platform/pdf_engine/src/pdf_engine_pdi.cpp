#include <cmath>
#include <filesystem>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

QPDFObjectHandle inheritedBox(QPDFObjectHandle page, const std::string& key) {
  for (int depth = 0; depth < 64 && page.isDictionary(); ++depth) {
    QPDFObjectHandle box = page.getKey(key);
    if (box.isArray() && box.getArrayNItems() == 4) return box;
    page = page.getKey("/Parent");
  }
  return QPDFObjectHandle::newNull();
}

bool readBox(QPDFObjectHandle box, double out[4]) {
  if (!box.isArray() || box.getArrayNItems() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = box.getArrayItem(i);
    if (!item.isNumber()) return false;
    out[i] = item.getNumericValue();
  }
  if (out[0] > out[2]) std::swap(out[0], out[2]);
  if (out[1] > out[3]) std::swap(out[1], out[3]);
  return true;
}

const char* const kBoxKeys[] = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"};

}  // namespace

Matrix Engine::PdiPage::toShown() const {
  double w = box[2] - box[0], h = box[3] - box[1];
  Matrix origin{1, 0, 0, 1, -box[0], -box[1]};
  switch (rotate) {
    case 90:
      return origin.then(Matrix{0, -1, 1, 0, 0, w});
    case 180:
      return origin.then(Matrix{-1, 0, 0, -1, w, h});
    case 270:
      return origin.then(Matrix{0, 1, -1, 0, h, 0});
    default:
      return origin;
  }
}

Engine::PdiDocument& Engine::pdiDocument(int doc) {
  auto it = pdiDocuments_.find(doc);
  if (it == pdiDocuments_.end())
    throw EngineError("Unknown PDI document handle " + std::to_string(doc));
  return it->second;
}

Engine::PdiPage& Engine::pdiPage(int page) {
  auto it = pdiPages_.find(page);
  if (it == pdiPages_.end()) throw EngineError("Unknown PDI page handle " + std::to_string(page));
  return it->second;
}

// Any scope: documents are also opened only to be queried.
int Engine::openPdiDocument(std::string_view filename, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"inmemory", "password", "requiredmode", "infomode"});
  options.boolOr("inmemory", false);
  std::string name(filename);
  std::string path = findFile(name);
  if (path.empty()) throw EngineError("PDF file '" + name + "' not found");
  auto pdf = std::make_shared<QPDF>();
  pdf->setSuppressWarnings(true);
  try {
    pdf->processFile(path.c_str());
    pdf->getAllPages();
  } catch (const std::exception& e) {
    throw EngineError("Cannot open PDF file '" + path + "': " + e.what());
  }
  pdiDocuments_[nextHandle_] = PdiDocument{name, pdf, {}};
  return nextHandle_++;
}

void Engine::closePdiDocument(int doc) {
  pdiDocument(doc);
  pdiDocuments_.erase(doc);
  // Its pages go with it; a form already copied into the output keeps its source alive.
  for (auto it = pdiPages_.begin(); it != pdiPages_.end();) {
    it = it->second.document == doc ? pdiPages_.erase(it) : std::next(it);
  }
}

int Engine::openPdiPage(int doc, int pageNumber, std::string_view optlist) {
  requireScope(Scope::Document, Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"cloneboxes", "pdiusebox"});
  options.boolOr("cloneboxes", false);
  std::string usebox =
      options.keywordOr("pdiusebox", {"media", "crop", "bleed", "trim", "art"}, "crop");
  PdiDocument& document = pdiDocument(doc);
  std::vector<QPDFObjectHandle> pages = document.pdf->getAllPages();
  if (pageNumber < 1 || pageNumber > static_cast<int>(pages.size())) {
    throw EngineError("Page " + std::to_string(pageNumber) + " of '" + document.filename +
                      "' does not exist (the document has " + std::to_string(pages.size()) +
                      " pages)");
  }
  PdiPage page{doc, document.pdf, pages[static_cast<size_t>(pageNumber - 1)], {0, 0, 0, 0}};
  // A box the page lacks falls back to the crop box, which falls back to the media box.
  std::string key = usebox == "media"   ? "/MediaBox"
                    : usebox == "bleed" ? "/BleedBox"
                    : usebox == "trim"  ? "/TrimBox"
                    : usebox == "art"   ? "/ArtBox"
                                        : "/CropBox";
  if (!readBox(inheritedBox(page.page, key), page.box) &&
      !readBox(inheritedBox(page.page, "/CropBox"), page.box) &&
      !readBox(inheritedBox(page.page, "/MediaBox"), page.box)) {
    throw EngineError("Page " + std::to_string(pageNumber) + " of '" + document.filename +
                      "' has no media box");
  }
  if (page.box[2] - page.box[0] <= 0 || page.box[3] - page.box[1] <= 0) {
    throw EngineError("Page " + std::to_string(pageNumber) + " of '" + document.filename +
                      "' is empty");
  }
  QPDFObjectHandle rotate = page.page;
  for (int depth = 0; depth < 64 && rotate.isDictionary() && !rotate.hasKey("/Rotate"); ++depth) {
    rotate = rotate.getKey("/Parent");
  }
  if (rotate.isDictionary() && rotate.getKey("/Rotate").isInteger()) {
    page.rotate = static_cast<int>(((rotate.getKey("/Rotate").getIntValue() % 360) + 360) % 360);
    if (page.rotate % 90) page.rotate = 0;
  }
  pdiPages_[nextHandle_] = page;
  return nextHandle_++;
}

void Engine::closePdiPage(int page) {
  pdiPage(page);
  pdiPages_.erase(page);
}

QPDFObjectHandle Engine::pdiForm(int handle) {
  auto cached = doc_->pdiForms.find(handle);
  if (cached != doc_->pdiForms.end()) return cached->second;
  PdiPage& page = pdiPage(handle);
  QPDFObjectHandle foreign = QPDFPageObjectHelper(page.page).getFormXObjectForPage(false);
  QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
  for (double v : page.box) bbox.appendItem(QPDFObjectHandle::newReal(v, 5, true));
  foreign.replaceKey("/BBox", bbox);
  QPDFObjectHandle form = doc_->pdf.qpdf().copyForeignObject(foreign);
  doc_->sources.push_back(page.pdf);
  doc_->pdiForms[handle] = form;
  return form;
}

void Engine::fitPdiPage(int handle, double x, double y, std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"boxsize", "position", "fitmethod", "orientate", "rotate", "scale",
                        "matchbox", "adjustpage", "cloneboxes", "blind"});
  FitBox fit = FitBox::from(options);
  bool adjust = options.boolOr("adjustpage", false);
  bool clone = options.boolOr("cloneboxes", false);
  bool blind = options.boolOr("blind", false);
  PdiPage& page = pdiPage(handle);
  FitBox::Placement placed = placement(fit, x, y, page.width(), page.height());
  recordMatchbox(options, placed, page.width(), page.height());
  if (clone) {
    // The output page takes the imported page's boxes, its size included.
    for (const char* key : kBoxKeys) {
      QPDFObjectHandle box = inheritedBox(page.page, key);
      if (box.isArray()) page_->object.replaceKey(key, box.shallowCopy());
    }
  }
  if (adjust) {
    QPDFObjectHandle media = QPDFObjectHandle::newArray();
    for (double v : {0.0, 0.0, x + placed.width, y + placed.height}) {
      media.appendItem(QPDFObjectHandle::newReal(v, 5, true));
    }
    page_->object.replaceKey("/MediaBox", media);
    for (const char* key : kBoxKeys) {
      if (std::string(key) != "/MediaBox" && !clone) page_->object.removeKey(key);
    }
  }
  if (blind) return;
  QPDFObjectHandle form = pdiForm(handle);
  placeXObject("/PG" + std::to_string(handle), form, placed, page.toShown());
}

double Engine::infoPdiPage(int handle, std::string_view keyword, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"boxsize", "position", "fitmethod", "orientate", "rotate", "scale"});
  PdiPage& page = pdiPage(handle);
  double width = page.width(), height = page.height();
  FitBox::Placement placed = FitBox::from(options).place(0, 0, width, height);
  if (keyword == "boundingbox") {
    return strings_.intern("{" + pdfNumber(page.box[0]) + " " + pdfNumber(page.box[1]) + " " +
                           pdfNumber(page.box[2]) + " " + pdfNumber(page.box[3]) + "}");
  }
  if (keyword == "width") return width;
  if (keyword == "height") return height;
  double corners[8];
  const double local[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  for (int i = 0; i < 4; ++i) {
    placed.matrix.apply(local[i][0], local[i][1], corners[2 * i], corners[2 * i + 1]);
  }
  static const char* names[8] = {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"};
  for (int i = 0; i < 8; ++i) {
    if (keyword == names[i]) return corners[i];
  }
  if (keyword == "fitscalex") return placed.scaleX;
  if (keyword == "fitscaley") return placed.scaleY;
  if (keyword == "objectwidth") return placed.width;
  if (keyword == "objectheight") return placed.height;
  throw EngineError("Unknown keyword '" + std::string(keyword) + "'");
}

double Engine::pcosGetNumber(int doc, std::string_view path) {
  PdiDocument& document = pdiDocument(doc);
  return PcosQuery(*document.pdf).number(path);
}

const std::string& Engine::pcosGetString(int doc, std::string_view path) {
  PdiDocument& document = pdiDocument(doc);
  std::string answer = PcosQuery(*document.pdf).text(path);
  // The text must outlive the call; one copy per path while the document is open.
  std::string& kept = document.strings[std::string(path)];
  kept = std::move(answer);
  return kept;
}

}  // namespace pdf_engine
