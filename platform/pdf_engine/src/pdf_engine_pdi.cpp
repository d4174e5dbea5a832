#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFXRefEntry.hh>
#include <set>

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

// Limits for imported documents, which come from outside: the page tree is walked before qpdf
// lists the pages (it copies a page that the tree names more than once), and a page's content is
// unpacked once, counted and dropped, before it is copied into the output unpacked.
constexpr std::size_t kMaxPageReferences = 100000;
constexpr std::size_t kMaxPageContentBytes = std::size_t{128} << 20;
constexpr int kMaxPageTreeDepth = 64;

// Every entry of every Kids array is looked at, inner nodes and repeats included: a tree that
// names one node a million times is as much work as one of a million pages.
constexpr std::size_t kMaxPageTreeEntries = 2 * kMaxPageReferences;
// qpdf parses an object whole, at microseconds a token, before the walk can count its kids: the
// objects of the page tree are sized up first, by their tokens. A flat tree of the most pages
// has three tokens a kid.
constexpr std::size_t kMaxObjectTokens = 4 * kMaxPageReferences;
// An object this short in the file cannot hold that many tokens; it is not counted.
constexpr qpdf_offset_t kUncountedObjectBytes = 64 * 1024;
constexpr std::size_t kMaxObjectStreamBytes = std::size_t{64} << 20;

// Collects what is piped into it, up to kMaxObjectStreamBytes.
class BoundedCollector : public Pipeline {
 public:
  BoundedCollector() : Pipeline("bounded collector", nullptr) {}
  void write(unsigned char const* data, size_t length) override {
    if (length > kMaxObjectStreamBytes - std::min(bytes.size(), kMaxObjectStreamBytes)) {
      exceeded = true;
      throw std::length_error("object stream too large");
    }
    bytes.append(reinterpret_cast<const char*>(data), length);
  }
  void finish() override {}
  std::string bytes;
  bool exceeded = false;
};

// Sizes up the objects of the page tree before qpdf resolves them: an object in the file by its
// tokens up to "endobj" (or "stream"), an object in an object stream by the tokens of the whole
// stream, which qpdf parses at once.
class PageTreeGuard {
 public:
  PageTreeGuard(QPDF& pdf, std::shared_ptr<InputSource> file, std::string path)
      : pdf_(pdf), file_(std::move(file)), path_(std::move(path)), xref_(pdf.getXRefTable()) {
    for (const auto& [objGen, entry] : xref_) {
      if (entry.getType() == 1) offsets_.push_back(entry.getOffset());
    }
    file_->seek(0, SEEK_END);
    offsets_.push_back(file_->tell());
    std::sort(offsets_.begin(), offsets_.end());
  }

  // Called with a handle before anything resolves it.
  void check(QPDFObjectHandle object) {
    if (!object.isIndirect() || !checked_.insert(object.getObjGen()).second) return;
    const auto found = xref_.find(object.getObjGen());
    if (found == xref_.end()) return;
    const QPDFXRefEntry& entry = found->second;
    if (entry.getType() == 1) {
      checkInFile(entry.getOffset());
    } else if (entry.getType() == 2 && streams_.insert(entry.getObjStreamNumber()).second) {
      checkStream(entry.getObjStreamNumber());
    }
  }

 private:
  void checkInFile(qpdf_offset_t offset) {
    const auto next = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
    if (next != offsets_.end() && *next - offset <= kUncountedObjectBytes) return;
    file_->seek(offset, SEEK_SET);
    countTokens(*file_, true);
  }

  void checkStream(int number) {
    QPDFObjectHandle stream = pdf_.getObjectByID(number, 0);
    // The stream's dictionary is parsed to unpack it: it is counted first.
    check(stream);
    if (!stream.isStream()) return;
    BoundedCollector data;
    try {
      stream.pipeStreamData(&data, 0, qpdf_dl_generalized, true);
    } catch (const std::exception&) {
      if (!data.exceeded) return;  // qpdf reports a damaged stream itself
    }
    if (data.exceeded) {
      throw EngineError("PDF file '" + path_ + "' has an object stream that unpacks to more than " +
                        std::to_string(kMaxObjectStreamBytes) + " bytes, the limit for imports");
    }
    BufferInputSource source(path_, data.bytes);
    countTokens(source, false);
  }

  void countTokens(InputSource& source, bool oneObject) {
    // The tokenizer reads through a shared handle that does not own the source.
    std::shared_ptr<InputSource> input(&source, [](InputSource*) {});
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    std::size_t tokens = 0;
    for (;;) {
      const qpdf_offset_t before = input->tell();
      const QPDFTokenizer::Token token = tokenizer.readToken(input, path_, true);
      if (token.getType() == QPDFTokenizer::tt_eof) return;
      if (oneObject && (token.isWord("endobj") || token.isWord("stream"))) return;
      if (++tokens > kMaxObjectTokens) {
        throw EngineError("PDF file '" + path_ + "' has a page tree object of more than " +
                          std::to_string(kMaxObjectTokens) + " tokens, the limit for imports");
      }
      if (input->tell() <= before) input->seek(before + 1, SEEK_SET);
    }
  }

  QPDF& pdf_;
  std::shared_ptr<InputSource> file_;
  std::string path_;
  std::map<QPDFObjGen, QPDFXRefEntry> xref_;
  std::vector<qpdf_offset_t> offsets_;
  std::set<QPDFObjGen> checked_;
  std::set<int> streams_;
};

