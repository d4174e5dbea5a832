#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/text/xhtml_handler.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"
#include "pkg_pdflib_interfaces/i_token.hpp"
#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib::generator {

// The text and create options of one textflow, made from a text token's CDATA children. Shared
// by every token that creates a textflow.
class FlowText {
 public:
  // The texts of the CDATA tokens among `children`, in order. A text that holds a NUL byte is
  // refused with an invalid_argument naming `token` (the library's texts would end there).
  static std::vector<std::string> cdataTexts(const TokenList& children, const std::string& token);

  // Joins the texts and converts them by flow type; `plainText` lets the flow type "text" join
  // them as running text instead. Fails with out_of_range on an empty text of a flow type other
  // than "xhtml": it has no character to open its option lists.
  static FlowText prepare(const std::vector<std::string>& texts, const std::string& flowtype,
                          bool plainText, XhtmlHandler& handler);

  // Adds the create options and the stylesheet macros. `rawTextoptions` is the token's value as
  // given (null or a text), `textoptions` the same read as an option text.
  void complete(const Value& rawTextoptions, const std::string& textoptions,
                const std::string& stylesheet);

  // The flow of the flow type "xhtml" as runs, for a library that takes them
  // (PdflibWrapper::offers_textflow_runs): the flow that prepare and complete would write out as
  // text, without the option lists written. Nothing where only the text says the same: another
  // flow type, options that set the characters of the option lists, a style sheet written as a
  // macro list of its own. Throws as prepare does.
  struct Runs {
    std::vector<TextflowRun> runs;
    std::string macros;  // the style sheet's definitions, "name {options} ..."
    std::string createOptions;
  };
  // `createOptions` is left to the caller: the token's text options read as an option text.
  static std::optional<Runs> prepareRuns(const std::vector<std::string>& texts,
                                         const std::string& flowtype, const Value& rawTextoptions,
                                         const std::string& stylesheet, XhtmlHandler& handler);

  std::string text;
  std::string createOptions;
  // The character (UTF-8) that opens the inline option lists of `text`.
  std::string startCharacter;
};

// A token's flow made ready for `pdf`: as runs where it takes them, else written out as text.
// Prepared before the token's other values are read, completed with its create options after.
class PreparedTextflow {
 public:
  PreparedTextflow(PdflibWrapper& pdf, const std::vector<std::string>& texts,
                   const std::string& flowtype, const Value& rawTextoptions,
                   const std::string& stylesheet, bool plainText, XhtmlHandler& handler);
  void complete(const std::string& createOptions);
  // The library's handle of the flow; throws naming the token (`tokenName`) when it has none.
  std::int64_t create(const std::string& tokenName);

 private:
  PdflibWrapper& pdf_;
  const Value& rawTextoptions_;
  const std::string& stylesheet_;
  std::optional<FlowText::Runs> runs_;
  std::optional<FlowText> flow_;
};

}  // namespace pdflib::generator
