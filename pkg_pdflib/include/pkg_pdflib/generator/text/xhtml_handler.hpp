#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/color_parser_mixin.hpp"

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

  // Opens every inline option list of the last conversion.
  char begoptlistchar = '<';

 private:
  using Stack = std::vector<_StyleObject>;

  std::map<std::string, std::string> _parseStyleSheet() const;
  void _expand(const pugi::xml_node& node, Stack& stack, std::string& output);
  _StyleObject _copyStyle(const Stack& stack) const;
  _StyleObject _parseStyle(const Stack& stack, const std::string* entry) const;
  std::string _resolveStyle(const std::string& name, const _StyleObject& style,
                            const _StyleObject& other) const;
  std::string _applyStartStyle(const std::string& name, const Stack& stack) const;
  std::string _applyEndStyle(const std::string& name, const Stack& stack) const;

  const DictData& dictData_;
  ColorWriter colorWriter_;
  std::map<std::string, std::string> styles_;
  bool clash_ = false;
};

}  // namespace pdflib::generator
