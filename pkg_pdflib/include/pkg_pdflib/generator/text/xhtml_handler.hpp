#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/color_parser_mixin.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"

namespace pugi {
class xml_node;
}

namespace pdflib::generator {

// One entry of the converter's style stack.
struct _StyleObject {
  std::string color;
  std::string textAlign;
  std::string fontSize;
  std::string fontFamily;
  std::string letterSpacing;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  std::string toString() const;
};

// Turns a small XHTML-like markup into textflow text: plain text with inline option lists and
// references to the stylesheet's macros. One handler serves one play of one text token.
class XhtmlHandler : public ColorParserMixin {
 public:
  // Writes a colour text starting with "#" as the value of a PDFlib colour option.
  using ColorWriter = std::function<std::string(const std::string& color)>;

  explicit XhtmlHandler(ScriptController& controller)
      : XhtmlHandler(controller.dictData, [&controller](const std::string& color) {
          return parseColor(color, 1, 1)->toPdflibColor(controller);
        }) {}
  XhtmlHandler(const DictData& dictData, ColorWriter colorWriter)
      : dictData_(dictData), colorWriter_(std::move(colorWriter)) {}

  // The converted text for the flow type "xhtml" (any case), else `text` unchanged. Lowers
  // begoptlistchar when a text of the markup holds it. Throws on markup it cannot handle.
  std::string getPdflibText(const std::string& text, const std::string& flowtype);

  // The same conversion of the flow type "xhtml" as runs: each option list that the text would
  // carry, as items where every value is a plain word (else as its text), in front of the text
  // up to the next one. Trailing blank paragraphs go as there. Nothing when an option list of the
  // markup itself changes the characters that open and close lists: only the text can say what
  // that does. Throws as getPdflibText does.
  std::optional<std::vector<TextflowRun>> getRuns(const std::string& text);

  // Opens every inline option list of the last conversion.
  char begoptlistchar = '<';

 private:
  using Stack = std::vector<_StyleObject>;
  using Options = std::vector<TextflowRun::Option>;
  class Output;

  std::map<std::string, std::string> _parseStyleSheet() const;
  void _convert(const std::string& text, Output& output);
  void _expand(const pugi::xml_node& node, Stack& stack, Output& output);
  _StyleObject _copyStyle(const Stack& stack) const;
  _StyleObject _parseStyle(const Stack& stack, const std::string* entry) const;
  // What a style sheet entry sets, in order; throws on a property without a value.
  static std::vector<std::pair<std::string _StyleObject::*, std::string>> _assignmentsOf(
      const std::string& entry);
  Options _resolveStyle(const std::string& name, const _StyleObject& style,
                        const _StyleObject& other) const;
  void _applyStartStyle(const std::string& name, const Stack& stack, Output& output) const;
  void _applyEndStyle(const std::string& name, const Stack& stack, Output& output) const;

  const DictData& dictData_;
  ColorWriter colorWriter_;
  std::map<std::string, std::string> styles_;
  bool clash_ = false;
  bool listCharacters_ = false;
  // The assignments of the entries of `styles_` read so far in this conversion.
  mutable std::map<const std::string*,
                   std::vector<std::pair<std::string _StyleObject::*, std::string>>>
      assignments_;  // a list of the markup sets begoptlistchar or endoptlistchar
};

}  // namespace pdflib::generator
