/*
 * Turns an annotation token into one create_annotation call when the token ends. The corners and
 * options are resolved through a ScriptableVariable, the Cdata children are joined into the
 * contents, and the annotation type decides which of these pieces enter the option list. The texts
 * are checked before the wrapper is called, so a rejected annotation leaves the page untouched.
 */
#include "pkg_pdflib/generator/tokens/annotation.hpp"

#include <stdexcept>
#include <utility>

#include "pkg_pdflib/extensions/option_list_value.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_enums/enum_names.hpp"
#include "pkg_pdflib_tokens/cdata.hpp"

namespace pdflib::generator {

vx::Future<void> Annotation::onEnd() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  const double x1 = variable.getDouble(llx);
  const double y1 = variable.getDouble(lly);
  const double x2 = variable.getDouble(urx);
  const double y2 = variable.getDouble(ury);
  const std::string more = options.isNull() ? std::string() : variable.getOptions(options);
  std::string contents;
  bool first = true;
  for (const TokenPtr& child : children()) {
    const auto* text = dynamic_cast<const tokens::Cdata*>(child.get());
    // Other kinds of children are skipped without an error and leave `first` alone, so they add no
    // line break: the texts "a" and "b" give "a\nb" even with another token between them.
    if (text == nullptr) continue;
    if (!first) contents += "\n";
    contents += text->text;
    first = false;
  }
  // The texts would be cut at a NUL on their way through the library.
  for (const auto& [text, what] :
       {std::pair{&contents, "contents hold"}, std::pair{&title, "title holds"}}) {
    // Runs before the type is looked at, so a Popup is refused for a NUL in its contents or title
    // too, although its option list carries neither. The reported position counts from 1.
    if (const auto nul = text->find('\0'); nul != std::string::npos) {
      throw std::invalid_argument("Annotation '" + name + "': the " + what +
                                  " a NUL byte (at byte " + std::to_string(nul + 1) +
                                  "); remove it from the text");
    }
  }
  std::string optlist;
  if (annotationType == AnnotationType::Popup) {
    optlist = "name=" + name + " " + more;
  } else if (annotationType == AnnotationType::Text) {
    // In braces and escaped: a note's own braces can neither end the list nor add options.
    optlist = "contents={" + optionListValue(contents) + "} name=" + name + " title={" +
              optionListValue(title) + "} " + more;
  } else {
    throw vx::UnsupportedError("Unhandled annotation type AnnotationType." +
                               std::string(enumName(annotationType)));
  }
  c.wrapper.create_annotation(x1, y1, x2, y2, std::string(enumName(annotationType)), optlist);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
