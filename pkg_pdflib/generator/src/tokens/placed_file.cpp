#include "placed_file.hpp"

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/token_player.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_tokens/border.hpp"

namespace pdflib::generator::placed_file {

std::string filename(ScriptController& c, const std::string& given, bool pdf) {
  std::string name = given;
  const std::string& base = c.dictData.basePath;
  if (name.starts_with('.') && !base.empty()) {
    std::string rest = name.substr(1);
    if (rest.starts_with('/') && base.ends_with('/')) rest = rest.substr(1);
    name = base + rest;
  }
  if (pdf && !name.ends_with(".pdf")) {
    const auto dot = name.rfind('.');
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".pdf";
  }
  return TokenPlayer::doCleanFilename(name);
}

vx::Future<void> reportMissing(ScriptController& c, const std::string& name) {
  return c.dispatchControllerError("File does not exist: " + name).then([&c] {
    return c.dispatchTaskBatchProgression();
  });
}

std::optional<Insets> borderInsets(const TokenList& children, ScriptableVariable& variable) {
  for (const TokenPtr& child : children) {
    if (child->type() != TokenType::Border) continue;
    const auto* border = dynamic_cast<const tokens::BorderFields*>(child.get());
    if (border == nullptr) continue;
    const auto side = [&](const Value& own) {
      return variable.getDouble(own.isNull() ? border->borderThickness : own);
    };
    return Insets{side(border->borderThicknessLeft), side(border->borderThicknessBottom),
                  side(border->borderThicknessTop), side(border->borderThicknessRight)};
  }
  return std::nullopt;
}

std::string boxsize(double width, double height, const std::optional<Insets>& insets) {
  if (insets) {
    const auto round = [](double v) { return DoubleExtension::toPrecisionV1(v, 6); };
    width = round(width - insets->left - insets->right);
    height = round(height - insets->top - insets->bottom);
  }
  return "boxsize={" + shortestDecimal(width) + " " + shortestDecimal(height) + "}";
}

}  // namespace pdflib::generator::placed_file
