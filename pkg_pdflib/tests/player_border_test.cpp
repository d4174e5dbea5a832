// Borders, saves, transforms and annotations on the recording library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <pkg_pdflib_tokens/tokens.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using pdflib::TokenList;
using pdflib::TokenPtr;
using std::make_shared;
using testing::ElementsAreArray;

namespace {

// The calls of the Border: from its save (the one followed by the miter join) to its restore.
std::vector<std::string> borderCalls(const PlayerFixture& f) {
  // The log is copied once, so the nested loops below work on one fixed list of calls.
  const auto all = f.calls();
  std::vector<std::string> out;
  // Adding 1 to i, instead of taking 1 from size(), keeps the bound right for an empty log, where
  // size() - 1 would wrap round to a huge number.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    // A save counts as the border's when the very next call sets linejoin=0; other saves in the
    // log are passed over.
    if (all[i] != "PDF_save(h)" || all[i + 1] != "PDF_set_graphics_option(h, \"linejoin=0\")")
      continue;
    for (std::size_t j = i; j < all.size(); ++j) {
      // Queries draw nothing, so they are dropped and the expected lists need not name them.
      if (all[j].rfind("PDF_get_", 0) != 0) out.push_back(all[j]);
      // The first restore ends the copy, so a save nested inside the border would cut the result
      // short at its own restore.
      if (all[j] == "PDF_restore(h)") return out;
    }
  }
  // When the log holds no border start the list is empty. Each expected list below has at least
  // the opening calls and a restore, so a missing border fails the test.
  return out;
}

// Builds the calls expected for one red side: opacity, colour, line width, then a single stroked
// line. The width and the points go in as ready text, so they must be written as the log prints
// numbers ("1.5", "0, 49"). An empty opacity leaves out the two gstate calls.
std::vector<std::string> side(const std::string& width, const std::string& from,
                              const std::string& to, const std::string& opacity = "0.5") {
  std::vector<std::string> out;
  if (!opacity.empty()) {
    out = {"PDF_create_gstate(h, \"opacitystroke=" + opacity + "\")", "PDF_set_gstate(h, 0)"};
  }
  out.push_back("PDF_setcolor(h, \"stroke\", \"rgb\", 1, 0, 0, 0)");
  out.push_back("PDF_setlinewidth(h, " + width + ")");
  out.push_back("PDF_moveto(h, " + from + ")");
  out.push_back("PDF_lineto(h, " + to + ")");
  out.push_back("PDF_stroke(h)");
  return out;
}

// Flattens the parts into one list in the order given, so an expected log can be put together from
// the opening calls, the sides and the restore.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The first two entries are the pair that borderCalls looks for, so a change to how a border opens
// has to be made in both places.
const std::vector<std::string> kOpen = {"PDF_save(h)", "PDF_set_graphics_option(h, \"linejoin=0\")",
                                        "PDF_set_graphics_option(h, \"linecap=0\")"};

