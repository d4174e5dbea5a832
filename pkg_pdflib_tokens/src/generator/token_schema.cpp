/*
 * Answers which token types may sit directly under a given type. The whole table is built on the
 * first lookup and only read after that, so every caller gets a reference into the same array. The
 * larger containers share sets that grow step by step, so a type added to an inner set also
 * reaches the wider ones.
 */
#include "pkg_pdflib_tokens/token_schema.hpp"

#include <array>

namespace pdflib::tokens {

namespace {

using enum TokenType;

// The base set is taken by value, so the caller's set stays unchanged and can be extended again.
TokenTypeSet unite(TokenTypeSet base, std::initializer_list<TokenType> more) {
  for (TokenType t : more) base.add(t);
  return base;
}

std::array<TokenTypeSet, kTokenTypeCount> makeSchema() {
  const TokenTypeSet paint{Fill, Stroke};
  const TokenTypeSet save{Arc,      Circle,        Ellipse,       Image,        Line,
                          Pdf,      Polygon,       Polyline,      Rectangle,    Rotate,
                          Save,     Scale,         Shape,         Skew,         Strokefillcontext,
                          Svg,      Templateblock, Templateimage, Templatepage, Templatetext,
                          Textflow, Textframe,     Translate};
  // Each set extends the one before: save holds 23 types, then come 25, 26, 28 and 29 for page.
  const TokenTypeSet graphicsstate = unite(save, {Blocks, Triangle});
  const TokenTypeSet layer = unite(graphicsstate, {Graphicsstate});
  const TokenTypeSet mergepdf = unite(layer, {Annotation, Layer});
  const TokenTypeSet page = unite(mergepdf, {Templatepdf});

  std::array<TokenTypeSet, kTokenTypeCount> schema{};  // kinds not named below take none
  auto set = [&](TokenType t, const TokenTypeSet& allowed) {
    // This index is unchecked, so every enumerator passed in must be below kTokenTypeCount.
    schema[static_cast<std::size_t>(t)] = allowed;
  };
  for (TokenType t : {Arc, Circle, Ellipse, Polygon, Polyline, Rectangle, Shape, Triangle}) {
    set(t, paint);
  }
  set(Line, {Stroke});
  for (TokenType t : {Annotation, Stylesheet, Templatetext, Textflow}) set(t, {CDATA});
  for (TokenType t : {Image, Pdf, Svg}) set(t, {Border});
  set(Textframe, {Border, CDATA});
  set(Pdflib, {Document});
  set(Document,
      {Colors, Fonts, Graphicsstates, Layers, Masterpages, Mergepdf, Page, Stylesheet, Templates});
  set(Colors, {Makespotcolor});
  set(Fonts, {Loadfont});
  set(Graphicsstates, {Makegraphicsstate});
  set(Layers, {Makelayer});
  set(Masterpages, {Loadmasterpage});
  set(Templates, {Loadtemplate});
  set(Blocks, {Imageblock, Infoblock, Pdfblock, Textblock});
  set(Strokefillcontext, {Arc, Circle, Ellipse, Fill, Graphicsstate, Line, Path, Polygon, Polyline,
                          Rectangle, Shape, Stroke, Triangle});
  set(Save, save);
  set(Graphicsstate, graphicsstate);
  set(Layer, layer);
  set(Mergepdf, mergepdf);
  set(Page, page);
  return schema;
}

}  // namespace

const TokenTypeSet& allowedChildrenOf(TokenType type) {
  static const std::array<TokenTypeSet, kTokenTypeCount> schema = makeSchema();
  // A value outside the enum's range throws std::out_of_range here instead of reading past the
  // array.
  return schema.at(static_cast<std::size_t>(type));
}

}  // namespace pdflib::tokens
