#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_enums/page_orientation.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct MergepdfFields {
  std::string filename{};
  std::int64_t page = 0;
  std::string pages{};
  bool allpages = false;
  bool withAnnotations = false;
  PageOrientation orientation = PageOrientation::unknown;
  Value options{};
  Value mergeoptions = "adjustpage=true cloneboxes=true";
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<MergepdfFields>& table();
};

// Pages copied from an existing PDF file, each becoming a page of the output.
class Mergepdf : public DataToken<MergepdfFields, TokenType::Mergepdf> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
