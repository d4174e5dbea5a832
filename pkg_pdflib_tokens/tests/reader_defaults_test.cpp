/*
 * Checks the defaults a token gets when its map leaves keys out, and that tokens built in code
 * agree with them. One table holds, for each kind, a minimal input and the JSON expected after
 * reading and writing it back. The tests read through a DataTokenFactory, which must be alive
 * while they do so, and compare the dumped texts. The last test runs through the token types by
 * number and then handles the classes that take constructor arguments, including the defaults that
 * differ on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_token_factory.hpp"
#include "json_fixture.hpp"

namespace pdflib::tokens {
namespace {

using testing::dump;
using testing::mapOf;
using testing::normalised;

// One round trip: input is read into a token, and the token's JSON must match expected after both
// are brought to the same spacing.
struct Case {
  const char* input;     // a token map with (almost) nothing but its type
  const char* expected;  // what the token read from it writes
};

// Every kind read from a map that holds only its type, written back: all reader defaults and
// write rules at once (keys present or absent, order, whole against real numbers, enum names).
const std::vector<Case> kOnlyTheType = {
    {R"({"type":"Annotation"})",
     R"({"type":"Annotation","name":"annot_0","title":"","annotationType":"Text","children":[]})"},
    {R"({"type":"Arc"})", R"({"type":"Arc","closed":false,"children":[]})"},
    {R"({"type":"Blocks"})",
     R"({"type":"Blocks","bleed":0.0,"showgrid":false,"showlayout":false,"showpageboxes":false,
         "fontname":"","fontsize":10.0,"children":[]})"},
    {R"({"type":"Border"})",
     R"({"type":"Border","fillColor":"","borderColor":"","borderColorTop":"",
         "borderColorBottom":"","borderColorLeft":"","borderColorRight":"","children":[]})"},
    {R"({"type":"Circle"})", R"({"type":"Circle","clip":false,"children":[]})"},
    {R"({"type":"Colors"})", R"({"type":"Colors","children":[]})"},
    {R"({"type":"Document"})",
     R"({"type":"Document","filename":"","intermediate":"","tempdirname":"",
         "options":"optimize=true linearize=true objectstreams={other}","author":"","title":"",
         "subject":"","imposition":"","metadata":"","filenamecomposer":"","children":[]})"},
    {R"({"type":"Ellipse"})", R"({"type":"Ellipse","clip":false,"children":[]})"},
    {R"({"type":"Fill"})", R"({"type":"Fill","alpha":1.0,"tint":1.0,"color":"","children":[]})"},
    {R"({"type":"Fonts"})", R"({"type":"Fonts","children":[]})"},
    {R"({"type":"Graphicsstate"})", R"({"type":"Graphicsstate","name":"","children":[]})"},
    {R"({"type":"Graphicsstates"})", R"({"type":"Graphicsstates","children":[]})"},
    {R"({"type":"Image"})",
     R"({"type":"Image","name":"","filename":"","scale":1.0,"children":[]})"},
    {R"({"type":"Imageblock"})",
     R"({"type":"Imageblock","name":"","orientate":"north","children":[]})"},
    {R"({"type":"Infoblock"})",
     R"({"type":"Infoblock","name":"","orientate":"north","children":[]})"},
    {R"({"type":"Layer"})", R"({"type":"Layer","name":"","children":[]})"},
    {R"({"type":"Layers"})", R"({"type":"Layers","children":[]})"},
    {R"({"type":"Line"})", R"({"type":"Line","children":[]})"},
    {R"({"type":"Loadfont"})",
     R"({"type":"Loadfont","name":"","filename":"","encoding":"unicode",
         "options":"embedding=true","children":[]})"},
    {R"({"type":"Loadmasterpage"})",
     R"({"type":"Loadmasterpage","name":"","filename":"","children":[]})"},
    {R"({"type":"Loadtemplate"})",
     R"({"type":"Loadtemplate","name":"","filename":"","children":[]})"},
    {R"({"type":"Makegraphicsstate"})", R"({"type":"Makegraphicsstate","name":"","children":[]})"},
    {R"({"type":"Makelayer"})", R"({"type":"Makelayer","name":"","children":[]})"},
    {R"({"type":"Makespotcolor"})",
     R"({"type":"Makespotcolor","name":"","c":"","m":"","y":"","k":"","spot":"","alpha":1.0,
         "children":[]})"},
    {R"({"type":"Masterpages"})", R"({"type":"Masterpages","children":[]})"},
    {R"({"type":"Mergepdf"})",
     R"({"type":"Mergepdf","filename":"","page":0,"pages":"","allpages":false,
         "withAnnotations":false,"orientation":"unknown",
         "mergeoptions":"adjustpage=true cloneboxes=true","children":[]})"},
    {R"({"type":"Page"})",
     R"({"type":"Page","width":595.0,"height":842.0,"master":"","masterpage":1,"masterpages":"",
         "template":"","templatepage":1,"options":"topdown=true","mediabox":"","cropbox":"",
         "trimbox":"","bleedbox":"","artbox":"","children":[]})"},
    {R"({"type":"Path"})", R"({"type":"Path","path":"","clip":false,"children":[]})"},
    {R"({"type":"Pdf"})",
     R"({"type":"Pdf","filename":"","page":1,"pdiusebox":"","rotate":0.0,"alpha":1.0,
         "scale":1.0,"children":[]})"},
    {R"({"type":"Pdfblock"})",
     R"({"type":"Pdfblock","row":0,"column":0,"name":"","bleed":3.0,"orientate":"north",
         "fitboxrotate":0.0,"defaultpdfpage":1,"children":[]})"},
    {R"({"type":"Pdflib"})",
     R"({"type":"Pdflib","logging":false,"basepath":"","searchpath":"","showgrid":false,
         "gridsize":10.0,"verbose":false,"children":[]})"},
    {R"({"type":"Polygon"})", R"({"type":"Polygon","points":"","children":[]})"},
    {R"({"type":"Polyline"})", R"({"type":"Polyline","points":"","clip":false,"children":[]})"},
    {R"({"type":"Rectangle"})", R"({"type":"Rectangle","clip":false,"children":[]})"},
    {R"({"type":"Rotate"})", R"({"type":"Rotate","children":[]})"},
    {R"({"type":"Save"})", R"({"type":"Save","children":[]})"},
    {R"({"type":"Scale"})", R"({"type":"Scale","sx":1.0,"sy":1.0,"children":[]})"},
    {R"({"type":"Shape"})", R"({"type":"Shape","children":[]})"},
    {R"({"type":"Skew"})", R"({"type":"Skew","children":[]})"},
    {R"({"type":"Stroke"})",
     R"({"type":"Stroke","weight":1.0,"linecap":"butt","linejoin":"miter","miterLimit":4.0,
         "alpha":1.0,"tint":1.0,"color":"","dashArray":"","children":[]})"},
    {R"({"type":"Strokefillcontext"})", R"({"type":"Strokefillcontext","children":[]})"},
    {R"({"type":"Stylesheet"})", R"({"type":"Stylesheet","children":[]})"},
    {R"({"type":"Svg"})",
     R"({"type":"Svg","name":"","filename":"","rotate":0.0,"alpha":1.0,"children":[]})"},
    {R"({"type":"Templateblock"})",
     R"({"type":"Templateblock","name":"","filename":"","page":1,"children":[]})"},
    {R"({"type":"Templateimage"})",
     R"({"type":"Templateimage","name":"","filename":"","alpha":1.0,"children":[]})"},
    {R"({"type":"Templatepage"})", R"({"type":"Templatepage","children":[]})"},
    {R"({"type":"Templatepdf"})",
     R"({"type":"Templatepdf","name":"","filename":"","page":1,"alpha":1.0,"children":[]})"},
    {R"({"type":"Templates"})", R"({"type":"Templates","children":[]})"},
    {R"({"type":"Templatetext"})",
     R"({"type":"Templatetext","templateName":"","name":"","flowtype":"xhtml","useBlock":false,
         "children":[]})"},
    {R"({"type":"Textblock"})",
     R"({"type":"Textblock","name":"","orientate":"north","children":[]})"},
    {R"({"type":"Textflow"})",
     R"({"type":"Textflow","name":"","rotate":0.0,"flowtype":"xhtml","children":[]})"},
    {R"({"type":"Textframe"})",
     R"({"type":"Textframe","name":"","rotate":0.0,"fillColor":"","fillAlpha":0.0,"indent":0.0,
         "indentLeft":0.0,"indentTop":0.0,"indentRight":0.0,"indentBottom":0.0,
         "flowtype":"xhtml","children":[]})"},
    {R"({"type":"Translate"})", R"({"type":"Translate","children":[]})"},
    {R"({"type":"Triangle"})", R"({"type":"Triangle","children":[]})"},
    // A text has no default: CDATA needs one to be read at all.
    {R"({"type":"CDATA","text":"abc","comment":"dropped"})",
     R"({"type":"CDATA","text":"abc","children":[]})"},
};

TEST(ReaderDefaults, EveryKindReadFromItsTypeAloneWritesItsDefaults) {
  // A new token type without a row in the table stops the test here, before the loop could pass
  // without covering it.
  ASSERT_EQ(kOnlyTheType.size(), kTokenTypeCount);
  testing::DataTokenFactory factory;
  for (const Case& c : kOnlyTheType) {
    // Puts the input text into the failure message, which tells the rows apart.
    SCOPED_TRACE(c.input);
    const TokenPtr token = factory.read(mapOf(c.input));
    // Compares texts and not maps so that key order and the difference between 1 and 1.0 are
    // checked too.
    EXPECT_EQ(dump(token->toJson()), normalised(c.expected));
    // Holds for the CDATA row as well, although its input has a comment: that comment is dropped
    // on reading.
    EXPECT_FALSE(token->comment().has_value());
    EXPECT_TRUE(token->children().empty());
  }
}

// A null key reads like an absent one.
TEST(ReaderDefaults, NullReadsLikeAbsent) {
  // Reading differs from building in code here: a stroke built with a null weight writes null, but
  // a null in a map that is read gives way to the default.
  testing::DataTokenFactory factory;
  // The nulls cover a real number, a whole number, a text, an optional key and the child list.
  // They come out as 595.0, 1, "topdown=true", no key at all and [].
  const TokenPtr page = factory.read(mapOf(
      R"({"type":"Page","width":null,"masterpage":null,"options":null,"comment":null,
          "children":null})"));
  // The reference is a page read from its type alone, so the expected defaults are not spelled out
  // a second time.
  EXPECT_EQ(page->toJson(), factory.read(mapOf(R"({"type":"Page"})"))->toJson());
}

// Tokens built in code with their constructor defaults write the reader's defaults, but for the
// few defaults where the two are meant to differ.
TEST(ReaderDefaults, ConstructorDefaultsMatchTheReaderWhereTheyShould) {
  testing::DataTokenFactory factory;
  // Relies on the token types being numbered from 0 without gaps, the same numbering that
  // withTokenClass uses to find the class.
  for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
    const auto type = static_cast<TokenType>(i);
    // The lambda returns nothing, which selects the void branch of withTokenClass.
    testing::withTokenClass(type, [&]<typename X>() {
      // Classes that cannot be built without arguments compile to an empty body and are passed
      // over; the checks after the loop build tokens with arguments.
      if constexpr (std::is_default_constructible_v<X>) {
        SCOPED_TRACE(tokenTypeText(type));
        // Uses enumName, the plain name that the factory looks up again. tokenTypeText gives the
        // longer form with the "TokenType." prefix, which fits messages only.
        const JsonMap onlyType{{"type", Value(enumName(type))}};
        // One side comes from the constructor's defaults and the other from the reader's, so a
        // default changed in just one place fails for that type.
        EXPECT_EQ(dump(X().toJson()), dump(factory.read(onlyType)->toJson()));
      }
    });
  }

  // An empty child list is the one argument given, so the remaining page keys show the
  // constructor's defaults.
  EXPECT_EQ(dump(Page({}).toJson()), dump(factory.read(mapOf(R"({"type":"Page"})"))->toJson()));
  EXPECT_EQ(dump(Stylesheet({}).toJson()), R"({"type":"Stylesheet","children":[]})");

  // Document is where the two sets of defaults part, so it is checked key by key and not against
  // the reader.
  const JsonMap document = Document({}, "/out/a.pdf", "/tmp/a.pdf").toJson();
  // The constructor adds compatibility=1.7 in front and openmode=layers at the end; the reader's
  // default has only the three options between them.
  EXPECT_EQ(document.find("options")->asText(),
            "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers");
  // The reader leaves author empty, while the constructor fills it from the constant.
  EXPECT_EQ(document.find("author")->asText(), kDefaultDocumentAuthor);
  // The two paths are told apart by position alone: first the final file, then the intermediate
  // one.
  EXPECT_EQ(document.find("filename")->asText(), "/out/a.pdf");
  EXPECT_EQ(document.find("intermediate")->asText(), "/tmp/a.pdf");

  // The grid size is passed in, so 28.5 replaces the reader's 10.0; the other keys match what a
  // bare map gives.
  EXPECT_EQ(dump(Pdflib({}, 28.5).toJson()),
            normalised(R"({"type":"Pdflib","logging":false,"basepath":"","searchpath":"",
                           "showgrid":false,"gridsize":28.5,"verbose":false,"children":[]})"));
}

}  // namespace
}  // namespace pdflib::tokens
