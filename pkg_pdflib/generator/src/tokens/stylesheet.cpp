/*
 * Joins the token's text pieces into one stylesheet and puts it in the controller's dictData,
 * where text tokens begun later read it.
 */
#include "pkg_pdflib/generator/tokens/stylesheet.hpp"

#include <algorithm>

#include "pkg_core/string_extension.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"

namespace pdflib::generator {

vx::Future<void> Stylesheet::onBegin() {
  const std::vector<std::string> pieces = FlowText::cdataTexts(children(), "Stylesheet");
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += ' ';
    text += pieces[i];
  }
  // An empty stylesheet text keeps the one in force.
  if (text.empty()) return vx::Future<void>::value();
  // Each control character becomes one space, so "a\r\nb" turns into "a", two spaces and "b"
  // before trimAll sees it.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  controller().dictData.stylesheet = StringExtension::trimAll(text);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
