// The player class of every token kind that the player plays; see token_factory.hpp.

#include <utility>

#include "pkg_pdflib/generator/factories/token_factory.hpp"
#include "pkg_pdflib/generator/tokens/cdata.hpp"
#include "pkg_pdflib/generator/tokens/colors.hpp"
#include "pkg_pdflib/generator/tokens/document.hpp"
#include "pkg_pdflib/generator/tokens/fonts.hpp"
#include "pkg_pdflib/generator/tokens/graphicsstate.hpp"
#include "pkg_pdflib/generator/tokens/graphicsstates.hpp"
#include "pkg_pdflib/generator/tokens/image.hpp"
#include "pkg_pdflib/generator/tokens/layer.hpp"
#include "pkg_pdflib/generator/tokens/layers.hpp"
#include "pkg_pdflib/generator/tokens/loadfont.hpp"
#include "pkg_pdflib/generator/tokens/loadmasterpage.hpp"
#include "pkg_pdflib/generator/tokens/makegraphicsstate.hpp"
#include "pkg_pdflib/generator/tokens/makelayer.hpp"
#include "pkg_pdflib/generator/tokens/makespotcolor.hpp"
#include "pkg_pdflib/generator/tokens/masterpages.hpp"
#include "pkg_pdflib/generator/tokens/page.hpp"
#include "pkg_pdflib/generator/tokens/pdf.hpp"
#include "pkg_pdflib/generator/tokens/pdflib.hpp"
#include "pkg_pdflib/generator/tokens/stylesheet.hpp"
#include "pkg_pdflib/generator/tokens/svg.hpp"
#include "pkg_pdflib/generator/tokens/templates.hpp"
#include "pkg_pdflib/generator/tokens/textflow.hpp"
#include "pkg_pdflib/generator/tokens/textframe.hpp"
// Shapes, paint, borders, transforms and annotations.
#include "pkg_pdflib/generator/tokens/annotation.hpp"
#include "pkg_pdflib/generator/tokens/arc.hpp"
#include "pkg_pdflib/generator/tokens/blocks.hpp"
#include "pkg_pdflib/generator/tokens/border.hpp"
#include "pkg_pdflib/generator/tokens/circle.hpp"
#include "pkg_pdflib/generator/tokens/ellipse.hpp"
#include "pkg_pdflib/generator/tokens/fill.hpp"
#include "pkg_pdflib/generator/tokens/imageblock.hpp"
#include "pkg_pdflib/generator/tokens/infoblock.hpp"
#include "pkg_pdflib/generator/tokens/line.hpp"
#include "pkg_pdflib/generator/tokens/loadtemplate.hpp"
#include "pkg_pdflib/generator/tokens/mergepdf.hpp"
#include "pkg_pdflib/generator/tokens/path.hpp"
#include "pkg_pdflib/generator/tokens/pdfblock.hpp"
#include "pkg_pdflib/generator/tokens/polygon.hpp"
#include "pkg_pdflib/generator/tokens/polyline.hpp"
#include "pkg_pdflib/generator/tokens/rectangle.hpp"
#include "pkg_pdflib/generator/tokens/rotate.hpp"
#include "pkg_pdflib/generator/tokens/save.hpp"
#include "pkg_pdflib/generator/tokens/scale.hpp"
#include "pkg_pdflib/generator/tokens/shape.hpp"
#include "pkg_pdflib/generator/tokens/skew.hpp"
#include "pkg_pdflib/generator/tokens/stroke.hpp"
#include "pkg_pdflib/generator/tokens/strokefillcontext.hpp"
#include "pkg_pdflib/generator/tokens/templateblock.hpp"
#include "pkg_pdflib/generator/tokens/templateimage.hpp"
#include "pkg_pdflib/generator/tokens/templatepage.hpp"
#include "pkg_pdflib/generator/tokens/templatepdf.hpp"
#include "pkg_pdflib/generator/tokens/templatetext.hpp"
#include "pkg_pdflib/generator/tokens/textblock.hpp"
#include "pkg_pdflib/generator/tokens/translate.hpp"
#include "pkg_pdflib/generator/tokens/triangle.hpp"

