// Fonts and text as readers extract them.
#include <fstream>
#include <iterator>
#include <qpdf/QPDF.hh>
#include <regex>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

// Edges in points as pdftotext reports them, with y measured down from the top of the page: yMin
// is the upper edge.
struct Box {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The boxes of the words of page 1 from pdftotext -bbox, keyed by word.
std::map<std::string, Box> wordBoxes(const std::filesystem::path& pdf) {
  // The match iterators point into this string, so it has to be a named variable that outlives the
  // loop.
  std::string html = run("pdftotext -bbox -enc UTF-8 " + quote(pdf) + " -").output;
  std::map<std::string, Box> boxes;
  // The raw string has its own delimiter because the pattern contains a parenthesis followed by a
  // quote, which would end a plain one. Groups 1 to 4 are the edges and group 5 is the word.
  std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    // A word that occurs twice keeps its last box, so callers use words that are unique on the
    // page.
    boxes[(*it)[5]] = {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4])};
  }
  return boxes;
}

class TextTest : public EngineTest {
 protected:
  // Writes a one-page A4 document with each line's baseline starting at its x and y. The y counts
  // in the direction that pageOptions sets, so the same spot needs another number with
  // topdown=true.
  std::filesystem::path writeLines(
      const std::string& name, const std::string& pageOptions,
      const std::vector<std::tuple<std::string, double, double>>& lines) {
    std::filesystem::path pdf = file(name);
    PDF_begin_document(p, pdf.c_str(), 0, "");
    int font = loadSans();
    PDF_begin_page_ext(p, 595, 842, pageOptions.c_str());
    PDF_setfont(p, font, 12);
    for (const auto& [text, x, y] : lines) PDF_show_xy(p, text.c_str(), x, y);
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
    return pdf;
  }
};

TEST_F(TextTest, EmbedsSubsetUnicodeFontsThatReadersExtract) {
  // Covers two-byte characters, the three-byte euro sign and bullet, and an em space, which has no
  // visible shape.
  const std::string line = "Grüße é € • A\u2003B";
  std::filesystem::path pdf = writeLines("text.pdf", "", {{line, 72, 700}});

  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;
  std::string fonts = run("pdffonts " + quote(pdf)).output;
  // Six capitals and a plus sign are the tag of a subset font. The three "yes" columns of pdffonts
  // say embedded, subset and with a Unicode map.
  std::regex row(R"([A-Z]{6}\+LiberationSans\s+TrueType\s+\S+\s+yes yes yes)");
  EXPECT_TRUE(std::regex_search(fonts, row)) << fonts;

  std::string text = run("pdftotext -raw -enc UTF-8 " + quote(pdf) + " -").output;
  EXPECT_NE(text.find("Grüße é € • A B"), std::string::npos) << text;
  // Readers turn the em space into a word break; its full em width shows it was not .notdef.
  std::map<std::string, Box> words = wordBoxes(pdf);
  // An em is as wide as the font size, here 12 points.
  EXPECT_NEAR(words["B"].xMin - words["A"].xMax, 12, 0.1);

  // The subset keeps the few glyphs shown, not the whole font file.
  EXPECT_LT(std::filesystem::file_size(pdf),
            std::filesystem::file_size(fontDir() / "Sans.ttf") / 4);
}

