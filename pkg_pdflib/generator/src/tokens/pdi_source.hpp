#pragma once

#include <cstdint>
#include <string>

#include "pkg_pdflib/generator/controller/dict_data.hpp"

namespace pdflib {
class PdflibWrapper;
}

// Opening the PDFs and pages that tokens import from source files. A source that cannot be
// opened (missing, damaged, encrypted without its password, a page beyond the end) is a fault of
// the source, not of the play: whatever the library's error policy, it answers -1 with the
// library's message, for the token to report and go on.
namespace pdflib::generator::pdi_source {

struct Opened {
  DictData::Handle handle = -1;
  std::string error;  // the library's message when the handle is -1
};

Opened openDocument(PdflibWrapper& wrapper, const std::string& path, const std::string& options);
Opened openPage(PdflibWrapper& wrapper, DictData::Handle document, std::int64_t page,
                const std::string& options);

// "Could not open pdi document <path> (<error>)"
std::string documentFailure(const std::string& path, const std::string& error);
// "Could not open pdi document <path> (<error>) for page <pages>"
std::string documentFailure(const std::string& path, const std::string& error,
                            const std::string& pages);
// "Could not open pdi page <page>, <path> (<error>)"
std::string pageFailure(const std::string& path, const std::string& page, const std::string& error);

}  // namespace pdflib::generator::pdi_source