namespace pdflib::generator {

namespace {

// Pairs each kind that the player can play with the readToken instantiation of its class; fromJson
// calls that function with its controller and the map. A new kind needs its class header among the
// includes and a row here. A kind without a row is no build error: it shows up only when a map
// names it, as the UnsupportedError of fromJson. The two columns of a row have to agree, because
// nothing in the table compares the kind with the class: a row that pairs Arc with
// readToken<Circle> would compile as well.
const std::pair<TokenType, TokenFactory::Reader> kReaders[] = {
    {TokenType::CDATA, &readToken<Cdata>},
    {TokenType::Colors, &readToken<Colors>},
    {TokenType::Document, &readToken<Document>},
    {TokenType::Fonts, &readToken<Fonts>},
    {TokenType::Graphicsstate, &readToken<Graphicsstate>},
    {TokenType::Graphicsstates, &readToken<Graphicsstates>},
    {TokenType::Image, &readToken<Image>},
    {TokenType::Layer, &readToken<Layer>},
    {TokenType::Layers, &readToken<Layers>},
    {TokenType::Loadfont, &readToken<Loadfont>},
    {TokenType::Loadmasterpage, &readToken<Loadmasterpage>},
    {TokenType::Makegraphicsstate, &readToken<Makegraphicsstate>},
    {TokenType::Makelayer, &readToken<Makelayer>},
    {TokenType::Makespotcolor, &readToken<Makespotcolor>},
    {TokenType::Masterpages, &readToken<Masterpages>},
    {TokenType::Pdf, &readToken<Pdf>},
    {TokenType::Svg, &readToken<Svg>},
    {TokenType::Page, &readToken<Page>},
    {TokenType::Pdflib, &readToken<Pdflib>},
    {TokenType::Stylesheet, &readToken<Stylesheet>},
    {TokenType::Templates, &readToken<Templates>},
    {TokenType::Textflow, &readToken<Textflow>},
    {TokenType::Textframe, &readToken<Textframe>},
    // Shapes, paint, borders, transforms and annotations.
    {TokenType::Annotation, &readToken<Annotation>},
    {TokenType::Arc, &readToken<Arc>},
    {TokenType::Border, &readToken<Border>},
    {TokenType::Circle, &readToken<Circle>},
    {TokenType::Ellipse, &readToken<Ellipse>},
    {TokenType::Fill, &readToken<Fill>},
    {TokenType::Line, &readToken<Line>},
    {TokenType::Path, &readToken<Path>},
    {TokenType::Polygon, &readToken<Polygon>},
    {TokenType::Polyline, &readToken<Polyline>},
    {TokenType::Rectangle, &readToken<Rectangle>},
    {TokenType::Rotate, &readToken<Rotate>},
    {TokenType::Save, &readToken<Save>},
    {TokenType::Scale, &readToken<Scale>},
    {TokenType::Shape, &readToken<Shape>},
    {TokenType::Skew, &readToken<Skew>},
    {TokenType::Stroke, &readToken<Stroke>},
    {TokenType::Strokefillcontext, &readToken<Strokefillcontext>},
    {TokenType::Translate, &readToken<Translate>},
    {TokenType::Triangle, &readToken<Triangle>},
    {TokenType::Mergepdf, &readToken<Mergepdf>},
    {TokenType::Loadtemplate, &readToken<Loadtemplate>},
    {TokenType::Templatepage, &readToken<Templatepage>},
    {TokenType::Templatepdf, &readToken<Templatepdf>},
    {TokenType::Templatetext, &readToken<Templatetext>},
    {TokenType::Templateimage, &readToken<Templateimage>},
    {TokenType::Templateblock, &readToken<Templateblock>},
    {TokenType::Blocks, &readToken<Blocks>},
    {TokenType::Textblock, &readToken<Textblock>},
    {TokenType::Imageblock, &readToken<Imageblock>},
    {TokenType::Pdfblock, &readToken<Pdfblock>},
    {TokenType::Infoblock, &readToken<Infoblock>},
};

}  // namespace

// Finds the reader by walking the table from the top, so the cost grows with the number of rows
// and is paid once for each token that fromJson reads. For TokenType::Colors the first row, CDATA,
// does not match and the second one ends the search. The function stands here and not beside
// fromJson because the table is local to this source: only this source has to include the headers
// of all the token classes, and a change in one of them does not rebuild the factory's other half.
TokenFactory::Reader TokenFactory::readerOf(TokenType type) {
  for (const auto& [kind, reader] : kReaders) {
    // The first matching row wins. Each kind has a single row today, so the order of the rows has
    // no effect; a second row for the same kind would never be reached.
    if (kind == type) return reader;
  }
  // No row means that the kind is known by name but has no player class. The null is an expected
  // answer, and a caller must test it before calling the reader, as fromJson does.
  return nullptr;
}

}  // namespace pdflib::generator