// Pages of one size and one set of fonts are written alike, each with its own text; a page of
// another size or with another font keeps its own box and resources, before and after the others.
TEST_F(TextTest, EachPageKeepsItsOwnBoxAndFontsAmongPagesWrittenAlike) {
  std::filesystem::path pdf = file("alike.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "linearize=true compatibility=1.7");
  const int sans = loadSans();
  const int mono = PDF_load_font(p, "Mono", 0, "unicode", "embedding=true");
  struct PageCase {
    double width, height;
    int font;
    const char* text;
  };
  // The third page differs in size and the fourth in font; the fifth returns to the first page's
  // setup, so anything carried over from the odd pages would show there.
  const PageCase pages[] = {{595, 842, sans, "first"},
                            {595, 842, sans, "second"},
                            {420, 595, sans, "small"},
                            {595, 842, mono, "typed"},
                            {595, 842, sans, "fifth"}};
  for (const PageCase& page : pages) {
    PDF_begin_page_ext(p, page.width, page.height, "");
    PDF_setfont(p, page.font, 12);
    // A height of 300 lies on the smaller page as well.
    PDF_show_xy(p, page.text, 72, 300);
    PDF_end_page_ext(p, "");
  }
  PDF_end_document(p, "");

  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("File is linearized"), std::string::npos) << check.output;
  // Box and resources are read through the qpdf library, as the page text alone would not show a
  // wrong box or a surplus font.
  QPDF read;
  read.processFile(pdf.c_str());
  std::vector<QPDFObjectHandle> written = read.getAllPages();
  // The loop indexes pages by the position in written, so differing counts have to stop the test
  // here.
  ASSERT_EQ(written.size(), std::size(pages));
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(pages[i].text);
    // The cast to int matters: std::to_string on the double 595 would give "595.000000", which the
    // array in the file does not contain.
    EXPECT_EQ(written[i].getKey("/MediaBox").unparse(),
              "[ 0 0 " + std::to_string(static_cast<int>(pages[i].width)) + " " +
                  std::to_string(static_cast<int>(pages[i].height)) + " ]");
    QPDFObjectHandle fonts = written[i].getKey("/Resources").getKey("/Font");
    // Exactly one font: the typed page must not list Sans too, nor the others Mono.
    ASSERT_EQ(fonts.getKeys().size(), 1u);
    const std::string base = fonts.getKey(*fonts.getKeys().begin()).getKey("/BaseFont").getName();
    EXPECT_NE(base.find(pages[i].font == mono ? "Mono" : "Sans"), std::string::npos) << base;
    const std::string text = run("pdftotext -f " + std::to_string(i + 1) + " -l " +
                                 std::to_string(i + 1) + " " + quote(pdf) + " -")
                                 .output;
    EXPECT_NE(text.find(pages[i].text), std::string::npos) << text;
  }
}

// The font file and its Unicode map are compressed by the engine and kept as they are by the
// linearizing writer, which would otherwise compress a font again for every page using it.
TEST_F(TextTest, FontStreamsAreFlateCompressedInALinearizedFile) {
  std::filesystem::path pdf = file("linearized.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "linearize=true objectstreams=other compatibility=1.7");
  int font = loadSans();
  // Three pages use the one font, the case in which a font could be compressed again for each
  // page.
  for (int i = 0; i < 3; ++i) {
    PDF_begin_page_ext(p, 595, 842, "");
    PDF_setfont(p, font, 12);
    PDF_show_xy(p, ("Page " + std::to_string(i + 1)).c_str(), 72, 700);
    PDF_end_page_ext(p, "");
  }
  PDF_end_document(p, "");

  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("File is linearized"), std::string::npos) << check.output;
  const std::string objects = run("qpdf --json=1 --json-key=objects " + quote(pdf)).output;
  for (const char* key : {"/FontFile2", "/ToUnicode"}) {
    std::smatch reference;
    // The JSON shows a reference as, say, "12 0 R"; the group captures the object number, with
    // which qpdf is then asked for the object itself.
    ASSERT_TRUE(std::regex_search(objects, reference,
                                  std::regex("\"" + std::string(key) + "\": \"([0-9]+) 0 R\"")))
        << key;
    const std::string object = reference[1];
    const std::string dictionary = run("qpdf --show-object=" + object + " " + quote(pdf)).output;
    EXPECT_NE(dictionary.find("/Filter /FlateDecode"), std::string::npos) << key << dictionary;
    // qpdf undoes the filters named in the dictionary. Data compressed a second time without being
    // declared would still be compressed here and fail the checks below.
    const std::string decoded =
        run("qpdf --show-object=" + object + " --filtered-stream-data " + quote(pdf)).output;
    if (std::string(key) == "/FontFile2") {
      // The explicit length is needed because the literal starts with a zero byte, at which a
      // string built from the pointer alone would end.
      EXPECT_EQ(decoded.substr(0, 4), std::string("\0\1\0\0", 4));  // a TrueType file
      std::smatch length;
      ASSERT_TRUE(std::regex_search(dictionary, length, std::regex("/Length1 ([0-9]+)")));
      // /Length1 states the size of the font program before compression, so it has to match the
      // decoded data.
      EXPECT_EQ(decoded.size(), std::stoul(length[1]));
    } else {
      // beginbfchar opens a list of single code mappings in a Unicode map.
      EXPECT_NE(decoded.find("beginbfchar"), std::string::npos) << decoded;
    }
  }
  std::string text = run("pdftotext -enc UTF-8 " + quote(pdf) + " -").output;
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
}

