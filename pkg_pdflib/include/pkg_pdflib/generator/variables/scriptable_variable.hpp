#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib::generator {

class ScriptController;

// Turns a scriptable value into a number or an option text when its token plays. The context of
// variables (page size, fonts, images, ...) is asked of PDFlib only when a value needs it, once.
class ScriptableVariable {
 public:
  ScriptableVariable(JsonMap context, ScriptController& controller)
      : context_(std::move(context)), controller_(controller) {}

  // None: ""; a text: trimmed, inner white-space runs made one blank; a function: its text.
  // Anything else is a JsonTypeError.
  std::string getOptions(const Value& value);
  // None: 0; a number, a decimal text, an expression text or a function's result, rounded to six
  // decimals.
  double getDouble(const Value& value);
  JsonMap& getContext();

  // The expression over the context; none when it evaluates to nothing or fails to evaluate.
  std::optional<double> _tryDoubleExpression(const std::string& text);

 private:
  double evaluateText(const std::string& text);
  void fillContext(bool pageLast);
  void _queryPage(JsonMap& context);
  void _queryFonts(JsonMap& context);
  void _queryImages(JsonMap& context);
  void _queryMatchboxes(JsonMap& context);
  void _queryMasterpage(JsonMap& context);
  void _queryTemplatepage(JsonMap& context);
  void _queryTextflows(JsonMap& context);

  JsonMap context_;
  ScriptController& controller_;
};

}  // namespace pdflib::generator
