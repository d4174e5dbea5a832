/*
 * Appends chosen pages of another PDF to the document, each as a page of its own, and plays the
 * token's children on top of each one. The begin resolves the file, opens it or reuses its handle,
 * builds the list of page numbers and hands a shared Merge state to mergeFrom. That method handles
 * one page per call and chains itself to the next, so pages and their children follow strictly in
 * order. Documents, media boxes and imported pages are cached in the dictionary across tokens. A
 * source or page that does not open is reported rather than thrown.
 */
#include "pkg_pdflib/generator/tokens/mergepdf.hpp"

#include <charconv>
#include <memory>
#include <stdexcept>
#include <vector>

#include "pdi_source.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/extensions/option_list_value.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

namespace {

vx::Logger& logger() { return vx::Logger::get("Mergepdf"); }

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// True for empty text as well.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A page number of the page list; anything but a whole number fails the play.
std::int64_t pageNumber(const std::string& item) {
  const auto first = item.find_first_not_of(" \t\r\n");
  const auto last = item.find_last_not_of(" \t\r\n");
  std::int64_t number = 0;
  if (first != std::string::npos) {
    const char* begin = item.data() + first;
    const char* end = item.data() + last + 1;
    // from_chars accepts neither leading whitespace nor a plus sign, so both are skipped first. "
    // +12 " gives 12, while "3-5" stops at the dash and an empty item never gets here; both throw.
    if (*begin == '+') ++begin;
    const auto [at, error] = std::from_chars(begin, end, number);
    if (error == std::errc() && at == end) return number;
  }
  throw vx::ArgumentError("Invalid page number '" + item + "' in the page list");
}

// Each child's full play, in order; the children keep no parent while they draw here.
vx::Future<void> playWithoutParent(const TokenList& children, std::size_t index) {
  // Each child starts only when the future of the one before has completed. The list is captured
  // by reference and must outlive the chain; mergeFrom ensures that by holding the Merge in its
  // continuations.
  if (index >= children.size()) return vx::Future<void>::value();
  auto* player = dynamic_cast<TokenPlayer*>(children[index].get());
  if (player == nullptr) {
    return vx::Future<void>::error(std::make_exception_ptr(
        JsonTypeError(tokenTypeText(children[index]->type()) + " is not a player token")));
  }
  return player->doPlay().then(
      [&children, index] { return playWithoutParent(children, index + 1); });
}

std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // At the last item comma is npos and the oversized length is cut to the rest of the text.
    // "1,,3" gives three items, the middle one empty, and empty text gives one empty item.
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

// State of one merge, shared by the continuations that run after onBegin has returned; index is
// the position in items of the page in progress.
struct Mergepdf::Merge {
  std::string path;
  std::string mergeOptions;
  DictData::Handle document = -1;
  std::vector<std::string> items;
  std::size_t index = 0;
  TokenList children;
};

std::string Mergepdf::_getMergeFilename() {
  return doCleanFilename(withPdfExtension(applyDotBasePath(controller(), filename)));
}

vx::Future<void> Mergepdf::onBegin() {
  ScriptController& c = controller();
  DictData& d = c.dictData;
  PdflibWrapper& w = c.wrapper;
  const std::string file = _getMergeFilename();
  // Without a source there are no pages for the children to draw on: they are not played.
  const auto dropChildren = [this] {
    if (!children().empty()) children().clear();
  };
  if (!c.canLocateFileResource(file)) return reportMissingFile(c, file).then(dropChildren);

  auto merge = std::make_shared<Merge>();
  merge->path = c.locateFileResource(file);
  ScriptableVariable variable(JsonMap{}, c);
  const std::string openOptions = variable.getOptions(options);
  merge->mergeOptions = variable.getOptions(mergeoptions);
  const std::string& path = merge->path;

  // Used only in failure messages. It follows the order of choice of the list built below:
  // allpages before pages before page.
  const std::string wanted = allpages ? "all" : pages.empty() ? std::to_string(page) : pages;
  const auto failed = [&c, path, wanted, dropChildren](const std::string& error) {
    return template_fill::reportError(c, pdi_source::documentFailure(path, error, wanted))
        .then(dropChildren);
  };

  if (orientation != PageOrientation::unknown && !d.mediaInfos.contains(path)) {
    // A wrapper of its own: reading the boxes must not disturb the document being written.
    PdfMediaInfo info;
    try {
      PdflibWrapper reader({.usePlopIfNeeded = w.usePlopIfNeeded});
      // The reader is deleted on both paths. The outer catch then turns a standard exception into
      // a reported failure instead of ending the play.
      try {
        info = PdfMediaInfo::fromFile(reader, path);
      } catch (...) {
        reader.delete_();
        throw;
      }
      reader.delete_();
    } catch (const std::exception& e) {
      return failed(e.what());
    }
    d.mediaInfos.set(path, std::move(info));
  }

  // The handle is kept even when it is -1, so a source that failed is not opened again but is
  // reported for each token that names it. The open options count only for the first opening of a
  // path.
  if (const DictData::Handle* known = d.pdiDocumentHandles.find(path)) {
    merge->document = *known;
    if (merge->document == -1) return failed("it did not open earlier in this document");
  } else {
    const pdi_source::Opened opened = pdi_source::openDocument(w, path, openOptions);
    merge->document = opened.handle;
    d.pdiDocumentHandles.set(path, merge->document);
    if (merge->document == -1) return failed(opened.error);
  }

  std::string list;
  if (allpages) {
    // Page numbers in the list start at 1: a source of three pages gives "1,2,3".
    const auto count =
        static_cast<std::int64_t>(w.pcos_get_number(merge->document, "length:pages"));
    for (std::int64_t n = 1; n <= count; ++n) list += (n > 1 ? "," : "") + std::to_string(n);
  } else {
    list = pages;
  }
  // Reached without a page list; the single page number then becomes the only item.
  if (list.empty()) list = std::to_string(page);
  merge->items = splitAtCommas(list);
  // The children draw on the merged pages only; the walk after this begin finds none.
  merge->children = children();
  return mergeFrom(merge).then([this] {
    if (!children().empty()) children().clear();
  });
}

// Merges the page at the current index: announce the start, import the source page, begin the
// output page, fit, copy notes, play the children, end the page, announce the end. An index past
// the last item completes the chain.
vx::Future<void> Mergepdf::mergeFrom(std::shared_ptr<Merge> merge) {
  if (merge->index >= merge->items.size()) return vx::Future<void>::value();
  ScriptController& c = controller();
  return c.dispatchControllerStartPage()
      .then([this, merge]() -> vx::Future<void> {
        ScriptController& c = controller();
        DictData& d = c.dictData;
        PdflibWrapper& w = c.wrapper;
        const std::string& item = merge->items[merge->index];
        const std::string& path = merge->path;
        const std::string& m = merge->mergeOptions;

        // A page the source lacks is reported and left out; the merge goes on with the next.
        const auto missingPage = [this, item, path](const std::string& error) {
          ScriptController& c = controller();
          // The page start has already been announced, so the end is announced here too, although
          // no output page was begun.
          return template_fill::reportError(c, pdi_source::pageFailure(path, item, error))
              .then([&c] { return c.dispatchControllerEndPage(); });
        };
        std::string suffix;
        if (orientation != PageOrientation::unknown) {
          if (const PdfMediaInfo* info = d.mediaInfos.find(path)) {
            const std::int64_t n = StringExtension::toInt(item);
            PageOrientation actual = PageOrientation::unknown;
            try {
              // Items count from 1 and the media info from 0, so page 3 is index 2. An exception
              // from the lookup is treated as a missing page.
              actual = info->pageOrientation(static_cast<std::size_t>(n - 1));
            } catch (const std::exception& e) {
              return missingPage(e.what());
            }
            // Rotates only when the source's orientation is known and differs: a landscape page
            // wanted as portrait gets orientate=west.
            if (actual != orientation && actual != PageOrientation::unknown) {
              if (orientation == PageOrientation::portrait) suffix = " orientate=west";
              if (orientation == PageOrientation::landscape) suffix = " orientate=north";
            }
          }
        }
        // The merge options are part of the key because they decide how the page is opened. With
        // the list "1,1" the page is opened once and placed twice.
        const std::string key = item + ":" + path + ":" + m;
        DictData::Handle imported;
        if (const DictData::Handle* known = d.mergePageHandles.find(key)) {
          imported = *known;
        } else {
          std::string open;
          // A rotated page is fitted without the merge options, so boxes are not cloned for it.
          // The longer text is tested first because the plain "cloneboxes" test would match it as
          // well.
          if (blank(suffix)) {
            if (contains(m, "cloneboxes=false")) {
              open = "cloneboxes=false";
            } else if (contains(m, "cloneboxes")) {
              open = "cloneboxes=true";
            }
          }
          const pdi_source::Opened opened =
              pdi_source::openPage(w, merge->document, pageNumber(item), open);
          // Leaves before the handle is cached, so a failed page is tried again the next time it
          // is asked for.
          if (opened.handle == -1) return missingPage(opened.error);
          imported = opened.handle;
          d.mergePageHandles.set(key, imported);
        }
        // The 10 by 10 size is provisional; for a rotated page, adjustpage below fits it to the
        // imported page.
        w.begin_page_ext(10.0, 10.0, "");
        // Without rotation the merge options apply as given. With it they are replaced as a whole,
        // for instance by "adjustpage orientate=west".
        w.fit_pdi_page(imported, blank(suffix) ? m + suffix : "adjustpage" + suffix);
        if (withAnnotations) {
          // The path counts pages from 0: item 3 reads "pages[2]/annots".
          const std::string annots = "pages[" + std::to_string(pageNumber(item) - 1) + "]/annots";
          const auto count =
              static_cast<std::int64_t>(w.pcos_get_number(merge->document, "length:" + annots));
          for (std::int64_t j = 0; j < count; ++j) {
            _doCopyTextAnnotation(merge->document, annots, j);
          }
        }
        // The children play after the imported page is placed, so they draw over it, and the
        // output page is ended only when the last of them has completed.
        return playWithoutParent(merge->children, 0).then([this] {
          controller().wrapper.end_page_ext("");
          return controller().dispatchControllerEndPage();
        });
      })
      .then([this, merge] {
        // Advances after a missing page too, since its report also completes normally.
        ++merge->index;
        return mergeFrom(merge);
      });
}

// Recreates one text note of the source on the current output page; other subtypes are only
// logged. A missing rectangle, text or colour does not stop the copy: it becomes zeros, an empty
// string or black.
void Mergepdf::_doCopyTextAnnotation(std::int64_t document, const std::string& annots,
                                     std::int64_t index) {
  PdflibWrapper& w = controller().wrapper;
  vx::Logger& log = logger();
  const std::string e = annots + "[" + std::to_string(index) + "]";
  const std::string subtype = w.pcos_get_string(document, e + "/Subtype");
  log.info("Subtype " + subtype);
  if (!StringExtension::equalsIgnoreCase(subtype, "Text")) return;

  const auto isType = [&](const std::string& key, const char* type) {
    // Asking for the type first lets an absent or differently typed entry fall back to its default
    // instead of being read as something it is not.
    return StringExtension::equalsIgnoreCase(w.pcos_get_string(document, "type:" + e + key), type);
  };
  double rect[4] = {0, 0, 0, 0};
  if (isType("/Rect", "array") && w.pcos_get_number(document, "length:" + e + "/Rect") == 4) {
    for (int i = 0; i < 4; ++i) {
      rect[i] = w.pcos_get_number(document, e + "/Rect[" + std::to_string(i) + "]");
    }
    log.info("\trect = " + shortestDecimal(rect[0]) + ", " + shortestDecimal(rect[1]) + ", " +
             shortestDecimal(rect[2]) + ", " + shortestDecimal(rect[3]));
  } else {
    log.info(e + "/Rect <not available>");
  }
  const auto text = [&](const std::string& key, const std::string& label,
                        const std::string& missing) {
    if (isType(key, "string")) {
      std::string value;
      try {
        value = w.pcos_get_string(document, e + key);
      } catch (const std::exception& error) {
        // A text the library cannot hand over whole (one with a NUL byte) is not cut short.
        throw std::runtime_error("Mergepdf " + filename + ": note " + std::to_string(index + 1) +
                                 " of the page cannot be copied: " + error.what());
      }
      log.info(label + value + "'");
      return value;
    }
    // A missing text is logged and returned empty, whereas one that exists but cannot be read
    // throws above.
    log.severe(missing + std::to_string(index));
    return std::string();
  };
  const std::string contents =
      text("/Contents", "\tcontents = '", "No contents found for annotation ");
  const std::string name = text("/NM", "\tname = '", "No name found for annotation ");
  const std::string title = text("/T", "\ttitle = '", "No title found for annotation ");
  double color[3] = {0, 0, 0};
  // Just three components are taken over, since the new note is written with an rgb colour. A grey
  // (1) or CMYK (4) colour therefore ends up black.
  if (isType("/C", "array") && w.pcos_get_number(document, "length:" + e + "/C") == 3) {
    for (int i = 0; i < 3; ++i) {
      color[i] = w.pcos_get_number(document, e + "/C[" + std::to_string(i) + "]");
    }
    log.info("\tcolor = '" + shortestDecimal(color[0]) + ", " + shortestDecimal(color[1]) + ", " +
             shortestDecimal(color[2]) + "'");
  } else {
    log.severe("No color found for annotation " + std::to_string(index));
  }
  w.create_annotation(rect[0], rect[1], rect[2], rect[3], subtype,
                      // Texts of the source in braces and escaped: a note's own braces can
                      // neither end the list nor add options. Bare, an empty name would break it.
                      "contents={" + optionListValue(contents) + "} name={" +
                          optionListValue(name) + "} title={" + optionListValue(title) +
                          "} annotcolor={rgb " + shortestDecimal(color[0]) + " " +
                          shortestDecimal(color[1]) + " " + shortestDecimal(color[2]) + "}");
}

}  // namespace pdflib::generator
