// Text flows as readers see them: word positions from pdftotext -bbox, fonts from pdffonts.
#include <regex>
#include <vector>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

struct Word {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // top-left origin, as pdftotext gives them
};

std::vector<Word> words(const std::filesystem::path& pdf, int page = 1) {
  std::string n = std::to_string(page);
  std::string html =
      run("pdftotext -bbox -enc UTF-8 -f " + n + " -l " + n + " " + quote(pdf) + " -").output;
  std::vector<Word> found;
  std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    found.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4])});
  }
  return found;
}

const Word* find(const std::vector<Word>& all, const std::string& text) {
  for (const Word& w : all) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

class TextflowTest : public EngineTest {
 protected:
  void begin(const std::string& name, const std::string& pageOptions = "") {
    pdf_ = file(name);
    ASSERT_EQ(PDF_begin_document(p, pdf_.c_str(), 0, ""), 1);
    PDF_begin_page_ext(p, 595, 842, pageOptions.c_str());
  }
  void end() {
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
    CommandResult check = run("qpdf --check " + quote(pdf_));
    EXPECT_EQ(check.status, 0) << check.output;
  }
  std::filesystem::path pdf_;
};

// A stylesheet macro as the document player writes it: paragraphs on their lines, one leading
// apart, starting one leading below the box top, the font embedded as a subset.
TEST_F(TextflowTest, MacroParagraphsStackByTheirLeading) {
  begin("flow.pdf");
  std::string text =
      "<macro {\np {fontname=Sans fontsize=10 leading=12 encoding=unicode charref=true} "
      "h1 {fontname=SansBold fontsize=14 leading=16 encoding=unicode}\n}>"
      "<&h1>Heading\n<&p>First paragraph\n<&p>Grüße&#x2003;-&#x2003;2 / 7";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "begoptlistchar=0x3c");
  ASSERT_GE(flow, 0);
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 50, 100, 400, 800, "showborder=false"), "_stop");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 3);
  end();

  std::vector<Word> all = words(pdf_);
  const Word* heading = find(all, "Heading");
  const Word* first = find(all, "First");
  const Word* greeting = find(all, "Grüße");
  ASSERT_TRUE(heading && first && greeting) << run("pdftotext -bbox " + quote(pdf_) + " -").output;
  // Baselines at 42+16, +12, +12 from the page top; word boxes end a descender below them.
  EXPECT_NEAR(heading->xMin, 50, 0.5);
  EXPECT_NEAR(first->xMin, 50, 0.5);
  EXPECT_GT(heading->yMax, 58);
  EXPECT_LT(heading->yMax, 62);
  EXPECT_NEAR(first->yMax - heading->yMax, 12, 1.5);
  EXPECT_NEAR(greeting->yMax - first->yMax, 12, 0.1);
  // The character references became em spaces: the hyphen stands apart from the numbers.
  ASSERT_NE(find(all, "-"), nullptr);
  EXPECT_NEAR(find(all, "-")->xMin - greeting->xMax, 10, 0.5);

  std::string fonts = run("pdffonts " + quote(pdf_)).output;
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+LiberationSans-Bold\s)"))) << fonts;
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+LiberationSans\s)"))) << fonts;
}

// Each alignment places a short line against its side of the box.
TEST_F(TextflowTest, AlignmentPlacesLinesInTheBox) {
  begin("align.pdf");
  const std::vector<std::pair<std::string, double>> cases = {
      {"left", 700}, {"center", 650}, {"right", 600}};
  for (const auto& [alignment, y] : cases) {
    std::string options = "fontname=Sans encoding=unicode fontsize=12 alignment=" + alignment;
    int flow = PDF_create_textflow(p, alignment.c_str(), 0, options.c_str());
    EXPECT_STREQ(PDF_fit_textflow(p, flow, 100, y - 40, 300, y, ""), "_stop");
  }
  end();
  std::vector<Word> all = words(pdf_);
  ASSERT_TRUE(find(all, "left") && find(all, "center") && find(all, "right"));
  EXPECT_NEAR(find(all, "left")->xMin, 100, 0.5);
  EXPECT_NEAR((find(all, "center")->xMin + find(all, "center")->xMax) / 2, 200, 0.5);
  EXPECT_NEAR(find(all, "right")->xMax, 300, 0.5);
}