// Text objects are shared by consecutive lines and closed around other drawing.
TEST_F(TextTest, TextBetweenGraphicsStaysValidContent) {
  std::filesystem::path pdf = file("mixed.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "");
  int font = loadSans();
  PDF_begin_page_ext(p, 200, 200, "");
  PDF_setfont(p, font, 20);
  PDF_show_xy(p, "Ab", 10, 150);
  // Setting a colour and building a path come between two text lines: path operators are not
  // allowed inside a text object, so it has to be closed first and a new one begun for "Cd".
  PDF_setcolor(p, "fill", "rgb", 1, 0, 0, 0);
  PDF_moveto(p, 100, 100);
  PDF_lineto(p, 190, 100);
  PDF_lineto(p, 190, 190);
  PDF_fill(p);
  PDF_show_xy(p, "Cd", 10, 100);
  // The size changes between two consecutive lines, with no other drawing in between.
  PDF_setfont(p, font, 10);
  PDF_show_xy(p, "Ef", 10, 50);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  Raster raster = Raster::render(pdf);  // fails on content errors
  // The triangle's slanted edge is y = x, so (180, 110) is well inside it.
  EXPECT_TRUE(near(raster.at(180, 110), {255, 0, 0}));
  std::string text = run("pdftotext -raw " + quote(pdf) + " -").output;
  EXPECT_NE(text.find("Ab\nCd\nEf"), std::string::npos) << text;
}

// Codes that are string delimiters or line ends in a literal string: ( ) and backslash are
// Latin-1 characters' own codes, line feed and carriage return the 63rd and 64th spare codes,
// which the Cyrillic capitals and small letters reach.
TEST_F(TextTest, CodesThatLookLikeStringDelimitersSurvive) {
  std::string cyrillic;
  // U+0410 to U+044F are 64 letters, just enough to reach the 63rd and 64th spare codes. Each
  // takes two bytes in UTF-8: U+0410 becomes D0 90.
  for (char32_t cp = 0x410; cp < 0x450; ++cp) {
    cyrillic += static_cast<char>(0xC0 | (cp >> 6));
    cyrillic += static_cast<char>(0x80 | (cp & 0x3F));
  }
  // The parentheses and the backslash stand between letters, so a lost or doubled escape would
  // change the line that is searched for.
  const std::string line = "x(E)F\\y " + cyrillic;
  std::filesystem::path pdf = writeLines("escapes.pdf", "", {{line, 20, 700}});
  EXPECT_EQ(run("qpdf --check " + quote(pdf)).status, 0);
  std::string text = run("pdftotext -raw -enc UTF-8 " + quote(pdf) + " -").output;
  // The whole line is compared, so one wrong code among the letters is enough to fail.
  EXPECT_NE(text.find(line), std::string::npos) << text;
}

// Characters of one font beyond a simple font's 255 codes: the text goes on in more simple
// fonts, one byte per glyph, each embedded and subset, extracted and drawn as written.
TEST_F(TextTest, ManyCharactersSplitIntoSimpleFontsOfOneBytePerGlyph) {
  int font = loadSans();
  std::vector<std::string> lines;
  std::string current;
  int count = 0;
  // Collects up to 270 characters, more than one simple font can hold. Staying below U+0500 keeps
  // each at two bytes in UTF-8, which is all that the two lines building current can encode.
  for (char32_t cp = 0x100; count < 270 && cp < 0x500; ++cp) {
    // No positive glyph number means that the font lacks the character; it is skipped, as it could
    // not be drawn or extracted.
    if (PDF_info_font(p, font, "cid", ("unicode=" + std::to_string(cp)).c_str()) <= 0) continue;
    current += static_cast<char>(0xC0 | (cp >> 6));
    current += static_cast<char>(0x80 | (cp & 0x3F));
    // Forty characters make a line: 270 give six full lines, and the remaining 30 go into the last
    // one with the ASCII words.
    if (++count % 40 == 0) {
      lines.push_back(current);
      current.clear();
    }
  }
  lines.push_back(current + " Hello world");
  // Used for both documents, so the two probe pages differ in nothing but the engine handle and
  // what was written before them.
  auto writeProbe = [](PDF* engine, int probeFont) {
    PDF_begin_page_ext(engine, 200, 100, "");
    PDF_setfont(engine, probeFont, 30);
    PDF_show_xy(engine, "Ab€ç", 10, 40);
    PDF_end_page_ext(engine, "");
  };

  std::filesystem::path pdf = file("many.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "linearize=true objectstreams=other compatibility=1.7");
  PDF_begin_page_ext(p, 595, 842, "");
  PDF_setfont(p, font, 9);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The lines are 14 points apart, enough for a 9-point font: the first is at 800, the seventh
    // at 716.
    PDF_show_xy(p, lines[i].c_str(), 20, 800 - 14 * static_cast<double>(i));
  }
  PDF_end_page_ext(p, "");
  PDF_begin_page_ext(p, 595, 842, "");
  std::string flowText;
  // The same lines go through a textflow on the second page, so the split into fonts is tested on
  // both ways of writing text.
  for (const std::string& line : lines) flowText += line + "\n";
  int flow =
      PDF_create_textflow(p, flowText.c_str(), 0, "fontname=Sans encoding=unicode fontsize=9");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 20, 20, 575, 820, ""), "_stop");
  PDF_end_page_ext(p, "");
  writeProbe(p, font);  // A, b and ç no longer find their codes free in the full first font
  PDF_end_document(p, "");

  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;
  const std::string fonts = run("pdffonts " + quote(pdf)).output;
  const std::regex row(R"([A-Z]{6}\+LiberationSans\s+TrueType\s+\S+\s+yes yes yes)");
  // Counts the matching rows: exactly two subsets are expected, as 270 characters overflow one
  // font but not two, and the textflow has to reuse those of the first page.
  EXPECT_EQ(
      std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), row), std::sregex_iterator()),
      2)
      << fonts;
  for (int page : {1, 2}) {
    std::string text = run("pdftotext -raw -enc UTF-8 -f " + std::to_string(page) + " -l " +
                           std::to_string(page) + " " + quote(pdf) + " -")
                           .output;
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // One byte per glyph: ASCII text stands in the content as it reads.
  std::filesystem::path plain = file("plain.pdf");
  // The streams are unpacked into a copy so that the page content can be searched as plain bytes.
  ASSERT_EQ(run("qpdf --stream-data=uncompress --object-streams=disable " + quote(pdf) + " " +
                quote(plain))
                .status,
            0);
  std::ifstream in(plain, std::ios::binary);
  // The extra parentheses around the first iterator keep the compiler from reading this as a
  // function declaration.
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tj shows a single string and TJ an array of strings; the words have to appear at the end of
  // both forms.
  EXPECT_NE(raw.find("Hello world) Tj"), std::string::npos);
  EXPECT_NE(raw.find("Hello world)] TJ"), std::string::npos);

  // The probe in the second simple font draws the same glyphs as in a document of its own.
  std::filesystem::path single = file("single.pdf");
  // A fresh engine has no fonts filled by earlier text. It needs its own options too: the probe
  // text is UTF-8, and Sans is found through the search path.
  PDF* other = PDF_new();
  PDF_set_option(other, "stringformat=utf8");
  PDF_set_option(other, ("searchpath={{" + fontDir().string() + "}}").c_str());
  PDF_begin_document(other, single.c_str(), 0, "");
  writeProbe(other, PDF_load_font(other, "Sans", 0, "unicode", "embedding=true"));
  PDF_end_document(other, "");
  PDF_delete(other);
  // At 72 dpi one pixel is one point, so equal pages give images that are equal byte for byte.
  auto gray = [](const std::filesystem::path& from, int page) {
    return run("pdftoppm -gray -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) +
               " " + quote(from))
        .output;
  };
  const std::string probe = gray(pdf, 3);
  // The 200 x 100 page gives 20000 bytes of pixels plus a header. Without this check, two failed
  // runs with the same short output would compare as equal.
  EXPECT_GT(probe.size(), 200u * 100u);
  // Compared inside EXPECT_TRUE so that a failure does not print the binary image data.
  EXPECT_TRUE(probe == gray(single, 1)) << "the probe draws other glyphs";
}

