// Characters the chosen font lacks, drawn from the carried DejaVu fonts or as a replacement mark.
#include <qpdf/QPDF.hh>
#include <regex>
#include <set>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

class FontFallbackTest : public EngineTest {
 protected:
  void carryFallbacks() {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"}) {
      std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + name,
                                 fontDir() / name);
    }
  }
  // Base font names of the fonts of page 1.
  std::set<std::string> pageFonts(const std::filesystem::path& pdf) {
    QPDF read;
    read.processFile(pdf.c_str());
    QPDFObjectHandle page = read.getAllPages().at(0);
    QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
    std::set<std::string> names;
    for (const std::string& key : fonts.getKeys()) {
      std::string base = fonts.getKey(key).getKey("/BaseFont").getName();
      names.insert(base.substr(base.find('+') + 1));
    }
    return names;
  }
  // Word boxes of page 1 as "word xMin xMax" lines.
  std::vector<std::pair<std::string, std::pair<double, double>>> words(
      const std::filesystem::path& pdf) {
    std::string html = run("pdftotext -bbox -enc UTF-8 " + quote(pdf) + " -").output;
    std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<std::pair<std::string, std::pair<double, double>>> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
      out.push_back({(*it)[3], {std::stod((*it)[1]), std::stod((*it)[2])}});
    }
    return out;
  }
};

// Store names in Polish, Greek and Cyrillic set in Vera Mono, on a line and in a text flow: the
// letters it lacks come from DejaVu Sans Mono with its widths (Vera Mono's), the text reads back
// whole, and each font is embedded as a subset.
TEST_F(FontFallbackTest, LettersTheFontLacksComeFromTheCarriedFontWithItsWidths) {
  carryFallbacks();
  const std::string line = "Łódź Αθήνα Москва";  // Vera Mono has Ł and ó only
  const std::filesystem::path pdf = file("fallback.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  const int mono = PDF_load_font(p, "Mono", 0, "unicode", "embedding=true");
  PDF_begin_page_ext(p, 595, 842, "");
  PDF_setfont(p, mono, 10);
  PDF_show_xy(p, ("Wx " + line).c_str(), 50, 800);
  const int flow = PDF_create_textflow(p, ("Wy " + line + " Wz").c_str(), 0,
                                       "fontname=Mono encoding=unicode fontsize=10");
  // 20 characters of 6.02 points fit 130 points, 23 do not: the line breaks before "Wz" only.
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 50, 600, 180, 780, "showborder=false"), "_stop");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");

  EXPECT_EQ(run("qpdf --check " + quote(pdf)).status, 0);
  const std::string text = run("pdftotext -raw -enc UTF-8 " + quote(pdf) + " -").output;
  EXPECT_NE(text.find("Wx " + line), std::string::npos) << text;
  EXPECT_NE(text.find("Wy " + line + "\nWz"), std::string::npos) << text;
  EXPECT_EQ(pageFonts(pdf),
            (std::set<std::string>{"BitstreamVeraSansMono-Roman", "DejaVuSansMono"}));
  const std::string fonts = run("pdffonts " + quote(pdf)).output;
  EXPECT_TRUE(std::regex_search(
      fonts, std::regex(R"([A-Z]{6}\+DejaVuSansMono\s+TrueType\s+\S+\s+yes yes yes)")))
      << fonts;
  // Every character advances 6.02 points, from either font: the columns stay. Words start after
  // 0, 3, 8 and 14 characters, on the line and in the flow.
  const auto placed = words(pdf);
  ASSERT_EQ(placed.size(), 9u);
  const double starts[] = {0, 3, 8, 14};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(placed[i].second.first, 50 + 6.02 * starts[i % 4], 0.1) << placed[i].first;
  }
}

// A character no carried font has is drawn as U+FFFD of a carried font and keeps its place in
// the text; info_font's fallbackfont tells which font draws a character, -1 for a replacement.
// Without the carried fonts the font's own glyph 0 stands in. Text that needs no fallback
// embeds no other font.
TEST_F(FontFallbackTest, ACharacterNoFontHasIsAReplacementThatInfoFontReports) {
  const std::filesystem::path bare = file("bare.pdf");
  ASSERT_EQ(PDF_begin_document(p, bare.c_str(), 0, ""), 1);
  int mono = PDF_load_font(p, "Mono", 0, "unicode", "embedding=true");
  EXPECT_EQ(PDF_info_font(p, mono, "fallbackfont", "unicode=65"), mono);
  EXPECT_EQ(PDF_info_font(p, mono, "fallbackfont", "unicode=261"), -1);  // ą, nothing carried
  PDF_begin_page_ext(p, 595, 842, "");
  PDF_setfont(p, mono, 10);
  PDF_show_xy(p, "Winkel Łódź", 50, 800);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(run("qpdf --check " + quote(bare)).status, 0);
  PDF_delete(p);

  carryFallbacks();
  p = PDF_new();
  PDF_set_option(p, "stringformat=utf8");
  PDF_set_option(p, ("searchpath={{" + fontDir().string() + "}}").c_str());
  const std::filesystem::path pdf = file("replaced.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  mono = PDF_load_font(p, "Mono", 0, "unicode", "embedding=true");
  const int sans = loadSans();
  EXPECT_EQ(PDF_info_font(p, mono, "fallbackfont", "unicode=65"), mono);
  const double carried = PDF_info_font(p, mono, "fallbackfont", "unicode=261");  // ą
  EXPECT_GE(carried, 0);
  EXPECT_NE(carried, mono);
  EXPECT_EQ(PDF_info_font(p, mono, "fallbackfont", "unicode=26481"), -1);  // 東
  EXPECT_EQ(PDF_info_font(p, sans, "fallbackfont", "unicode=26481"), -1);
  EXPECT_EQ(PDF_info_font(p, sans, "fallbackfont", "unicode=127822"), -1);  // an emoji
  PDF_begin_page_ext(p, 595, 842, "");
  PDF_setfont(p, sans, 10);
  PDF_show_xy(p, "Grüße aus Köln", 50, 820);
  PDF_setfont(p, mono, 10);
  PDF_show_xy(p, "Winkel 東京 Noord", 50, 800);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(run("qpdf --check " + quote(pdf)).status, 0);
  const std::string text = run("pdftotext -raw -enc UTF-8 " + quote(pdf) + " -").output;
  EXPECT_NE(text.find("Winkel 東京 Noord"), std::string::npos) << text;
  EXPECT_EQ(pageFonts(pdf), (std::set<std::string>{"LiberationSans", "BitstreamVeraSansMono-Roman",
                                                   "DejaVuSansMono"}));
  const auto placed = words(pdf);
  ASSERT_EQ(placed.size(), 6u);
  EXPECT_NEAR(placed[5].second.first, 50 + 6.02 * 10, 0.1);  // "Noord" after two marks
}

}  // namespace
}  // namespace engine_test
