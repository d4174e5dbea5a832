/*
 * Describes a new page by size, boxes and optional master and template references, built either
 * from JSON or from a ready list of children.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct PageFields {
  Value width = 595.0;
  Value height = 842.0;
  std::string master{};
  std::int64_t masterpage = 1;
  std::string masterpages{};
  // The trailing underscore is needed because template is a C++ keyword.
  std::string template_{};
  std::int64_t templatepage = 1;
  Value options = "topdown=true";
  std::string mediabox{};
  std::string cropbox{};
  std::string trimbox{};
  std::string bleedbox{};
  std::string artbox{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PageFields>& table();
};

// One new page of the current document.
class Page : public DataToken<PageFields, TokenType::Page> {
 public:
  Page(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  explicit Page(TokenList children, PageFields fields = {})
      : DataToken(withChildren(std::move(fields), std::move(children))) {}

 private:
  // Runs before the base is constructed, so the base receives complete fields; a list already in
  // fields.children is replaced, not extended.
  static PageFields withChildren(PageFields fields, TokenList children) {
    fields.children = std::move(children);
    return fields;
  }
};

}  // namespace pdflib::tokens