// Long text wraps at blanks inside the box width; a fit that runs out of room says so and the
// next fit continues with the rest.
TEST_F(TextflowTest, WrapsAndContinuesInTheNextBox) {
  begin("wrap.pdf");
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "word" + std::to_string(i) + " ";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "fontname=Sans encoding=unicode fontsize=10");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 100, 700, 250, 745, ""), "_boxfull");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 4);
  double endY = PDF_info_textflow(p, flow, "textendy");
  EXPECT_NEAR(endY, 745 - 40, 1e-6);
  int reason = static_cast<int>(PDF_info_textflow(p, flow, "returnreason"));
  EXPECT_STREQ(PDF_get_string(p, reason, ""), "_boxfull");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 300, 100, 450, 745, ""), "_stop");
  EXPECT_EQ(PDF_info_textflow(p, flow, "totallines"),
            4 + PDF_info_textflow(p, flow, "boxlinecount"));
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 300, 100, 450, 745, ""), "_stop");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 0);
  end();

  std::vector<Word> all = words(pdf_);
  ASSERT_EQ(all.size(), 30u);
  for (const Word& w : all) {
    bool firstBox = w.xMin < 275;
    EXPECT_GE(w.xMin, firstBox ? 99.5 : 299.5) << w.text;
    EXPECT_LE(w.xMax, firstBox ? 250.5 : 450.5) << w.text;
  }
  // Reading order: word1 starts the first box, the words after the fourth line the second.
  EXPECT_LT(find(all, "word1")->xMin, 275);
  EXPECT_GT(find(all, "word30")->xMin, 275);
}

// Sticker text: a top-down page, a frame moved into place, text shrunk until it fits and centred
// vertically between the cap height and the descender.
TEST_F(TextflowTest, AutoFitShrinksIntoATopDownFrame) {
  begin("sticker.pdf", "topdown=true");
  PDF_save(p);
  PDF_translate(p, 100, 200);
  PDF_rotate(p, 0);
  std::string text =
      "<macro {\np {fontname=Sans fontsize=16 leading=16 encoding=unicode charref=true}\n}>"
      "<&p>Store 0042 Main Street\n<&p>Route 7";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "begoptlistchar=0x3c alignment=center");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 2, 2, 118, 40,
                                "showborder=false fitmethod=auto verticalalign=center "
                                "firstlinedist=capheight lastlinedist=descender"),
               "_stop");
  double scale = PDF_info_textflow(p, flow, "fontscale");
  EXPECT_LT(scale, 1);
  EXPECT_GT(scale, 0.3);
  EXPECT_NEAR(PDF_info_textflow(p, flow, "lastfontsize"), 16 * scale, 1e-9);
  PDF_restore(p);
  end();

  std::vector<Word> all = words(pdf_);
  ASSERT_EQ(all.size(), 6u);
  double top = 1e9, bottom = 0;
  for (const Word& w : all) {
    EXPECT_GE(w.xMin, 101.5) << w.text;
    EXPECT_LE(w.xMax, 218.5) << w.text;
    top = std::min(top, w.yMin);
    bottom = std::max(bottom, w.yMax);
  }
  // The cap height touches the frame top at 202; word boxes reach the higher ascender.
  EXPECT_GE(top, 198);
  EXPECT_LE(bottom, 240.5);
  // Centred lines: "Route" and "7" around the frame's middle.
  EXPECT_NEAR((find(all, "Route")->xMin + find(all, "7")->xMax) / 2, 160, 0.5);
}

// Justified text fills the line up to the right edge except on the paragraph's last line.
TEST_F(TextflowTest, JustifiedLinesReachTheRightEdge) {
  begin("justify.pdf");
  std::string text =
      "<fontname=Sans encoding=unicode fontsize=10 alignment=justify maxspacing=5000>"
      "aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll<lastalignment=left>\n";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 100, 600, 200, 800, ""), "_stop");
  end();
  std::vector<Word> all = words(pdf_);
  ASSERT_EQ(all.size(), 12u);
  EXPECT_NEAR(find(all, "aaa")->xMin, 100, 0.5);
  double lastY = all.back().yMax;
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    // Every line's last word but on the last line ends at the right edge.
    if (all[i + 1].yMax > all[i].yMax + 1 && all[i].yMax < lastY) {
      EXPECT_NEAR(all[i].xMax, 200, 0.5) << all[i].text;
    }
  }
  EXPECT_LT(all.back().xMax, 195);
}

