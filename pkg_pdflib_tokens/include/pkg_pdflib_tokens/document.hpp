/*
 * Declares the fields of a document token and its two constructors, one reading a JSON map and one
 * taking the children and file names from code.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

// The author entry of documents built in code; a read document has none.
inline constexpr std::string_view kDefaultDocumentAuthor = "kovaslip";

struct DocumentFields {
  std::string filename{};
  std::string intermediate{};
  std::string tempdirname{};
  std::string options =
      "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers";
  // The initialisers in this struct serve documents built in code. When a document is read, each
  // field in the table is overwritten with the map's value or the table's reader default.
  std::string author = std::string(kDefaultDocumentAuthor);
  std::string title{};
  std::string subject{};
  std::string imposition{};
  std::string metadata{};
  std::string filenamecomposer{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<DocumentFields>& table();
};

// One output PDF file.
class Document : public DataToken<DocumentFields, TokenType::Document> {
 public:
  Document(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  Document(TokenList children, std::string filename, std::string intermediate,
           DocumentFields fields = {});
};

}  // namespace pdflib::tokens
