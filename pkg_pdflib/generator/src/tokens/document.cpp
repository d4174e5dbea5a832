/*
 * Opens the PDF when the token begins; when it ends, closes it, releases the handles gathered in
 * dictData and puts the file under its final name. The PDF is written under the intermediate name,
 * which is the final name if no other is set, and is moved only after end_document has completed
 * it. The end events are chained, and dictData is cleared after the last of them.
 */
#include "pkg_pdflib/generator/tokens/document.hpp"

#include <filesystem>

#include "pkg_core/file_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core/vx_paths.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

namespace {

// Information entries that name this generator in every PDF it writes.
constexpr const char* kCreator = "kovaslip";
constexpr const char* kKeywords = "kovaslip packing slips";

namespace fs = std::filesystem;

}  // namespace

// With base "/out/", "./a.pdf" becomes "/out/a.pdf", one of the two slashes being dropped. A bare
// "a.pdf" is placed in the base directory, and a name such as "sub/a.pdf" is returned unchanged.
std::string Document::_applyBasePath(const std::string& name) {
  const std::string& base = controller().dictData.basePath;
  if (base.empty()) return name;
  if (name.starts_with('.')) {
    std::string rest = name.substr(1);
    if (rest.starts_with('/') && base.ends_with('/')) rest.erase(0, 1);
    return base + rest;
  }
  if (name.find('/') == std::string::npos) {
    return FileExtension::resolvedPath(FileExtension::withParent(name, base));
  }
  return name;
}

std::string Document::_getDocumentFilename() { return doCleanFilename(_applyBasePath(filename)); }

std::string Document::_getIntermediateFilename() {
  if (intermediate.empty()) return _getDocumentFilename();
  return doCleanFilename(_applyBasePath(intermediate));
}

std::string Document::_getTempDirname() {
  // A name of nothing but whitespace counts as unset; any other is returned untrimmed.
  if (!StringExtension::trimAll(tempdirname).empty()) return tempdirname;
  return VXPaths::tmp().string();
}

vx::Future<void> Document::onBegin() {
  ScriptController& c = controller();
  const fs::path finalFile = fs::absolute(_getDocumentFilename());
  const fs::path intermediateFile = fs::absolute(_getIntermediateFilename());
  // Only the final name is checked; a file already under a separate intermediate name does not
  // stop the run.
  if (fs::exists(finalFile)) {
    throw vx::StateError("File " + FileExtension::resolvedPath(finalFile) + " should not exist.");
  }
  // Both directories are needed: the intermediate one for begin_document, the final one for the
  // move in onEnd.
  fs::create_directories(finalFile.parent_path());
  fs::create_directories(intermediateFile.parent_path());
  // The path is captured by copy because the callback may run after onBegin has returned; the
  // token itself must still be alive then.
  return c.dispatchControllerStartDocument().then([this, intermediateFile] {
    ScriptController& c = controller();
    ScriptableVariable variable(JsonMap{}, c);
    std::string text = StringExtension::trimAll(variable.getOptions(Value(options)) +
                                                " tempdirname=" + _getTempDirname());
    // Each default is added only if its key does not occur in the text. Options with
    // "linearize=false" keep that setting and still get the other two defaults.
    if (text.find("optimize=") == std::string::npos) text += " optimize=true";
    if (text.find("linearize=") == std::string::npos) text += " linearize=true";
    if (text.find("objectstreams=") == std::string::npos) text += " objectstreams={other}";
    PdflibWrapper& w = c.wrapper;
    c.dictData.documentHandle = w.begin_document(intermediateFile.string(), text);
    w.set_info("Subject", subject);
    w.set_info("Title", title);
    w.set_info("Creator", kCreator);
    w.set_info("Author", author);
    w.set_info("Keywords", kKeywords);
    w.set_info("Imposition", imposition);
    w.set_info("Metadata", metadata);
    w.set_info("FilenameComposer", filenamecomposer);
  });
}

vx::Future<void> Document::onEnd() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  DictData& d = c.dictData;
  w.end_document();
  d.documentHandle = -1;
  // Worked out anew by the same rules as in onBegin, so basePath and the token's file names must
  // not change in between, or the move would look for a file that was never written.
  const std::string finalName = _getDocumentFilename();
  const std::string intermediateName = _getIntermediateFilename();
  for (DictData::Handle container : d.pocaContainers) w.poca_delete(container);
  // Emptied along with the deletions, so no container can be deleted twice.
  d.pocaContainers.clear();
  // A source remembered as -1 never opened, so there is nothing to close.
  const auto close = [&w](DictData::Handle handle) {
    if (handle != -1) w.close_pdi_document(handle);
  };
  for (const auto& [name, handle] : d.masterpageHandles) close(handle);
  d.masterpageHandles.clear();
  for (const auto& [name, handle] : d.templateHandles) close(handle);
  d.templateHandles.clear();
  for (const auto& [name, handle] : d.pdiDocumentHandles) close(handle);
  // Equal names mean the PDF was written in place, and deleting first would then destroy the
  // result.
  if (finalName != intermediateName) {
    FileExtension::deleteSyncIfExists(finalName);
    vx::Logger::get("Document").info("Move " + intermediateName + " -> " + finalName);
    FileExtension::renameSyncSafe(intermediateName, finalName);
  }
  return c.dispatchTaskBatchProgression()
      .then([this] { return controller().dispatchTaskBatchProgression(); })
      .then([this] { return controller().dispatchControllerEndDocument(); })
      .then([this, finalName] {
        // The file is listed as written only after the end events have succeeded. The name was
        // captured beforehand, so clearing dictData, which holds basePath, cannot affect it.
        ScriptController& c = controller();
        c.writtenFiles.emplace_back(finalName);
        c.dictData.clear();
      });
}

}  // namespace pdflib::generator