void checkPageTree(QPDF& pdf, const std::string& path, std::shared_ptr<InputSource> file) {
  PageTreeGuard guard(pdf, std::move(file), path);
  guard.check(pdf.getTrailer().getKey("/Root"));
  QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
  guard.check(root);
  std::vector<std::pair<QPDFObjectHandle, int>> pending{{root, 0}};
  std::set<QPDFObjGen> seenNodes;
  std::size_t references = 0;
  std::size_t entries = 0;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    QPDFObjectHandle kids =
        node.isDictionary() ? node.getKey("/Kids") : QPDFObjectHandle::newNull();
    guard.check(kids);
    if (!kids.isArray()) continue;
    const int count = kids.getArrayNItems();
    entries += static_cast<std::size_t>(count);
    if (entries > kMaxPageTreeEntries) {
      throw EngineError("PDF file '" + path + "' has a page tree of more than " +
                        std::to_string(kMaxPageTreeEntries) + " entries, the limit for imports");
    }
    for (int i = 0; i < count; ++i) {
      QPDFObjectHandle kid = kids.getArrayItem(i);
      guard.check(kid);
      if (kid.isDictionary() && kid.hasKey("/Kids")) {
        // An inner node: each once (a loop in the tree adds nothing), and not too deep.
        if (kid.isIndirect() && !seenNodes.insert(kid.getObjGen()).second) continue;
        if (depth + 1 > kMaxPageTreeDepth) {
          throw EngineError("PDF file '" + path + "' has a page tree deeper than " +
                            std::to_string(kMaxPageTreeDepth) + " levels");
        }
        pending.emplace_back(kid, depth + 1);
      } else if (++references > kMaxPageReferences) {
        throw EngineError("PDF file '" + path + "' lists more than " +
                          std::to_string(kMaxPageReferences) + " pages, the limit for imports");
      }
    }
  }
}

// Counts the bytes piped into it and stops the unpacking past the limit.
class ContentMeter : public Pipeline {
 public:
  ContentMeter() : Pipeline("content meter", nullptr) {}
  void write(unsigned char const*, size_t length) override {
    bytes_ += length;
    if (bytes_ > kMaxPageContentBytes) {
      exceeded_ = true;
      throw std::length_error("page content too large");
    }
  }
  void finish() override {}
  bool exceeded() const { return exceeded_; }

 private:
  std::size_t bytes_ = 0;
  bool exceeded_ = false;
};

void checkPageContent(QPDFObjectHandle page, int pageNumber, const std::string& filename) {
  ContentMeter meter;
  try {
    for (QPDFObjectHandle content : QPDFPageObjectHelper(page).getPageContents()) {
      content.pipeStreamData(&meter, 0, qpdf_dl_generalized, true);
      if (meter.exceeded()) break;
    }
  } catch (const std::exception&) {
    if (!meter.exceeded()) throw;
  }
  if (meter.exceeded()) {
    throw EngineError("Page " + std::to_string(pageNumber) + " of '" + filename +
                      "' has content that unpacks to more than " +
                      std::to_string(kMaxPageContentBytes) + " bytes, the limit for imports");
  }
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
  const bool inMemory = options.boolOr("inmemory", false);
  std::string name(filename);
  std::string path = findFile(name);
  if (path.empty()) throw EngineError("PDF file '" + name + "' not found");
  std::optional<std::string> password = options.tryString("password");
  auto pdf = std::make_shared<QPDF>();
  pdf->setSuppressWarnings(true);
  try {
    const char* secret = password ? password->c_str() : nullptr;
    // The page tree is sized up on a source of its own: qpdf's is not handed out.
    std::shared_ptr<InputSource> source;
    if (inMemory) {
      // Read whole now: the file may change or go while the document stays open.
      std::ifstream in(path, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) throw std::runtime_error("the file cannot be read");
      auto* buffer = new Buffer(bytes.size());
      if (!bytes.empty()) std::memcpy(buffer->getBuffer(), bytes.data(), bytes.size());
      // The input source owns the buffer, and the document its input source.
      pdf->processInputSource(std::make_shared<BufferInputSource>(path, buffer, true), secret);
      source = std::make_shared<BufferInputSource>(path, buffer, false);
    } else {
      pdf->processFile(path.c_str(), secret);
      source = std::make_shared<FileInputSource>(path.c_str());
    }
    checkPageTree(*pdf, path, source);
    pdf->getAllPages();
  } catch (const EngineError&) {
    throw;
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password) {
      throw EngineError(password
                            ? "The password given does not open PDF file '" + path + "'"
                            : "PDF file '" + path + "' is encrypted: option 'password' needed");
    }
    throw EngineError("Cannot open PDF file '" + path + "': " + e.what());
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
  checkPageContent(page.page, pageNumber, document.filename);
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
  // The answer leaves as a C string, which would end at the NUL unseen.
  if (answer.find('\0') != std::string::npos) {
    throw EngineError("pCOS path '" + std::string(path) + "': the text holds a NUL byte");
  }
  // The text must outlive the call; one copy per path while the document is open.
  std::string& kept = document.strings[std::string(path)];
  kept = std::move(answer);
  return kept;
}

}  // namespace pdf_engine