// One baseline, two coordinate systems: the text lands on the same spot and stays upright.
TEST_F(TextTest, PlacesTextOnTopDownAndBottomUpPages) {
  // On a page 842 high, the baselines 700 and 100 from the bottom are 142 and 742 from the top.
  std::map<std::string, Box> bottomUp =
      wordBoxes(writeLines("bottomup.pdf", "", {{"Links", 72, 700}, {"Rechts", 400, 100}}));
  std::map<std::string, Box> topDown = wordBoxes(
      writeLines("topdown.pdf", "topdown=true", {{"Links", 72, 142}, {"Rechts", 400, 742}}));
  for (const char* word : {"Links", "Rechts"}) {
    SCOPED_TRACE(word);
    // The map's index operator would add an empty box for a missing word, and two empty boxes
    // would compare as equal; the counts rule that out first.
    ASSERT_EQ(bottomUp.count(word), 1u);
    ASSERT_EQ(topDown.count(word), 1u);
    EXPECT_NEAR(topDown[word].xMin, bottomUp[word].xMin, 0.01);
    EXPECT_NEAR(topDown[word].yMin, bottomUp[word].yMin, 0.01);
    EXPECT_NEAR(topDown[word].xMax, bottomUp[word].xMax, 0.01);
  }
  // Baseline 700 from the bottom is 142 from the top; the box hangs from the ascender.
  EXPECT_NEAR(bottomUp["Links"].xMin, 72, 0.5);
  // With y counted from the top, the baseline at 142 lies between the box's edges: the ascender
  // above it, the descender below.
  EXPECT_GT(bottomUp["Links"].yMax, 142);
  EXPECT_LT(bottomUp["Links"].yMin, 142);
  // The box is as high as ascender and descender together: 12 x 1.117 is about 13.4 points.
  EXPECT_NEAR(bottomUp["Links"].yMax - bottomUp["Links"].yMin, 12 * (0.905 + 0.212), 0.5);
}

