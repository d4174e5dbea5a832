/*
 * Builds token trees in memory and checks which ones validation accepts, which fault it reports
 * first, and which child kinds the table allows under a parent. Each tree row holds a function
 * that the loop calls to get a new root; the validation outcome becomes a string, and the loop
 * then clears certain child lists so that self-owning tokens can be freed. The placement checks
 * query the table directly, without a tree. The last test links the two by comparing the address
 * of a token's table with that of its kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data_token_factory.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_tokens/tokens.hpp"

namespace pdflib::tokens {
namespace {

using std::make_shared;

// Each call makes new tokens, so two calls give equal but distinct flows. A case that needs
// sharing must keep one pointer and use it twice.
TokenPtr textflow() { return make_shared<Textflow>(TokenList{make_shared<Cdata>("x")}); }

TokenPtr document(TokenList children) {
  return make_shared<Document>(std::move(children), "/out/a.pdf", "/tmp/a.pdf");
}

// An empty result means that nothing was thrown. Exceptions not derived from vx::Exception pass
// through and fail the test.
std::string validationError(Pdflib& root) {
  try {
    root.doValidate();
  } catch (const vx::Exception& e) {
    return e.what();
  }
  return "";
}

// `tree` is a function, so copying a row into the vector copies no tokens, and the tree exists
// only while its row runs.
struct Case {
  const char* name;
  std::function<Pdflib()> tree;
  std::string message;  // empty: the tree is valid
};

// Sharing without a loop and a real cycle give the same text, so both kinds of case use this.
std::string repeated(const std::string& kind) {
  return kind +
         ": cycle detected in token graph. Token has already been visited (duplicate tokens are "
         "not allowed).";
}

TEST(TokenValidation, TreesAndTheirFirstFault) {
  const std::vector<Case> cases = {
      {"page directly under the root", [] { return Pdflib({make_shared<Page>(TokenList{})}, 10); },
       "TokenType.Pdflib: {TokenType.Page} is not a valid child token."},
      {"refused kinds named once each, in order of first occurrence",
       [] {
         // The page is accepted and left out of the message; the two rectangles are named once,
         // before the text flow.
         return Pdflib({document({make_shared<Page>(TokenList{}), make_shared<Rectangle>(),
                                  make_shared<Rectangle>(), textflow()})},
                       10);
       },
       "TokenType.Document: {TokenType.Rectangle, TokenType.Textflow} are not valid child "
       "tokens."},
      {"one text flow under two pages",
       [] {
         // There is no loop here, but the second page reaches a token already visited under the
         // first.
         TokenPtr shared = textflow();
         return Pdflib({document({make_shared<Page>(TokenList{shared}),
                                  make_shared<Page>(TokenList{shared})})},
                       10);
       },
       repeated("TokenType.Textflow")},
      {"two equal but distinct text flows",
       [] {
         return Pdflib({document({make_shared<Page>(TokenList{textflow()}),
                                  make_shared<Page>(TokenList{textflow()})})},
                       10);
       },
       ""},
      {"a triangle under a save",
       [] {
         return Pdflib({document({make_shared<Page>(TokenList{make_shared<Save>(
                           SaveFields{.children = {make_shared<Triangle>()}})})})},
                       10);
       },
       "TokenType.Save: {TokenType.Triangle} is not a valid child token."},
      {"a triangle under a graphics state",
       [] {
         return Pdflib({document({make_shared<Page>(TokenList{make_shared<Graphicsstate>(
                           GraphicsstateFields{.children = {make_shared<Triangle>()}})})})},
                       10);
       },
       ""},
      {"the first page's repeated token before the second page's bad child",
       [] {
         // The second page's Document child would also be refused. Expecting the CDATA fault shows
         // that the first page's whole subtree is checked before the second page's children.
         TokenPtr cdata = make_shared<Cdata>("twice");
         return Pdflib(
             {document(
                 {make_shared<Page>(TokenList{make_shared<Textflow>(TokenList{cdata, cdata})}),
                  make_shared<Page>(TokenList{make_shared<Document>(TokenList{}, "", "")})})},
             10);
       },
       repeated("TokenType.CDATA")},
      {"a token that is its own child",
       [] {
         auto save = make_shared<Save>();
         // The token now owns itself through a shared pointer, so its count cannot reach zero
         // until this list is cleared.
         save->children().push_back(save);
         return Pdflib({document({make_shared<Page>(TokenList{save})})}, 10);
       },
       repeated("TokenType.Save")},
      {"a childless token is valid as to its kinds", [] { return Pdflib({}, 10); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pdflib root = c.tree();
    // Non-fatal, so the clean-up below runs even when the text differs.
    EXPECT_EQ(validationError(root), c.message);
    // The cycle is broken by hand so that the tree can be freed.
    for (const TokenPtr& d : root.children()) {
      for (const TokenPtr& p : d->children()) {
        for (const TokenPtr& t : p->children()) {
          // Only a Save directly under a page is reached; a cycle placed elsewhere needs its own
          // clean-up. The page still holds the token while its list is cleared.
          if (t->type() == TokenType::Save) t->children().clear();
        }
      }
    }
  }
}

TEST(TokenValidation, AnswersTheRootWhenValid) {
  Pdflib root({document({make_shared<Page>(TokenList{textflow()})})}, 10);
  // Comparing addresses shows that the same object is returned, not a copy.
  EXPECT_EQ(&root.doValidate(), &root);
}

struct Placement {
  TokenType parent;
  TokenType child;
  bool allowed;
};

// The consequences of the table of allowed children that are easiest to get wrong.
TEST(TokenValidation, AllowedChildrenOfEachKind) {
  using enum TokenType;
  // Several rows come in contrasting pairs: a Save may hold a Save, but a Layer may not hold a
  // Layer nor a Graphicsstate a Graphicsstate.
  const std::vector<Placement> cases = {
      {Strokefillcontext, Path, true},
      {Save, Path, false},
      {Page, Path, false},
      {Line, Stroke, true},
      {Line, Fill, false},
      {Triangle, Fill, true},
      {Page, Templatepdf, true},
      {Mergepdf, Templatepdf, false},
      {Mergepdf, Annotation, true},
      {Layer, Annotation, false},
      {Mergepdf, Layer, true},
      {Layer, Layer, false},
      {Layer, Graphicsstate, true},
      {Save, Graphicsstate, false},
      {Graphicsstate, Graphicsstate, false},
      {Save, Blocks, false},
      {Graphicsstate, Blocks, true},
      {Save, Save, true},
      {Textframe, Border, true},
      {Textframe, CDATA, true},
      {Textflow, Border, false},
      {Svg, Border, true},
      {Document, Stylesheet, true},
      {Blocks, Pdfblock, true},
      {Page, Textblock, false},
      {Border, CDATA, false},
  };
  for (const Placement& c : cases) {
    EXPECT_EQ(allowedChildrenOf(c.parent).contains(c.child), c.allowed)
        << tokenTypeText(c.child) << " under " << tokenTypeText(c.parent);
  }
  // The sizes catch a kind added to or dropped from a set that no row above names, so a deliberate
  // table change must update them too.
  EXPECT_EQ(allowedChildrenOf(Strokefillcontext).size(), 13u);
  EXPECT_EQ(allowedChildrenOf(Save).size(), 23u);
  EXPECT_EQ(allowedChildrenOf(Graphicsstate).size(), 25u);
  EXPECT_EQ(allowedChildrenOf(Layer).size(), 26u);
  EXPECT_EQ(allowedChildrenOf(Mergepdf).size(), 28u);
  EXPECT_EQ(allowedChildrenOf(Page).size(), 29u);
  for (TokenType leaf : {Border,         CDATA,         Fill,
                         Imageblock,     Infoblock,     Loadfont,
                         Loadmasterpage, Loadtemplate,  Makegraphicsstate,
                         Makelayer,      Makespotcolor, Path,
                         Pdfblock,       Rotate,        Scale,
                         Skew,           Stroke,        Templateblock,
                         Templateimage,  Templatepage,  Templatepdf,
                         Textblock,      Translate}) {
    EXPECT_TRUE(allowedChildrenOf(leaf).empty()) << tokenTypeText(leaf);
  }
}

// The same table serves every token of a kind, data or read back.
TEST(TokenValidation, TokensReportTheirKindsTable) {
  testing::DataTokenFactory factory;
  const TokenPtr page = factory.read(JsonMap{{"type", "Page"}});
  // Equal addresses prove one shared table; comparing contents would also pass for a copy per
  // token.
  EXPECT_EQ(&page->allowedChildren(), &allowedChildrenOf(TokenType::Page));
}

}  // namespace
}  // namespace pdflib::tokens