// Matchboxes fill behind their text and answer where they are.
TEST_F(TextflowTest, MatchboxesAreDrawnAndQueried) {
  begin("matchbox.pdf");
  std::string text =
      "<fontname=Sans encoding=unicode fontsize=20>Plain "
      "<matchbox={name=hit fillcolor={rgb 1 0 0} boxheight={ascender descender}}>MMMM"
      "<matchbox=end> after";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 100, 500, 500, 600, ""), "_stop");
  EXPECT_EQ(PDF_info_matchbox(p, "*", 0, 0, "count"), 1);
  int name = static_cast<int>(PDF_info_matchbox(p, "*", 0, 1, "name"));
  EXPECT_STREQ(PDF_get_string(p, name, ""), "hit");
  EXPECT_EQ(PDF_info_matchbox(p, "hit", 0, 0, "count"), 1);
  EXPECT_EQ(PDF_info_matchbox(p, "hit", 0, 1, "exists"), 1);
  EXPECT_EQ(PDF_info_matchbox(p, "hit", 0, 2, "exists"), 0);
  double x1 = PDF_info_matchbox(p, "hit", 0, 1, "x1");
  double y1 = PDF_info_matchbox(p, "hit", 0, 1, "y1");
  double y4 = PDF_info_matchbox(p, "hit", 0, 1, "y4");
  double width = PDF_info_matchbox(p, "hit", 0, 1, "width");
  EXPECT_GT(x1, 150);
  EXPECT_GT(width, 50);
  EXPECT_LT(y1, 580);  // below the baseline (600 - leading 20)
  EXPECT_GT(y4, 590);
  EXPECT_NEAR(PDF_info_matchbox(p, "hit", 0, 1, "height"), y4 - y1, 1e-9);
  end();

  Raster raster = Raster::render(pdf_);
  // Under the descenders of the box: red; next to it: white.
  EXPECT_TRUE(near(raster.at(x1 + 2, y1 + 1), {255, 0, 0}));
  EXPECT_TRUE(near(raster.at(x1 + width + 40, y1 + 1), {255, 255, 255}));
}

// Result keywords for the page break command and a box that holds no line, and rewinding.
TEST_F(TextflowTest, ResultKeywordsAndRewind) {
  begin("reasons.pdf");
  int flow =
      PDF_create_textflow(p, "one<nextpage>two", 0, "fontname=Sans encoding=unicode fontsize=10");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 100, 100, ""), "_nextpage");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 100, 5, ""), "_boxempty");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 0, 100, ""), "_boxempty");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 100, 100, "blind"), "_stop");
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 100, 100, "rewind=1"), "_nextpage");
  int text = static_cast<int>(PDF_info_textflow(p, flow, "fittext"));
  EXPECT_STREQ(PDF_get_string(p, text, ""), "one");
  end();
}

// Runs through the C interface: the words of the same flow written as one text land where they
// did; a flow done and read anew for a rewind is read from its runs.
TEST_F(TextflowTest, RunsPlaceTheirWordsAsTheWrittenText) {
  begin("runs.pdf");
  const std::string macros =
      "p {fontname=Sans fontsize=10 leading=12 encoding=unicode charref=true}";
  // Lists between "[" and "]" here, so that the text can show "<" and ">".
  const std::string text = "[macro {" + macros + "}][&p][fontsize=14]Kop &amp; <x>\n[&p]" +
                           "Regel[leading=30]\ntwee[underline]drie";
  int written = PDF_create_textflow(p, text.c_str(), 0, "begoptlistchar=0x5b endoptlistchar=0x5d");
  ASSERT_GE(written, 0) << PDF_get_errmsg(p);
  EXPECT_STREQ(PDF_fit_textflow(p, written, 50, 50, 400, 400, ""), "_stop");
  PDF_end_page_ext(p, "");
  PDF_begin_page_ext(p, 595, 842, "");
  const PDF_textflow_option macro[] = {{"&p", nullptr}};
  const PDF_textflow_option size[] = {{"fontsize", "14"}};
  const PDF_textflow_option leading[] = {{"leading", "30"}};
  const PDF_textflow_run runs[] = {{macro, 1, nullptr, nullptr},
                                   {size, 1, nullptr, "Kop &amp; <x>\n"},
                                   {macro, 1, nullptr, "Regel"},
                                   {leading, 1, nullptr, "\ntwee"},
                                   {nullptr, 0, "underline", "drie"}};
  int flow = PDF_create_textflow_runs(p, runs, 5, macros.c_str(), "");
  ASSERT_GE(flow, 0) << PDF_get_errmsg(p);
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 50, 50, 400, 400, ""), "_stop");
  const int placed = static_cast<int>(PDF_info_textflow(p, flow, "fittext"));
  EXPECT_STREQ(PDF_get_string(p, placed, ""), "Kop & <x>\nRegel\ntweedrie");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 3);
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 50, 50, 400, 400, "rewind=1 blind"), "_stop");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 3);
  end();
  const std::vector<Word> expected = words(pdf_, 1);
  const std::vector<Word> got = words(pdf_, 2);
  ASSERT_EQ(got.size(), expected.size());
  ASSERT_GE(got.size(), 4u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, expected[i].text);
    EXPECT_NEAR(got[i].xMin, expected[i].xMin, 0.01) << got[i].text;
    EXPECT_NEAR(got[i].yMax, expected[i].yMax, 0.01) << got[i].text;
  }
}

