// Any bytes as the run's report: its HTML copy must be what CommonMark makes of the whole report
// with its `<` escaped, however the conversion is split.
#include <cmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kovaslip/kova_duvivedor_worker.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string report(reinterpret_cast<const char*>(data), size);
  const std::string html = reportHtml(report);
  const std::string escaped = escapeAngleBrackets(report);
  char* whole = cmark_markdown_to_html(escaped.data(), escaped.size(), CMARK_OPT_DEFAULT);
  if (!whole || html != whole) std::abort();
  std::free(whole);
  return 0;
}
