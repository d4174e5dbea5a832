/*
 * Checks the JSON that tokens built in code write, as opposed to tokens read from a map. A table
 * of cases compares whole texts, and the later tests look at single properties: functions and
 * lists keep their identity, a shared child is written for each parent, a cycle is refused, and
 * framed tokens expose width and height through their interface. Tokens are compared through
 * toJson and dump, so key order and number kinds count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data_token_factory.hpp"
#include "json_fixture.hpp"
#include "pkg_core/vx_exception.hpp"

namespace pdflib::tokens {
namespace {

using std::make_shared;
using testing::dump;
using testing::normalised;

struct Case {
  const char* name;
  // Builds the token only when the loop calls it, so a failure while constructing is reported
  // under the case's name.
  std::function<TokenPtr()> token;
  const char* expected;
};

// Write rules that the defaults fixture cannot show: optional keys once set, comments at their
// place, the positional constructors.
TEST(JsonForm, WrittenFormsOfTokensBuiltInCode) {
  // Number kinds matter in these texts: the circle's x = 100 stays 100, while the fill's tint = 1
  // comes out as 1.0.
  const std::vector<Case> cases = {
      {"an empty comment is still a comment",
       [] { return make_shared<Save>(SaveFields{.comment = ""}); },
       R"({"type":"Save","comment":"","children":[]})"},
      {"a circle without radius",
       [] { return make_shared<Circle>(CircleFields{.x = 100, .y = 50}); },
       R"({"type":"Circle","x":100,"y":50,"clip":false,"children":[]})"},
      {"a fill",
       [] { return make_shared<Fill>(FillFields{.alpha = 0.5, .tint = 1, .color = "#ff0000"}); },
       R"({"type":"Fill","alpha":0.5,"tint":1.0,"color":"#ff0000","children":[]})"},
      {"a stroke whose weight is null writes null",
       [] { return make_shared<Stroke>(StrokeFields{.weight = nullptr}); },
       R"({"type":"Stroke","weight":null,"linecap":"butt","linejoin":"miter","miterLimit":4.0,
           "alpha":1.0,"tint":1.0,"color":"","dashArray":"","children":[]})"},
      {"an annotation writes its comment before its type",
       [] {
         // Only llx is given, so the other three corners have no key, while name and title appear
         // with their defaults.
         return make_shared<Annotation>(
             AnnotationFields{.llx = 1,
                              .comment = "note",
                              .annotationType = AnnotationType::Popup,
                              .children = {make_shared<Cdata>("hello")}});
       },
       R"({"type":"Annotation","llx":1,"name":"annot_0","title":"","comment":"note",
           "annotationType":"Popup",
           "children":[{"type":"CDATA","text":"hello","children":[]}]})"},
      {"a template text writes its comment before useBlock",
       [] { return make_shared<Templatetext>(TemplatetextFields{.comment = "c"}); },
       R"({"type":"Templatetext","templateName":"","name":"","flowtype":"xhtml","comment":"c",
           "useBlock":false,"children":[]})"},
      {"a border from its two constructor arguments",
       [] { return make_shared<Border>("rgba(76,175,80,0.196078)", 14.173228346456694); },
       R"j({"type":"Border","fillColor":"","borderThickness":14.173228346456694,
           "borderColor":"rgba(76,175,80,0.196078)","borderColorTop":"","borderColorBottom":"",
           "borderColorLeft":"","borderColorRight":"","children":[]})j"},
      {"a text flow with only what its callers give",
       [] {
         // The 0.0 for lly is a given value and is written; textoptions and comment are unset and
         // are not.
         return make_shared<Textflow>(TokenList{make_shared<Cdata>("x")},
                                      TextflowFields{.llx = 28.3,
                                                     .lly = 0.0,
                                                     .urx = 566.9,
                                                     .ury = 28.3,
                                                     .options = "showborder=false"});
       },
       R"({"type":"Textflow","name":"","llx":28.3,"lly":0.0,"urx":566.9,"ury":28.3,
           "rotate":0.0,"flowtype":"xhtml","options":"showborder=false",
           "children":[{"type":"CDATA","text":"x","children":[]}]})"},
      {"a text frame without x",
       [] { return make_shared<Textframe>(TextframeFields{.y = 1, .width = 2, .height = 3}); },
       R"({"type":"Textframe","name":"","y":1,"width":2,"height":3,"rotate":0.0,"fillColor":"",
           "fillAlpha":0.0,"indent":0.0,"indentLeft":0.0,"indentTop":0.0,"indentRight":0.0,
           "indentBottom":0.0,"flowtype":"xhtml","children":[]})"},
      {"a stylesheet with two definitions and no comment",
       [] {
         return make_shared<Stylesheet>(
             TokenList{make_shared<Cdata>("p {fontsize=10}"), make_shared<Cdata>("h1 {}")});
       },
       R"({"type":"Stylesheet","children":[{"type":"CDATA","text":"p {fontsize=10}","children":[]},
           {"type":"CDATA","text":"h1 {}","children":[]}]})"},
      {"a block container writes its flags always and its options when set",
       [] { return make_shared<Blocks>(BlocksFields{.options = "x=1"}); },
       R"({"type":"Blocks","bleed":0.0,"showgrid":false,"showlayout":false,"showpageboxes":false,
           "fontname":"","fontsize":10.0,"options":"x=1","children":[]})"},
      {"merged pages with options and an orientation",
       [] {
         // Setting allpages does not hide the other page keys: page 0 and an empty pages text are
         // still written beside it.
         return make_shared<Mergepdf>(MergepdfFields{
             .allpages = true, .orientation = PageOrientation::landscape, .options = "a=b"});
       },
       R"({"type":"Mergepdf","filename":"","page":0,"pages":"","allpages":true,
           "withAnnotations":false,"orientation":"landscape","options":"a=b",
           "mergeoptions":"adjustpage=true cloneboxes=true","children":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reparsing the expected text drops its line breaks and indentation but keeps key order, so a
    // key in the wrong place fails the case.
    EXPECT_EQ(dump(c.token()->toJson()), normalised(c.expected));
  }
}

TEST(JsonForm, FunctionsAndListsAreHandedOnNotCopied) {
  // The function is never called here; it only has to reach the written map as the same object.
  const Value height =
      Value::function([](generator::ScriptController&, JsonMap&) { return Value(842.0); });
  const Page page({}, {.width = "595 - 10", .height = height});
  const JsonMap written = page.toJson();
  // The expression stays a text and is not worked out to 585.
  EXPECT_EQ(written.find("width")->asText(), "595 - 10");
  EXPECT_EQ(written.find("height")->asFunction(), height.asFunction());

  // The list mixes a number, an expression and a function, and toJson must leave all three as they
  // are.
  const Value::ListPtr points = Value::list({1.0, "2 + 3", height}).asList();
  const Shape shape({.points = points});
  // Compares pointers: a copy with equal elements would fail.
  EXPECT_EQ(shape.toJson().find("points")->asList(), points);
}

TEST(JsonForm, AChildUnderTwoParentsIsWrittenTwice) {
  // Sharing is not a cycle. The writing guard remembers only the tokens being written at the
  // moment, and this one has left its path before the second text flow reaches it.
  const TokenPtr shared = make_shared<Cdata>("twice");
  const Save root({.children = {make_shared<Textflow>(TokenList{shared}),
                                make_shared<Textflow>(TokenList{shared})}});
  const JsonMap written = root.toJson();
  const JsonList& flows = *written.find("children")->asList();
  ASSERT_EQ(flows.size(), 2u);
  const Value& first = flows[0].asMap()->find("children")->asList()->front();
  const Value& second = flows[1].asMap()->find("children")->asList()->front();
  EXPECT_EQ(dump(*first.asMap()), R"({"type":"CDATA","text":"twice","children":[]})");
  // The two values are equal in content, yet the next line wants separate maps, so changing one
  // written copy leaves the other alone.
  EXPECT_EQ(first, second);
  EXPECT_NE(first.asMap(), second.asMap());
}

// A token that is its own descendant would make writing recurse without end.
TEST(JsonForm, WritingATreeWithACycleFailsClearly) {
  auto outer = make_shared<Save>();
  auto inner = make_shared<Save>(SaveFields{.children = {outer}});
  // Closes the loop outer, inner, outer. It has to be done after construction, since inner needs
  // outer to exist first.
  outer->children().push_back(inner);
  try {
    // Writing enters outer, then inner, then meets outer again while it is still on the guard's
    // path and throws. The unwinding guards take inner and outer off the path, which the last
    // check below depends on.
    outer->toJson();
    // Reached only if toJson returns, which would otherwise pass unnoticed.
    ADD_FAILURE() << "wrote a cyclic tree";
  } catch (const vx::StateError& e) {
    EXPECT_EQ(std::string(e.what()),
              "TokenType.Save: the token is its own descendant; a token tree cannot hold a cycle");
  }
  // Also breaks the ring of shared pointers, which would otherwise keep both tokens alive after
  // the test.
  outer->children().clear();
  // The failed write left nothing behind: the tree writes again once the cycle is gone.
  EXPECT_EQ(dump(outer->toJson()), R"({"type":"Save","children":[]})");
}

TEST(JsonForm, TheWidthAndHeightOfFramedTokensAreTheirFields) {
  const Value width = Value("page.width / 2");
  const Textframe frame({.width = width, .height = 20});
  // Goes through the interface on purpose, so the check covers its accessors and not the fields of
  // the concrete class.
  const ITokenWithBorder& framed = frame;
  EXPECT_EQ(framed.width(), width);
  EXPECT_EQ(framed.height(), Value(20));
  const Pdf pdf({.width = 3.5});
  EXPECT_EQ(static_cast<const ITokenWithBorder&>(pdf).width(), Value(3.5));
  // An unset height comes back as a null value through the interface, not as zero.
  EXPECT_TRUE(static_cast<const ITokenWithBorder&>(pdf).height().isNull());
}

}  // namespace
}  // namespace pdflib::tokens
