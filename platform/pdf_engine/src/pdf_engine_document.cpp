/*
 * Opens and closes documents and pages. beginDocument checks the options and the output path
 * before it creates the document state; beginPage adds a page object and makes it current. Drawing
 * calls collect content and used handles in that page state, and endPage turns them into a
 * resource dictionary and a content stream. endDocument adds the layer list, embeds the fonts and
 * writes the file, so output errors can still surface there.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

QPDFObjectHandle boxArray(const std::vector<double>& box) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double v : box) array.appendItem(QPDFObjectHandle::newReal(v, 5, true));
  return array;
}

std::vector<double> readBox(const OptionList& options, const char* key) {
  std::vector<double> box = options.getNumbers(key);
  if (box.size() != 4) {
    throw EngineError(std::string("Option '") + key + "' expects four numbers");
  }
  // Boxes run from lower left to upper right: 0 0 595 842 passes, while 0 842 595 0 fails because
  // 0 is not above 842.
  if (box[2] <= box[0] || box[3] <= box[1]) {
    throw EngineError(std::string("Option '") + key + "' is an empty box");
  }
  return box;
}

}  // namespace

int Engine::beginDocument(std::string_view filename, std::string_view optlist) {
  requireScope(Scope::Object);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown(
      {"compatibility", "linearize", "optimize", "objectstreams", "openmode", "tempdirname"});
  WriteSettings settings;
  settings.version = options.keywordOr("compatibility", {"1.3", "1.4", "1.5", "1.6", "1.7"}, "1.7");
  settings.linearize = options.boolOr("linearize", false);
  options.boolOr("optimize", false);
  std::string streams = options.keywordOr("objectstreams", {"none", "other", "all"}, "none");
  settings.objectStreams = streams != "none";
  // Plain string comparison orders these correctly, since each allowed version is "1." followed by
  // one digit. Object streams exist from PDF 1.5 on.
  if (settings.objectStreams && settings.version < "1.5") {
    throw EngineError("Option 'objectstreams' needs compatibility 1.5 or higher");
  }
  // The keys must match the keyword list passed to keywordOr below; a keyword missing here makes
  // at() throw.
  static const std::map<std::string, std::string> pageModes = {{"none", ""},
                                                               {"outlines", "UseOutlines"},
                                                               {"thumbnails", "UseThumbs"},
                                                               {"fullscreen", "FullScreen"},
                                                               {"layers", "UseOC"},
                                                               {"attachments", "UseAttachments"}};
  std::string openmode = options.keywordOr(
      "openmode", {"none", "outlines", "thumbnails", "fullscreen", "layers", "attachments"},
      "none");
  settings.pageMode = pageModes.at(openmode);
  settings.deterministic = deterministic();

  std::string name(filename);
  if (!name.empty()) {
    // Tried now, so that a folder that does not exist fails here and not after the pages. A file
    // already there keeps its content, and a new one goes again: nothing stays at the name
    // unless the document is written.
    std::error_code error;
    // Has to be asked before open, because O_CREAT makes the file and the answer would then be yes
    // each time. Leaving out O_TRUNC is what preserves an existing file's content.
    const bool existed = std::filesystem::exists(name, error);
    // A link in the file's place is refused, not followed.
    const int probe = open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (probe < 0) {
      throw EngineError("Cannot open PDF file '" + name + "' for writing: " + std::strerror(errno));
    }
    close(probe);
    if (!existed) std::filesystem::remove(name, error);
  }
  // Created last, so a failure above leaves doc_ as it was.
  doc_ = std::make_unique<DocumentState>();
  doc_->filename = name;
  doc_->settings = settings;
  return 1;
}

void Engine::endDocument(std::string_view optlist) {
  requireScope(Scope::Document);
  OptionList::parse(optlist).requireKnown({});
  // The local takes ownership, so the document ends here even when a later step throws.
  std::unique_ptr<DocumentState> doc = std::move(doc_);
  if (doc->filename.empty()) return;  // a scratch document in memory is dropped
  // A PDF needs a page; what stands at the name stays as it was.
  if (doc->pdf.pageCount() == 0) {
    throw EngineError("PDF document '" + doc->filename + "' has no page; it was not written");
  }

  // Layers: all listed, ordered as defined, the hidden ones off.
  if (!doc->layers.empty()) {
    QPDFObjectHandle groups = QPDFObjectHandle::newArray();
    QPDFObjectHandle off = QPDFObjectHandle::newArray();
    for (const Layer& layer : doc->layers) {
      groups.appendItem(layer.group);
      if (!layer.visible) off.appendItem(layer.group);
    }
    QPDFObjectHandle config = QPDFObjectHandle::newDictionary();
    config.replaceKey("/Order", groups.shallowCopy());
    config.replaceKey("/OFF", off);
    QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
    properties.replaceKey("/OCGs", groups);
    properties.replaceKey("/D", config);
    doc->pdf.setCatalogEntry("/OCProperties", properties);
  }
  // endPage has put font placeholders into the page resources; this must run after the last page
  // and before the write.
  embedFonts(*doc);
  try {
    doc->pdf.write(doc->filename, doc->settings, now());
  } catch (...) {
    // A file the writer could not finish is no document.
    std::error_code error;
    // The error_code form does not throw, so the writer's own exception is the one passed on.
    std::filesystem::remove(doc->filename, error);
    throw;
  }
}

void Engine::setInfo(std::string_view key, std::string_view value) {
  requireScope(Scope::Document, Scope::Page);
  std::string name(key);
  if (name.empty()) throw EngineError("Empty information key");
  if (name == "Producer" || name == "CreationDate" || name == "ModDate") {
    throw EngineError("Information entry '" + name + "' is set by the engine");
  }
  doc_->pdf.setInfo(name, std::string(value));
}

// A mediabox option replaces width and height, which are then not checked.
void Engine::beginPage(double width, double height, std::string_view optlist) {
  requireScope(Scope::Document);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"topdown", "mediabox", "cropbox", "trimbox", "bleedbox", "artbox"});
  std::vector<double> media;
  if (options.has("mediabox")) {
    media = readBox(options, "mediabox");
  } else {
    if (!(width > 0) || !(height > 0)) {
      throw EngineError("Page size " + pdfNumber(width) + " x " + pdfNumber(height) +
                        " is not positive");
    }
    media = {0, 0, width, height};
  }
  bool topdown = options.boolOr("topdown", false);
  // Every option is read before the page object exists, so a bad one adds no page.
  std::vector<std::pair<const char*, std::vector<double>>> boxes = {{"/MediaBox", media}};
  for (auto [key, name] : {std::pair{"cropbox", "/CropBox"}, std::pair{"trimbox", "/TrimBox"},
                           std::pair{"bleedbox", "/BleedBox"}, std::pair{"artbox", "/ArtBox"}}) {
    if (options.has(key)) boxes.emplace_back(name, readBox(options, key));
  }
  auto page = std::make_unique<PageState>();
  page->topdown = topdown;
  page->object = doc_->pdf.appendPage();
  for (const auto& [name, box] : boxes) {
    // Boxes are cached by their coordinates, so pages of one size share the same array object, as
    // do a CropBox and a MediaBox with equal values. Changing a shared array in place would change
    // each page that uses it.
    QPDFObjectHandle& shared = doc_->boxes[box];
    if (!shared.isInitialized()) shared = boxArray(box);
    page->object.replaceKey(name, shared);
  }
  page_ = std::move(page);
  // concat works on page_, so the page had to become current first. With a media box of 0 0 595
  // 842, a user y of 100 lands at 842 - 100 = 742.
  if (page_->topdown) {
    // Origin at the top-left corner of the media box, y growing downwards.
    concat(Matrix{1, 0, 0, -1, media[0], media[3]});
  }
}

void Engine::endPage(std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList endOptions = OptionList::parse(optlist);
  endOptions.requireKnown({"blocks"});
  if (endOptions.has("blocks")) writeBlocks(endOptions.getInt("blocks"));
  PageState& page = *page_;
  // Path and text end first, since neither EMC nor Q may stand in an unfinished path, and Q may
  // not stand in a text object.
  endOpenPath();
  if (page.activeLayer >= 0) page.content += "EMC\n";
  // Save levels left open are closed so that the content stays balanced.
  for (size_t i = 0; i < page.saved.size(); ++i) page.content += "Q\n";

  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  // Builds one resource category from the handles marked during drawing. Prefix plus handle must
  // equal the name written into the content, such as GS3 by setGstate or CS2 by emitColor. An
  // empty set adds no category.
  auto addGroup = [&resources](const char* group, const char* prefix,
                               const std::map<int, bool>& used, auto objectOf) {
    if (used.empty()) return;
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    for (const auto& entry : used) {
      dict.replaceKey("/" + std::string(prefix) + std::to_string(entry.first),
                      objectOf(entry.first));
    }
    resources.replaceKey(group, dict);
  };
  if (!page.fonts.empty()) {
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    for (const auto& [handle, slice] : page.fonts) {
      fonts.replaceKey(fontResource(handle, slice),
                       doc_->fonts.at(handle).placeholders.at(static_cast<size_t>(slice)));
    }
    resources.replaceKey("/Font", fonts);
  }
  addGroup("/ExtGState", "GS", page.gstates,
           [this](int h) { return doc_->gstates[static_cast<size_t>(h)]; });
  addGroup("/ColorSpace", "CS", page.spots,
           [this](int h) { return doc_->spots[static_cast<size_t>(h)].colorSpace; });
  addGroup("/Properties", "OC", page.layers,
           [this](int h) { return doc_->layers[static_cast<size_t>(h)].group; });
  // These keys already carry the full name with its slash, as placeXObject stored them.
  if (!page.xobjects.empty()) {
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    for (const auto& [name, xobject] : page.xobjects) xobjects.replaceKey(name, xobject);
    resources.replaceKey("/XObject", xobjects);
  }
  // The serialised dictionary is the cache key. qpdf writes keys in sorted order, so two pages
  // that used the same handles produce equal text and share one dictionary, in whatever order they
  // used them.
  QPDFObjectHandle& shared = doc_->resources[resources.unparse()];
  if (!shared.isInitialized()) shared = resources;
  page.object.replaceKey("/Resources", shared);
  // Moves the content out of the page state, so nothing may be appended after this.
  page.object.replaceKey("/Contents", doc_->pdf.contentStream(std::move(page.content)));
  if (!page.annotations.empty()) {
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle& annotation : page.annotations) {
      annotation.replaceKey("/P", page.object);
      annots.appendItem(annotation);
    }
    page.object.replaceKey("/Annots", annots);
  }
  // The reference named page is invalid after this.
  page_.reset();
}

}  // namespace pdf_engine
