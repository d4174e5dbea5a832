/*
 * Numbers the token kinds from 0 to 54 and gives each its text for the shared helpers in
 * enum_names.hpp. The enumerators, the texts and the separate count must change together, because
 * a kind's value is used as an index into the texts and as a bit number in TokenTypeSet.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// The kinds of token. The order is fixed: the factory dispatches on the position.
enum class TokenType {
  // Values follow from the order alone: Annotation is 0, Page is 26 and CDATA is 54.
  Annotation, Arc, Blocks, Border, Circle, Colors, Document, Ellipse, Fill, Fonts, Graphicsstate,
  Graphicsstates, Image, Imageblock, Infoblock, Layer, Layers, Line, Loadfont, Loadmasterpage,
  Loadtemplate, Makegraphicsstate, Makelayer, Makespotcolor, Masterpages, Mergepdf, Page, Path,
  Pdf, Pdfblock, Pdflib, Polygon, Polyline, Rectangle, Rotate, Save, Scale, Shape, Skew, Stroke,
  Strokefillcontext, Stylesheet, Svg, Templateblock, Templateimage, Templatepage, Templatepdf,
  Templates, Templatetext, Textblock, Textflow, Textframe, Translate, Triangle, CDATA
};

template <>
struct EnumNames<TokenType> {
  static constexpr std::string_view name = "TokenType";
  // A text too many does not compile, but one too few leaves an empty last entry and shifts the
  // texts after the gap.
  static constexpr std::array<std::string_view, 55> members = {
      "Annotation",     "Arc",          "Blocks",         "Border",
      "Circle",         "Colors",       "Document",       "Ellipse",
      "Fill",           "Fonts",        "Graphicsstate",  "Graphicsstates",
      "Image",          "Imageblock",   "Infoblock",      "Layer",
      "Layers",         "Line",         "Loadfont",       "Loadmasterpage",
      "Loadtemplate",   "Makegraphicsstate", "Makelayer", "Makespotcolor",
      "Masterpages",    "Mergepdf",     "Page",           "Path",
      "Pdf",            "Pdfblock",     "Pdflib",         "Polygon",
      "Polyline",       "Rectangle",    "Rotate",         "Save",
      "Scale",          "Shape",        "Skew",           "Stroke",
      "Strokefillcontext", "Stylesheet", "Svg",           "Templateblock",
      "Templateimage",  "Templatepage", "Templatepdf",    "Templates",
      "Templatetext",   "Textblock",    "Textflow",       "Textframe",
      "Translate",      "Triangle",     "CDATA"};
};

// Sets the bitset width and loop bound in TokenTypeSet; a kind at or beyond it would make bitset's
// set and test throw std::out_of_range.
inline constexpr std::size_t kTokenTypeCount = 55;

}  // namespace pdflib
