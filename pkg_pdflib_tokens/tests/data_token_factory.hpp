/*
 * Turns a JSON map back into a data token of the class its "type" names. AllTokens lists the
 * classes in the order of the TokenType numbers; withTokenClass picks the entry at a type's number
 * and calls a templated function with that class, which fromJson uses to construct the token.
 * Factories must be destroyed in reverse order of creation, since each puts back the one it found.
 */
#pragma once

// A factory of data tokens for reading JSON forms back in tests, installed as the active factory
// for the life of the object.

#include <memory>
#include <tuple>

#include "pkg_pdflib_interfaces/i_token_factory.hpp"
#include "pkg_pdflib_tokens/tokens.hpp"

namespace pdflib::tokens::testing {

using AllTokens =
    std::tuple<Annotation, Arc, Blocks, Border, Circle, Colors, Document, Ellipse, Fill, Fonts,
               Graphicsstate, Graphicsstates, Image, Imageblock, Infoblock, Layer, Layers, Line,
               Loadfont, Loadmasterpage, Loadtemplate, Makegraphicsstate, Makelayer, Makespotcolor,
               Masterpages, Mergepdf, Page, Path, Pdf, Pdfblock, Pdflib, Polygon, Polyline,
               Rectangle, Rotate, Save, Scale, Shape, Skew, Stroke, Strokefillcontext, Stylesheet,
               Svg, Templateblock, Templateimage, Templatepage, Templatepdf, Templates,
               Templatetext, Textblock, Textflow, Textframe, Translate, Triangle, Cdata>;

// Calls f.template operator()<X>() for the data token class X of `type`.
template <typename Fn>
decltype(auto) withTokenClass(TokenType type, Fn&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>)->decltype(auto) {
    using Result = decltype(f.template operator()<std::tuple_element_t<0, AllTokens>>());
    // The fold over || stops at the first matching index, so f runs at most once.
    if constexpr (std::is_void_v<Result>) {
      ((static_cast<std::size_t>(type) == I
            ? (f.template operator()<std::tuple_element_t<I, AllTokens>>(), true)
            : false) ||
       ...);
    } else {
      // Result comes from the first class, so it must be default constructible and accept what f
      // returns for the others. A type number outside the tuple leaves it at its default, a null
      // pointer for a TokenPtr.
      Result result{};
      ((static_cast<std::size_t>(type) == I
            ? (result = f.template operator()<std::tuple_element_t<I, AllTokens>>(), true)
            : false) ||
       ...);
      return result;
    }
  }
  (std::make_index_sequence<std::tuple_size_v<AllTokens>>());
}

class DataTokenFactory : public ITokenFactory {
 public:
  DataTokenFactory() : previous_(IToken::activeFactory()) { IToken::activeFactory() = this; }
  ~DataTokenFactory() override { IToken::activeFactory() = previous_; }

  TokenPtr fromJson(const JsonMap& map) override {
    const Value* type = map.find("type");
    // Checked first because the name lookup below needs a text.
    if (type == nullptr || !type->isText()) throw JsonTypeError("\"type\" must be a text");
    return withTokenClass(enumByName<TokenType>(type->asText()), [&]<typename X>() -> TokenPtr {
      return std::make_shared<X>(readJson, map);
    });
  }

  // Reads one map into a data token.
  TokenPtr read(const JsonMap& map) { return fromJson(map); }

 private:
  ITokenFactory* previous_;
};

}  // namespace pdflib::tokens::testing