// A line longer than the pieces its string and placed text are gathered in, with characters
// that are escaped or take several bytes, comes out whole in the page and in the placed text.
TEST_F(TextflowTest, ALongLineComesOutWhole) {
  begin("long-line.pdf");
  std::string text;
  for (int i = 0; i < 120; ++i) text += "\u00e9(\u20ac\\";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "fontname=Sans encoding=unicode fontsize=2");
  ASSERT_GE(flow, 0) << PDF_get_errmsg(p);
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 20, 20, 580, 800, ""), "_stop");
  const int placed = static_cast<int>(PDF_info_textflow(p, flow, "fittext"));
  EXPECT_EQ(PDF_get_string(p, placed, ""), text);
  end();
  const std::vector<Word> got = words(pdf_, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, text);
}

TEST_F(TextflowTest, RunsFailAsTheWrittenTextDoes) {
  PDF_set_option(p, "errorpolicy=return");
  begin("runs-errors.pdf");
  const char* create = "fontname=Sans encoding=unicode fontsize=9";
  const PDF_textflow_option bogus[] = {{"bogus", "1"}};
  const PDF_textflow_run item[] = {{bogus, 1, nullptr, "x"}};
  EXPECT_EQ(PDF_create_textflow_runs(p, item, 1, nullptr, create), -1);
  EXPECT_STREQ(PDF_get_errmsg(p), "PDF_create_textflow_runs: Unknown option 'bogus'");
  const PDF_textflow_run list[] = {{nullptr, 0, "fontsize=0", "x"}};
  EXPECT_EQ(PDF_create_textflow_runs(p, list, 1, nullptr, create), -1);
  EXPECT_STREQ(PDF_get_errmsg(p), "PDF_create_textflow_runs: Option 'fontsize' must be positive");
  const PDF_textflow_option unknown[] = {{"&q", nullptr}};
  const PDF_textflow_run macro[] = {{unknown, 1, nullptr, "x"}};
  EXPECT_EQ(PDF_create_textflow_runs(p, macro, 1, "p {fontsize=9}", create), -1);
  EXPECT_STREQ(PDF_get_errmsg(p), "PDF_create_textflow_runs: Unknown macro 'q'");
  EXPECT_EQ(PDF_create_textflow_runs(p, nullptr, 1, nullptr, create), -1);
  EXPECT_EQ(PDF_create_textflow_runs(p, item, -1, nullptr, create), -1);
  EXPECT_EQ(PDF_create_textflow_runs(nullptr, item, 1, nullptr, create), -1);
  EXPECT_GE(PDF_create_textflow_runs(p, nullptr, 0, nullptr, create), 0) << PDF_get_errmsg(p);
  end();
}

TEST_F(TextflowTest, ErrorsNameTheFunction) {
  PDF_set_option(p, "errorpolicy=return");
  begin("errors.pdf");
  EXPECT_EQ(PDF_create_textflow(p, "<bogus=1>x", 0, "fontname=Sans encoding=unicode fontsize=9"),
            -1);
  EXPECT_STREQ(PDF_get_errmsg(p), "PDF_create_textflow: Unknown option 'bogus'");
  EXPECT_STREQ(PDF_fit_textflow(p, 99, 0, 0, 10, 10, ""), "");
  EXPECT_STREQ(PDF_get_errmsg(p), "PDF_fit_textflow: Unknown textflow handle 99");
  EXPECT_EQ(PDF_info_textflow(p, 99, "textendx"), -1);
  int flow = PDF_create_textflow(p, "x", 0, "fontname=Sans encoding=unicode fontsize=9");
  EXPECT_EQ(PDF_info_textflow(p, flow, "nonsense"), -1);
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 10, 10, "fitmethod=squeeze"), "");
  end();
  // The flows of a finished document are gone once the next document makes its own.
  begin("next.pdf");
  int next = PDF_create_textflow(p, "y", 0, "fontname=Sans encoding=unicode fontsize=9");
  EXPECT_GT(next, flow);
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 100, 100, ""), "");
  EXPECT_STREQ(PDF_fit_textflow(p, next, 0, 0, 100, 100, ""), "_stop");
  // A deleted flow is gone; the others keep their handles, and a handle is deleted only once.
  int other = PDF_create_textflow(p, "z", 0, "fontname=Sans encoding=unicode fontsize=9");
  PDF_delete_textflow(p, next);
  EXPECT_EQ(PDF_info_textflow(p, next, "boxlinecount"), -1);
  EXPECT_STREQ(PDF_get_errmsg(p),
               ("PDF_info_textflow: Unknown textflow handle " + std::to_string(next)).c_str());
  PDF_delete_textflow(p, next);
  EXPECT_STREQ(PDF_get_errmsg(p),
               ("PDF_delete_textflow: Unknown textflow handle " + std::to_string(next)).c_str());
  EXPECT_STREQ(PDF_fit_textflow(p, other, 0, 0, 100, 100, ""), "_stop");
  end();
}

}  // namespace
}  // namespace engine_test
