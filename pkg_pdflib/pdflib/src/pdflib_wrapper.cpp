/*
 * Owns one PDF library object from its making to its release, and holds the settings, version
 * numbers and font search that go with it. The constructor opens the library, makes the object and
 * configures it; from then on calls on the object take the binding from `lib` and the object from
 * `handle`, which throws once the object is gone. Version differences are settled by the major
 * number, so that callers use the same methods for 8, 9 and 10. The folders given to the library
 * as search paths are also kept in a list, which the font check reads.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pkg_core/file_extension.hpp>
#include <pkg_core/logger.hpp>
#include <pkg_core/string_extension.hpp>
#include <pkg_core/vx_exception.hpp>
#include <pkg_core/vx_paths.hpp>
#include <pkg_core/vx_tracer_mixin.hpp>
#include <pkg_pdflib/extensions/number_text.hpp>
#include <pkg_pdflib/extensions/option_list_value.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/plop/plop_wrapper.hpp>

#include "native_call.hpp"
#include "pdflib.hpp"

namespace fs = std::filesystem;

namespace pdflib {

namespace {

vx::Logger& logger() { return vx::Logger::get("PdflibWrapper"); }

}  // namespace

PdflibWrapper::PdflibWrapper(PdflibWrapperOptions options)
    : usePlopIfNeeded(options.usePlopIfNeeded) {
  trace("PdflibWrapper");
  _pdflib = std::make_unique<Pdflib>();
  const std::string binFolder = Pdflib::findBinFolder();
  // Outside the `try`, because nothing needs releasing yet: with no library loaded this call is
  // refused and the handle stays null.
  _handle = lib().PDF_new();
  try {
    _configure(binFolder);
  } catch (...) {
    // No destructor runs for an object whose constructor throws: release the library object here.
    try {
      delete_();
    } catch (const std::exception& e) {
      logger().severe("Releasing the PDF library failed: " + std::string(e.what()));
    }
    throw;
  }
  logger().info("PDFlib " + get_version() + " (wrapper)");
}

void PdflibWrapper::_configure(const std::string& binFolder) {
  set_option("filenamehandling=unicode");
  // From version 9 on these two are options; before, they are parameters, and the text format has
  // another name.
  if (major() >= 9) {
    set_option("stringformat=utf8");
    set_option("errorpolicy=exception");
  } else {
    set_parameter("textformat", "utf8");
    set_parameter("errorpolicy", "exception");
  }
  const std::string cwd = fs::current_path().string();
  const std::string folders[] = {
      VXPaths::fonts().string(), "/usr/share/fonts",       cwd,
      "../pkg_pdflib/bin/fonts", binFolder + "/bin/fonts", cwd + "/bin/fonts",
  };
  for (const auto& folder : folders) {
    // The outer braces make a list and the inner pair encloses its one string, so that a blank in
    // a folder does not split it: {{/my fonts}} is one path.
    set_option("searchpath={{" + optionListValue(storeSearchPath(folder)) + "}}");
  }
  if (major() < 10 && usePlopIfNeeded) _plopWrapper = std::make_unique<PlopWrapper>();
}

PdflibWrapper::~PdflibWrapper() {
  // An earlier `delete_` leaves the handle null; calling it again would throw.
  if (_handle == nullptr) return;
  try {
    delete_();
  } catch (const std::exception& e) {
    logger().severe("Releasing the PDF library failed: " + std::string(e.what()));
  }
}

void PdflibWrapper::delete_() {
  trace("delete");
  PDF_s* h = handle("delete");
  // Must come before `close`, since this function lives in the library; the cached pCOS answers go
  // too, as they belong to documents of this object.
  lib().PDF_delete(h);
  _pcosNumbers.clear();
  _pcosStrings.clear();
  _pdflib->close();
  _handle = nullptr;
  if (_plopWrapper) {
    _plopWrapper->delete_();
    _plopWrapper.reset();
  }
}

int PdflibWrapper::major() const { return _pdflib->major; }

NativeLibrary& PdflibWrapper::lib() { return _pdflib->binding(); }

PDF_s* PdflibWrapper::handle(const char* operation) const {
  if (_handle == nullptr) {
    throw vx::StateError(std::string("PdflibWrapper.") + operation +
                         ": no PDF library object (the wrapper was deleted or never made one)");
  }
  return _handle;
}

void PdflibWrapper::trace(const char* operation) const {
  VXTracerMixin::trace(logger(), {.context = operation, .message = std::nullopt});
}

std::string PdflibWrapper::storeSearchPath(const std::string& path) {
  // Keeps the first of equal folders, so a report names each once.
  if (std::find(_searchPaths.begin(), _searchPaths.end(), path) == _searchPaths.end()) {
    _searchPaths.push_back(path);
  }
  return path;
}

// Version numbers.

std::int64_t PdflibWrapper::get_majorversion() {
  // From 10 on the number comes from the row chosen with the version key; older libraries are
  // asked.
  return major() >= 10 ? major() : lib().PDF_get_majorversion();
}

std::int64_t PdflibWrapper::get_minorversion() {
  return major() >= 10 ? _pdflib->minor : lib().PDF_get_minorversion();
}

std::int64_t PdflibWrapper::get_revision() const { return _pdflib->revision; }

std::string PdflibWrapper::get_version() {
  return std::to_string(get_majorversion()) + "." + std::to_string(get_minorversion()) + "." +
         std::to_string(get_revision());
}

// Options and parameters.

void PdflibWrapper::set_option(const std::string& optlist) {
  VXTracerMixin::trace(logger(), {.context = "set_option", .message = optlist});
  PDF_s* h = handle("set_option");
  NativeTexts t;
  if (major() <= 8) {
    // The older library takes a few settings only as parameters.
    const auto equals = optlist.find('=');
    // "stringformat=utf8" becomes the parameter `textformat` with the value `utf8`.
    // "searchpath={{/usr/share/fonts}}" has a key outside the three names below, so its whole text
    // goes to PDF_set_option unchanged.
    std::string key = equals == std::string::npos ? optlist : optlist.substr(0, equals);
    std::string value = equals == std::string::npos ? optlist : optlist.substr(equals + 1);
    if (StringExtension::equalsIgnoreCase(key, "stringformat")) key = "textformat";
    if (value.rfind('{', 0) == 0) value = StringExtension::between(value, "{", "}");
    const std::string lowered = StringExtension::toLowerAscii(key);
    if (lowered == "textformat" || lowered == "errorpolicy" || lowered == "fontoutline") {
      lib().PDF_set_parameter(h, t(key), t(value));
      return;
    }
  }
  lib().PDF_set_option(h, t(optlist));
}

double PdflibWrapper::get_option(const std::string& key, const std::string& optlist) {
  VXTracerMixin::trace(logger(), {.context = "get_option", .message = key + ", " + optlist});
  NativeTexts t;
  return lib().PDF_get_option(handle("get_option"), t(key), t(optlist));
}

void PdflibWrapper::set_parameter(const std::string& key, const std::string& value) {
  trace("set_parameter");
  NativeTexts t;
  lib().PDF_set_parameter(handle("set_parameter"), t(key), t(value));
}

std::string PdflibWrapper::get_parameter(const std::string& key, double modifier) {
  trace("get_parameter");
  if (get_majorversion() < 10) {
    NativeTexts t;
    return decodedResult(lib().PDF_get_parameter(handle("get_parameter"), t(key), modifier),
                         "PDF_get_parameter");
  }
  // Version 10 gives text options as the index of a string, which `get_string` then fetches.
  const double index = get_option(key, "");
  if (index >= 0) return get_string(static_cast<std::int64_t>(index));
  return "";  // negative or NaN: the library has nothing for the key
}

std::string PdflibWrapper::get_string(std::int64_t index) {
  trace("get_string");
  // No endless round: `get_parameter` comes back to `get_string` only from version 10 on, and this
  // branch is below 9.
  if (major() < 9) return get_parameter("string", static_cast<double>(index));
  NativeTexts t;
  return decodedResult(lib().PDF_get_string(handle("get_string"), index, t("")), "PDF_get_string");
}

std::string PdflibWrapper::get_errmsg() {
  trace("get_errmsg");
  return decodedResult(lib().PDF_get_errmsg(handle("get_errmsg")), "PDF_get_errmsg");
}

// Fonts.

bool PdflibWrapper::isFontAvailable(const std::string& fontName) const {
  return std::any_of(_searchPaths.begin(), _searchPaths.end(), [&](const std::string& folder) {
    return fs::is_regular_file(FileExtension::withParent(fontName, folder));
  });
}

std::string PdflibWrapper::getFontsAvailableReport(
    const std::vector<std::string>& fontNames) const {
  std::string report;
  for (const auto& name : fontNames) {
    if (!isFontAvailable(name)) report += "Font not found: " + name + "\n";
  }
  // Empty text means that no font was missing; otherwise the folders follow as places to store the
  // fonts.
  if (report.empty()) return report;
  report += "\nStore the missing fonts in any of the following paths:\n";
  for (const auto& folder : _searchPaths) report += "* " + folder + "\n";
  return report;
}

}  // namespace pdflib
