/*
 * Opens a template PDF for pages to be based on and collects its document info and its blocks
 * under the template's name. The begin records the handle first, then reads the info through it;
 * readBlocks opens the same path a second time with a reader of its own and closes that again,
 * while the first handle stays open for Page.
 */
#include "pkg_pdflib/generator/tokens/loadtemplate.hpp"

#include <deque>
#include <memory>

#include "pdi_source.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib/pdi/pdi_document.hpp"
#include "pkg_pdflib/pdi/pdi_page.hpp"
#include "pkg_pdflib/pdi/pdi_scope.hpp"
#include "resource_files.hpp"

namespace pdflib::generator {

namespace {

// The reading document and its pages, kept alive by the Blocks that point into them; the
// Blocks' maps are complete before the document closes.
struct TemplateReading {
  explicit TemplateReading(PdiDocument document) : document(std::move(document)) {}
  PdiDocument document;
  // Deques, because growing at the end leaves existing elements in place: blocks refer to their
  // page and the shared pointers handed out refer to the blocks. A vector would move them.
  std::deque<PdiPage> pages;
  std::deque<PdiBlock> blocks;
};

}  // namespace

std::string Loadtemplate::_getTemplateFilename() {
  return doCleanFilename(applyDotBasePath(controller(), filename));
}

// Walks the Info dictionary by index. Names, strings and booleans are stored with their value; for
// another type the type's name stands in, so a numeric entry is stored as "number".
NamedMap<std::string> Loadtemplate::_getInfo(std::int64_t document) {
  PdflibWrapper& w = controller().wrapper;
  NamedMap<std::string> info;
  const auto count = static_cast<std::int64_t>(w.pcos_get_number(document, "length:/Info"));
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string entry = "/Info[" + std::to_string(i) + "]";
    const std::string type = w.pcos_get_string(document, "type:" + entry);
    const std::string key = w.pcos_get_string(document, entry + ".key");
    const bool text = type == "name" || type == "string" || type == "boolean";
    info.set(key, text ? w.pcos_get_string(document, entry) : type);
  }
  return info;
}

void Loadtemplate::readBlocks(const std::string& path, NamedMap<std::string> info) {
  ScriptController& c = controller();
  DictData& d = c.dictData;
  PdflibWrapper& w = c.wrapper;
  const auto read = [&](PdiDocument opened) {
    auto reading = std::make_shared<TemplateReading>(std::move(opened));
    PdiDocument& document = reading->document;
    // The reading object sits on the heap before the document is opened, since pages and blocks
    // will refer to this very document.
    document.doOpen(path);
    NamedMap<std::string> names;
    DictData::BlockMap blocks;
    const std::int64_t pages = document.getPageCount();
    for (std::int64_t i = 0; i < pages; ++i) {
      PdiPage& page = reading->pages.emplace_back(document, i);
      const auto count = static_cast<std::int64_t>(
          w.pcos_get_number(document.handle, "length:pages[" + std::to_string(i) + "]/blocks"));
      for (std::int64_t j = 0; j < count; ++j) {
        PdiBlock& block = reading->blocks.emplace_back(j, page);
        block.getBlockDim();
        block.getBlockProps();
        // Both maps are keyed by the field, so blocks that share a field also share one key.
        const std::string field = block.getField();  // the name when it has no field
        names.set(field, block.getName());
        // Shares the reading's lifetime, so the Block's page stays valid.
        blocks.set(field, std::shared_ptr<PdiBlock>(reading, &block));
      }
    }
    // The dictionary is filled only after every block is read and the reader is closed; an
    // exception on the way leaves no partial entries for this template.
    document.doClose();
    d.templateInfos.set(name, std::move(info));
    d.templateBlockNames.set(name, std::move(names));
    d.templateBlocks.set(name, std::move(blocks));
  };
  // With no output document open, PdiScope supplies the one to read in and must be closed on both
  // the normal and the failing path. If it does not open, no info or blocks are recorded.
  if (d.documentHandle == -1) {
    PdiScope scope(w);
    if (!scope.doOpen()) return;
    try {
      read(scope.getDocument());
    } catch (...) {
      // A second failure while closing is swallowed so that the caller gets the exception that
      // stopped the reading.
      try {
        scope.doClose();
      } catch (...) {
      }
      throw;
    }
    scope.doClose();
  } else {
    read(PdiDocument(w));
  }
}

vx::Future<void> Loadtemplate::onBegin() {
  ScriptController& c = controller();
  const std::string file = _getTemplateFilename();
  // A template that cannot be used is recorded as -1: pages based on it know that it was
  // reported and go on without it.
  if (!c.canLocateFileResource(file)) {
    c.dictData.templateHandles.set(name, -1);
    return reportMissingFile(c, file);
  }
  const std::string path = c.locateFileResource(file);
  ScriptableVariable variable(JsonMap{}, c);
  const auto opened = pdi_source::openDocument(c.wrapper, path, variable.getOptions(options));
  c.dictData.templateHandles.set(name, opened.handle);
  if (opened.handle == -1)
    return reportSourceError(c, pdi_source::documentFailure(path, opened.error));
  // Page uses this path to name the source when a template page fails to open.
  c.dictData.sourcePaths.set(opened.handle, path);
  readBlocks(path, _getInfo(opened.handle));
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