TEST(PlayerBorderTest, ABorderDrawsItsSidesInsideItsParentsBox) {
  struct Case {
    const char* name;
    // The parent gets the file path as an argument because the path depends on the temp folder of
    // a fixture that is made later, in the loop.
    std::function<TokenPtr(TokenPtr border, const std::string& file)> parent;
    std::function<TokenPtr()> border;
    bool topdown;
    std::vector<std::string> expected;
  };
  // The opacity of 0.5 is part of the colour text, and it is what side() expects by default.
  const auto halfRed = [] { return make_shared<tok::Border>("rgba(255, 0, 0, 0.5)", 2); };
  const auto image = [](TokenPtr border, const std::string& file) -> TokenPtr {
    return make_shared<tok::Image>(tok::ImageFields{
        .filename = file, .width = 100, .height = 50, .children = {std::move(border)}});
  };
  const auto frame = [](TokenPtr border, const std::string&) -> TokenPtr {
    return make_shared<tok::Textframe>(
        tok::TextframeFields{.width = 100,
                             .height = 50,
                             .textoptions = "fontname=Arial fontsize=10 encoding=unicode",
                             .children = {std::move(border), make_shared<tok::Cdata>("x")}});
  };
  // In a box of 100 by 50 with thickness 2 the lines run at half the thickness from the edge: y =
  // 1 and 49, x = 1 and 99. The upright sides go from 2 to 48, between the other two, so the
  // half-transparent strokes do not overlap in the corners.
  const auto fourSides = join({side("2", "0, 1", "100, 1"), side("2", "0, 49", "100, 49"),
                               side("2", "1, 2", "1, 48"), side("2", "99, 2", "99, 48")});
  const std::vector<Case> cases = {
      {"image on a top-down page: moved up by the height", image, halfRed, true,
       join({kOpen, {"PDF_translate(h, 0, -50)"}, fourSides, {"PDF_restore(h)"}})},
      {"text frame: not moved", frame, halfRed, true, join({kOpen, fourSides, {"PDF_restore(h)"}})},
      {"image on a bottom-up page: not moved", image, halfRed, false,
       join({kOpen, fourSides, {"PDF_restore(h)"}})},
      {"a side of thickness 0 draws no line", image,
       [] {
         // Thickness 3 puts the lines at 1.5, 48.5 and 98.5, and the right side runs from 3 to 47.
         // The left side's own 0 overrides the common 3.
         return make_shared<tok::Border>("rgba(255, 0, 0, 0.5)", 3,
                                         tok::BorderFields{.borderThicknessLeft = 0});
       },
       false,
       join({kOpen,
             side("3", "0, 1.5", "100, 1.5"),
             side("3", "0, 48.5", "100, 48.5"),
             side("3", "98.5, 3", "98.5, 47"),
             {"PDF_restore(h)"}})},
      {"a fill with its own opacity; an opaque side colour's opacity comes from its own field",
       frame,
       [] {
         // The fill covers what the sides leave free: with just a top side of 1 it goes from y = 1
         // to y = 50 over the full width of 100. It is drawn before the side, and its path returns
         // to the first corner before PDF_fill.
         return make_shared<tok::Border>("", 1,
                                         tok::BorderFields{.fillColor = "#FFFF00",
                                                           .fillAlpha = 0.25,
                                                           .borderThicknessBottom = 0,
                                                           .borderThicknessLeft = 0,
                                                           .borderThicknessRight = 0,
                                                           .borderAlphaTop = 1,
                                                           .borderColorTop = "#FF0000"});
       },
       true,
       join({kOpen,
             {"PDF_create_gstate(h, \"opacityfill=0.25\")", "PDF_set_gstate(h, 0)",
              "PDF_setcolor(h, \"fill\", \"rgb\", 1, 1, 0, 0)", "PDF_moveto(h, 0, 1)",
              "PDF_lineto(h, 100, 1)", "PDF_lineto(h, 100, 50)", "PDF_lineto(h, 0, 50)",
              "PDF_lineto(h, 0, 1)", "PDF_fill(h)"},
             side("1", "0, 0.5", "100, 0.5", "1.0"),
             {"PDF_restore(h)"}})},
      {"without a fill opacity there is no fill", frame,
       [] {
         // With a common thickness of 0 and no fillAlpha neither sides nor fill are drawn, yet the
         // save, the two options and the restore are still called.
         return make_shared<tok::Border>("rgba(255, 0, 0, 0.5)", 0,
                                         tok::BorderFields{.fillColor = "#FFFF00"});
       },
       true, join({kOpen, {"PDF_restore(h)"}})},
  };
  // A new fixture for each case gives it its own temp folder and a log without the calls of the
  // case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFixture f;
    const auto file = (f.temp / "logo.png").string();
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the play starts.
    std::ofstream(file) << "x";
    // "_stop" is PDFlib's answer for a text flow that has been placed completely, so the text
    // frame has no text left over to place.
    f.fake.answer("PDF_fit_textflow", "_stop");
    f.play(onePageScript(f.temp, {c.parent(c.border(), file)}, c.topdown));
    EXPECT_THAT(borderCalls(f), ElementsAreArray(c.expected));
  }
}

