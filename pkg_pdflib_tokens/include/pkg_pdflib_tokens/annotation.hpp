#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_enums/annotation_type.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct AnnotationFields {
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  std::string name = "annot_0";
  std::string title{};
  Value options{};
  std::optional<std::string> comment{};
  AnnotationType annotationType = AnnotationType::Text;
  TokenList children{};

  static const FieldTable<AnnotationFields>& table();
};

// A PDF annotation on the current page; its CDATA children give the contents.
class Annotation : public DataToken<AnnotationFields, TokenType::Annotation> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
