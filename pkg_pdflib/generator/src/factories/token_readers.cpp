// The player class of every token kind that the player plays; see token_factory.hpp.

#include <utility>

#include "pkg_pdflib/generator/factories/token_factory.hpp"
#include "pkg_pdflib/generator/tokens/colors.hpp"
#include "pkg_pdflib/generator/tokens/document.hpp"
#include "pkg_pdflib/generator/tokens/fonts.hpp"
#include "pkg_pdflib/generator/tokens/graphicsstate.hpp"
#include "pkg_pdflib/generator/tokens/graphicsstates.hpp"
#include "pkg_pdflib/generator/tokens/layer.hpp"
#include "pkg_pdflib/generator/tokens/layers.hpp"
#include "pkg_pdflib/generator/tokens/loadfont.hpp"
#include "pkg_pdflib/generator/tokens/loadmasterpage.hpp"
#include "pkg_pdflib/generator/tokens/makegraphicsstate.hpp"
#include "pkg_pdflib/generator/tokens/makelayer.hpp"
#include "pkg_pdflib/generator/tokens/makespotcolor.hpp"
#include "pkg_pdflib/generator/tokens/masterpages.hpp"
#include "pkg_pdflib/generator/tokens/page.hpp"
#include "pkg_pdflib/generator/tokens/pdflib.hpp"
#include "pkg_pdflib/generator/tokens/templates.hpp"

namespace pdflib::generator {

namespace {

const std::pair<TokenType, TokenFactory::Reader> kReaders[] = {
    {TokenType::Colors, &readToken<Colors>},
    {TokenType::Document, &readToken<Document>},
    {TokenType::Fonts, &readToken<Fonts>},
    {TokenType::Graphicsstate, &readToken<Graphicsstate>},
    {TokenType::Graphicsstates, &readToken<Graphicsstates>},
    {TokenType::Layer, &readToken<Layer>},
    {TokenType::Layers, &readToken<Layers>},
    {TokenType::Loadfont, &readToken<Loadfont>},
    {TokenType::Loadmasterpage, &readToken<Loadmasterpage>},
    {TokenType::Makegraphicsstate, &readToken<Makegraphicsstate>},
    {TokenType::Makelayer, &readToken<Makelayer>},
    {TokenType::Makespotcolor, &readToken<Makespotcolor>},
    {TokenType::Masterpages, &readToken<Masterpages>},
    {TokenType::Page, &readToken<Page>},
    {TokenType::Pdflib, &readToken<Pdflib>},
    {TokenType::Templates, &readToken<Templates>},
};

}  // namespace

TokenFactory::Reader TokenFactory::readerOf(TokenType type) {
  for (const auto& [kind, reader] : kReaders) {
    if (kind == type) return reader;
  }
  return nullptr;
}

}  // namespace pdflib::generator
