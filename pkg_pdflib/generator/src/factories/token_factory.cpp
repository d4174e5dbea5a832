/*
 * Turns a JSON map into a token: the text under "type" names the kind, readerOf finds the function
 * for that kind, and this function builds the token from the whole map with the factory's
 * controller.
 */
#include "pkg_pdflib/generator/factories/token_factory.hpp"

#include <optional>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib::generator {

TokenPtr TokenFactory::fromJson(const JsonMap& map) {
  const Value* type = map.find("type");
  if (type == nullptr || !type->isText()) {
    throw JsonTypeError("Token map: \"type\" must be a text, got " +
                        (type ? type->describe() : std::string("nothing")));
  }
  const std::string& name = type->asText();
  std::optional<TokenType> kind = tryEnumByName<TokenType>(name);
  if (!kind) {
    throw vx::ArgumentError("`" + name +
                            "` is not one of the supported values: " + enumNameList<TokenType>());
  }
  Reader reader = readerOf(*kind);
  if (reader == nullptr) {
    // A name can be a valid TokenType and still have no reader, so this error is kept apart from
    // the unknown name above.
    throw vx::UnsupportedError("The player does not play " + tokenTypeText(*kind) + " yet");
  }
  return reader(controller_, map);
}

}  // namespace pdflib::generator