TEST_F(TextTest, FontOutlineNamesAFileInTheSearchPath) {
  // Ties the name ArialBold to a file given without a folder; the path expected below shows that
  // it was found in the font directory.
  PDF_set_option(p, "fontoutline={{ArialBold}={SansBold.ttf}}");
  int bold = PDF_load_font(p, "ArialBold", 0, "unicode", "embedding=true");
  ASSERT_GE(bold, 0);
  // Loading the same font again gives the same handle, while another font gets one of its own.
  EXPECT_EQ(PDF_load_font(p, "ArialBold", 0, "unicode", "embedding=true"), bold);
  EXPECT_NE(PDF_load_font(p, "Mono", 0, "unicode", ""), bold);
  EXPECT_EQ(
      std::string(PDF_get_string(p, static_cast<int>(PDF_info_font(p, bold, "fontfile", "")), "")),
      (fontDir() / "SansBold.ttf").string());

  std::filesystem::path pdf = file("bold.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "");
  PDF_begin_page_ext(p, 200, 100, "");
  PDF_setfont(p, bold, 10);
  PDF_show_xy(p, "Vet", 10, 50);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  // The embedded font carries the name from the file, not the ArialBold it was loaded under.
  EXPECT_NE(run("pdffonts " + quote(pdf)).output.find("+LiberationSans-Bold"), std::string::npos);
}

TEST_F(TextTest, FontMetricsPerUnitSizeOrAtAGivenSize) {
  int font = loadSans();
  // Without a fontsize option the metrics are fractions of the font size; with fontsize=10 the
  // ascender of 0.905 becomes 9.053.
  struct Case {
    const char* keyword;
    const char* options;
    double expected;
  } cases[] = {
      {"ascender", "", 0.905}, {"descender", "", -0.212},          {"capheight", "", 0.688},
      {"xheight", "", 0.528},  {"ascender", "fontsize=10", 9.053}, {"italicangle", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.options);
    // The expected values are rounded to three decimals, which the tolerance allows for.
    EXPECT_NEAR(PDF_info_font(p, font, c.keyword, c.options), c.expected, 0.002);
  }
  EXPECT_GT(PDF_info_font(p, font, "numglyphs", ""), 2000);
}

TEST_F(TextTest, EveryFontKeywordOfTheExpressionContextAnswers) {
  int font = loadSans();
  const char* numbers[] = {
      "cid",        "cidfont",     "fallbackfont", "linegap",   "replacementchar", "standardfont",
      "symbolfont", "unicodefont", "weight",       "willembed", "willsubset"};
  for (const char* keyword : numbers) {
    SCOPED_TRACE(keyword);
    // Here it is enough that each keyword is accepted; a few of the values are checked below.
    EXPECT_NO_THROW(PDF_info_font(p, font, keyword, ""));
  }
  // Without a character to look up there is no glyph to name, hence -1; code 65, the letter A, has
  // one.
  EXPECT_EQ(PDF_info_font(p, font, "cid", ""), -1);
  EXPECT_GT(PDF_info_font(p, font, "cid", "unicode=65"), 0);
  EXPECT_EQ(PDF_info_font(p, font, "weight", ""), 400);
  struct Text {
    const char* keyword;
    const char* options;
    const char* expected;
  } texts[] = {{"encoding", "api", "unicode"},
               {"fonttype", "", "TrueType (CID)"},
               {"outlineformat", "", "TrueType"},
               {"fontstyle", "", "normal"},
               {"codepagelist", "", ""}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.keyword);
    // For text values PDF_info_font returns a string index, which PDF_get_string turns into the
    // text.
    EXPECT_EQ(std::string(PDF_get_string(
                  p, static_cast<int>(PDF_info_font(p, font, t.keyword, t.options)), "")),
              t.expected);
  }
  EXPECT_NO_THROW(PDF_info_font(p, font, "fontname", "full"));
}

}  // namespace
}  // namespace engine_test