// The whole list of drawn calls is compared, so an unexpected extra call fails a case too. That is
// how the two rotations with an empty list show that nothing is called.
TEST(PlayerBorderTest, SavesAndTransformsCallTheLibraryInOrder) {
  struct Case {
    const char* name;
    std::function<TokenPtr()> token;
    std::vector<std::string> expected;
  };
  // Number fields also take expressions: ty = "2*3" reaches the library as 6. For the skew the
  // library's arguments are the fields in reverse, so sx = 10 arrives second.
  const std::vector<Case> cases = {
      {"translate",
       [] { return make_shared<tok::Translate>(tok::TranslateFields{.tx = 5, .ty = "2*3"}); },
       {"PDF_translate(h, 5, 6)"}},
      {"translate unset",
       [] { return make_shared<tok::Translate>(tok::TranslateFields{}); },
       {"PDF_translate(h, 0, 0)"}},
      {"rotate 0 calls nothing",
       [] { return make_shared<tok::Rotate>(tok::RotateFields{.angle = 0}); },
       {}},
      {"rotate unset calls nothing",
       [] { return make_shared<tok::Rotate>(tok::RotateFields{}); },
       {}},
      {"rotate 90",
       [] { return make_shared<tok::Rotate>(tok::RotateFields{.angle = 90}); },
       {"PDF_rotate(h, 90)"}},
      {"scale at its defaults still scales",
       [] { return make_shared<tok::Scale>(tok::ScaleFields{}); },
       {"PDF_scale(h, 1, 1)"}},
      {"skew: the x axis's angle goes first",
       [] { return make_shared<tok::Skew>(tok::SkewFields{.sx = 10, .sy = 0}); },
       {"PDF_skew(h, 0, 10)"}},
      {"save around its children",
       [] {
         // The rotation has to show up between the save and the restore, which proves that
         // children are played inside the saved state.
         return make_shared<tok::Save>(tok::SaveFields{
             .children = {make_shared<tok::Rotate>(tok::RotateFields{.angle = 45})}});
       },
       {"PDF_save(h)", "PDF_rotate(h, 45)", "PDF_restore(h)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFixture f;
    f.play(onePageScript(f.temp, {c.token()}));
    EXPECT_THAT(drawnCalls(f), ElementsAreArray(c.expected));
  }
}

// Both annotation types get the same fields, so the expected texts show which ones a type uses:
// the popup leaves out the title and the contents.
TEST(PlayerBorderTest, TextAndPopupAnnotationsAreMadeAndOtherTypesFail) {
  struct Case {
    const char* name;
    pdflib::AnnotationType type;
    // A default Value stands for options that are not set; the text annotation then still ends its
    // option list with the separating blank.
    pdflib::Value options;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"text: contents from the text children, a trailing blank without options",
       pdflib::AnnotationType::Text,
       {},
       "PDF_create_annotation(h, 1, 2, 3, 4, \"Text\", \"contents={a\nb} name=note title={T} \")"},
      {"popup: name and options only", pdflib::AnnotationType::Popup, "open=true",
       "PDF_create_annotation(h, 1, 2, 3, 4, \"Popup\", \"name=note open=true\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFixture f;
    // The two Cdata children become one contents text, joined by a line break: "a" and "b" give
    // "a\nb".
    auto annotation = make_shared<tok::Annotation>(tok::AnnotationFields{
        .llx = 1,
        .lly = 2,
        .urx = 3,
        .ury = 4,
        .name = "note",
        .title = "T",
        .options = c.options,
        .annotationType = c.type,
        .children = {make_shared<tok::Cdata>("a"), make_shared<tok::Cdata>("b")}});
    f.play(onePageScript(f.temp, {annotation}));
    // The contents' line break splits the call across two log lines.
    std::string all;
    // Putting the line break back between the lines restores the one call; a second call in the
    // log would also land in this text and fail the comparison.
    for (const auto& line : drawnCalls(f)) all += (all.empty() ? "" : "\n") + line;
    EXPECT_EQ(all, c.expected);
  }
  PlayerFixture f;
  auto link = make_shared<tok::Annotation>(
      tok::AnnotationFields{.annotationType = pdflib::AnnotationType::Link});
  // FAIL() returns from the test without throwing, so the catch block sees just exceptions that
  // come from the play.
  try {
    f.play(onePageScript(f.temp, {link}));
    FAIL() << "played";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unhandled annotation type AnnotationType.Link");
  }
  // The type is refused before the library is asked to create anything.
  EXPECT_TRUE(f.fake.calls("PDF_create_annotation").empty());
}

}  // namespace
