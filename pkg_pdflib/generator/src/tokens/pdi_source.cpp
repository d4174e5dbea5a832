/*
 * Opens source documents and their pages through the library and words the messages for failures.
 * Both open functions pass their call to one helper, which turns a -1 answer and an exception into
 * the same kind of result, so callers need to test only the handle.
 */
#include "pdi_source.hpp"

#include <exception>

#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"

namespace pdflib::generator::pdi_source {

namespace {

// The library call arrives as a callable so that it runs inside the try; only exceptions derived
// from std::exception are turned into a result.
template <class Call>
Opened opened(PdflibWrapper& wrapper, Call call) {
  try {
    const DictData::Handle handle = call();
    if (handle != -1) return {handle, ""};
    // The message is fetched at once, before another library call can replace it.
    return {-1, wrapper.get_errmsg()};
  } catch (const std::exception& e) {
    return {-1, e.what()};
  }
}

}  // namespace

Opened openDocument(PdflibWrapper& wrapper, const std::string& path, const std::string& options) {
  return opened(wrapper, [&] { return wrapper.open_pdi_document(path, options); });
}

Opened openPage(PdflibWrapper& wrapper, DictData::Handle document, std::int64_t page,
                const std::string& options) {
  return opened(wrapper, [&] { return wrapper.open_pdi_page(document, page, options); });
}

std::string documentFailure(const std::string& path, const std::string& error) {
  return "Could not open pdi document " + path + " (" + error + ")";
}

std::string documentFailure(const std::string& path, const std::string& error,
                            const std::string& pages) {
  return documentFailure(path, error) + " for page " + pages;
}

std::string pageFailure(const std::string& path, const std::string& page,
                        const std::string& error) {
  return "Could not open pdi page " + page + ", " + path + " (" + error + ")";
}

}  // namespace pdflib::generator::pdi_source
