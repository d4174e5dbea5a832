// Blocks written through object containers, read back through path queries, and filled; with
// the error answers of the media functions under both error policies.
#include <functional>
#include <map>
#include <vector>

#include "engine_test_support.hpp"
#include "media_fixtures.hpp"

namespace engine_test {
namespace {

// The colour of unpainted paper, used to show where a fill has to stop.
const Pixel kWhite{255, 255, 255};
const Pixel kRed{255, 0, 0};
const Pixel kBlue{0, 0, 255};

class BlocksTest : public EngineTest {
 protected:
  // One Block definition as the block tokens build it.
  int block(const std::string& name, const std::string& subtype, const std::string& rect,
            const std::string& fitmethod, const std::string& position) {
    // Returns the handle of a dictionary container. The arrays and the Custom dictionary hang from
    // it, and their handles are not kept, so the caller has to release the whole tree.
    int b = PDF_poca_new(p, "containertype=dict usage=blocks type=name key=Type value=Block");
    int r = PDF_poca_new(
        p, ("containertype=array usage=blocks type=float values={" + rect + "}").c_str());
    // A nested container is passed as its handle written out as a number; type=array says that the
    // number is a handle and not a value.
    PDF_poca_insert(p, b, ("type=array key=Rect value=" + std::to_string(r)).c_str());
    PDF_poca_insert(p, b, ("type=name key=Name value=" + name).c_str());
    PDF_poca_insert(p, b, ("type=name key=Subtype value=" + subtype).c_str());
    PDF_poca_insert(p, b, ("type=name key=fitmethod value=" + fitmethod).c_str());
    PDF_poca_insert(p, b, "type=name key=orientate value=north");
    int q = PDF_poca_new(
        p, ("containertype=array usage=blocks type=float values={" + position + "}").c_str());
    PDF_poca_insert(p, b, ("type=array key=position value=" + std::to_string(q)).c_str());
    int u = PDF_poca_new(p, "containertype=dict usage=blocks type=name key=Type value=Custom");
    // The field name is derived from the Block's name, so a query can tell whose Custom dictionary
    // it reached: title gives title_field.
    PDF_poca_insert(p, u, ("type=string key=field value=" + name + "_field").c_str());
    PDF_poca_insert(p, u, "type=integer key=order value=3");
    PDF_poca_insert(p, b, ("type=dict key=Custom value=" + std::to_string(u)).c_str());
    return b;
  }

  // A 300 x 200 page with a text, an image and a PDF Block.
  std::filesystem::path writeTemplate() {
    std::filesystem::path pdf = file("template.pdf");
    // EXPECT instead of ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a path.
    EXPECT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
    PDF_set_info(p, "Title", "Vorlage");
    PDF_begin_page_ext(p, 300, 200, "");
    int blocks = PDF_poca_new(p, "containertype=dict usage=blocks");
    // The first string of each pair becomes the key in the page's Block dictionary and equals the
    // Block's Name property, so tests can reach a Block by either. The position "0 100" puts the
    // title at the top left of its box.
    const std::pair<std::string, int> defined[] = {
        {"title", block("title", "Text", "10.0 150.0 200.0 190.0", "auto", "0 100")},
        {"logo", block("logo", "Image", "220.0 20.0 280.0 80.0", "auto", "0 0")},
        {"page_1", block("page_1", "PDF", "10.0 10.0 110.0 110.0", "meet", "0 0")}};
    for (const auto& [name, b] : defined) {
      PDF_poca_insert(
          p, blocks,
          ("type=dict key=" + name + " direct=false value=" + std::to_string(b)).c_str());
    }
    PDF_create_annotation(
        p, 20, 30, 60, 70, "Text",
        "contents={Bitte prüfen} name=n1 title={Lager} annotcolor={rgb 1.0 0.5 0.0}");
    // The containers are handed over when the page ends, so they must live until then and are
    // deleted only afterwards.
    PDF_end_page_ext(p, ("blocks=" + std::to_string(blocks)).c_str());
    // The recursive delete also releases the nested containers, whose handles block() did not
    // return.
    PDF_poca_delete(p, blocks, "recursive=true");
    PDF_end_document(p, "");
    return pdf;
  }
};

TEST_F(BlocksTest, BlocksWrittenOnAPageAnswerPathQueries) {
  std::filesystem::path pdf = writeTemplate();
  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;

  // Read in object scope, as a template is read before any output document.
  int doc = PDF_open_pdi_document(p, pdf.c_str(), 0, "");
  ASSERT_GT(doc, 0);
  EXPECT_EQ(PDF_pcos_get_number(p, doc, "length:pages"), 1);
  EXPECT_EQ(PDF_pcos_get_number(p, doc, "pages[0]/width"), 300);
  EXPECT_EQ(PDF_pcos_get_number(p, doc, "pages[0]/height"), 200);
  // A trim box the page lacks is its media box, so that orientation can be read from it.
  EXPECT_EQ(PDF_pcos_get_number(p, doc, "pages[0]/TrimBox[2]"), 300);
  ASSERT_EQ(PDF_pcos_get_number(p, doc, "length:pages[0]/blocks"), 3);
  // The index of a Block is looked up by its name, so the test doesn't depend on the order in
  // which the dictionary lists its entries.
  std::map<std::string, int> byName;
  for (int i = 0; i < 3; ++i) {
    std::string prefix = "pages[0]/blocks[" + std::to_string(i) + "]";
    byName[PDF_pcos_get_string(p, doc, (prefix + "/Name").c_str())] = i;
  }
  // Needed before the lookup below: operator[] on a missing name would insert 0 and quietly test
  // another Block.
  ASSERT_EQ(byName.count("title"), 1u);
  std::string title = "pages[0]/blocks[" + std::to_string(byName["title"]) + "]";
  auto text = [&](const std::string& path) {
    return std::string(PDF_pcos_get_string(p, doc, path.c_str()));
  };
  auto number = [&](const std::string& path) { return PDF_pcos_get_number(p, doc, path.c_str()); };
  EXPECT_EQ(text("type:" + title + "/rect"), "array");  // stored as /Rect
  EXPECT_EQ(number(title + "/rect[0]"), 10);
  EXPECT_EQ(number(title + "/rect[3]"), 190);
  // The same array answers under its stored name too: index 2 is the right edge, 200.
  EXPECT_EQ(number(title + "/Rect[2]"), 200);
  EXPECT_EQ(text(title + "/Subtype"), "Text");
  EXPECT_EQ(text("type:" + title + "/Subtype"), "name");
  EXPECT_EQ(text(title + "/Type"), "Block");
  EXPECT_EQ(text(title + "/Custom/field"), "title_field");
  EXPECT_EQ(text("type:" + title + "/Custom/field"), "string");
  EXPECT_EQ(number(title + "/Custom/order"), 3);
  EXPECT_EQ(number("length:" + title + "/position"), 2);
  EXPECT_EQ(number(title + "/position[1]"), 100);
  // Absent properties: type null, length 0.
  EXPECT_EQ(text("type:" + title + "/fontname"), "null");
  EXPECT_EQ(text("type:" + title + "/fillcolor[0]"), "null");
  EXPECT_EQ(number("length:" + title + "/shrinklimit"), 0);
  // The page's annotations, as merged pages copy them.
  EXPECT_EQ(number("length:pages[0]/annots"), 1);
  EXPECT_EQ(text("pages[0]/annots[0]/Subtype"), "Text");
  EXPECT_EQ(text("pages[0]/annots[0]/Contents"), "Bitte prüfen");
  EXPECT_EQ(number("pages[0]/annots[0]/Rect[3]"), 70);
  EXPECT_EQ(number("length:pages[0]/annots[0]/C"), 3);
  // The second component of {rgb 1.0 0.5 0.0}, so fractions survive the round trip.
  EXPECT_EQ(number("pages[0]/annots[0]/C[1]"), 0.5);
  // A Block by its key in the Block dictionary.
  EXPECT_EQ(text("pages[0]/blocks/logo/Subtype"), "Image");
  // The information dictionary by position.
  int entries = static_cast<int>(number("length:/Info"));
  std::map<std::string, std::string> info;
  for (int i = 0; i < entries; ++i) {
    std::string at = "/Info[" + std::to_string(i) + "]";
    // Entries that aren't strings are recorded by the name of their type.
    info[text(at + ".key")] = text("type:" + at) == "string" ? text(at) : text("type:" + at);
  }
  EXPECT_EQ(info["Title"], "Vorlage");
  // This pins the exact Producer text, so a new engine version needs a change here.
  EXPECT_EQ(info["Producer"], "kovaslip PDF engine 10.0.0");
  PDF_close_pdi_document(p, doc);
}

TEST_F(BlocksTest, BlocksAreFilledWithAnImageAPageAndText) {
  std::filesystem::path templ = writeTemplate();
  writePng(file("red.png"), 2, 2, [](int, int) { return Rgba{255, 0, 0, 255}; });
  // A blue 50 x 50 page for the PDF Block, which meets it into its 100 x 100 box.
  std::filesystem::path blue = file("blue.pdf");
  // Blue covers the whole small page, so the edge of the colour in the result is the edge of the
  // placed page.
  writeRectsPdf(blue, 50, 50, {{0, 0, 50, 50, 0, 0, 1}});
  std::filesystem::path pdf = file("filled.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  int font = loadSans();
  ASSERT_GE(font, 0);
  int doc = PDF_open_pdi_document(p, templ.c_str(), 0, "");
  int page = PDF_open_pdi_page(p, doc, 1, "cloneboxes=true");
  int image = PDF_load_image(p, "auto", file("red.png").c_str(), 0, "");
  int contentsDoc = PDF_open_pdi_document(p, blue.c_str(), 0, "");
  int contents = PDF_open_pdi_page(p, contentsDoc, 1, "");
  // A top-down page moved about: Blocks still land where the template has them.
  PDF_begin_page_ext(p, 300, 200, "topdown=true");
  // The template goes down first and the fills after it, as later marks in PDF cover earlier ones.
  PDF_fit_pdi_page(p, page, 0, 0, "cloneboxes=true");
  // The shift must not reach the fills: a logo moved by 17 would start at x = 237, and the pixel
  // at (221, 21) would stay white.
  PDF_translate(p, 17, 23);
  EXPECT_EQ(PDF_fill_imageblock(p, page, "logo", image, ""), 1);
  EXPECT_EQ(PDF_fill_pdfblock(p, page, "page_1", contents, ""), 1);
  // The option list at the head of the text must be obeyed and not printed; the word check at the
  // end shows it.
  EXPECT_EQ(PDF_fill_textblock(p, page, "title", "<fontname=Sans encoding=unicode>Kovaslip", 0,
                               "fontname=Sans fontsize=20"),
            1);
  PDF_end_page_ext(p, "");
  // Each page is closed before the document it came from, and all of them before the output
  // document ends.
  PDF_close_pdi_page(p, contents);
  PDF_close_pdi_document(p, contentsDoc);
  PDF_close_pdi_page(p, page);
  PDF_close_pdi_document(p, doc);
  PDF_end_document(p, "");
  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;

  Raster raster = Raster::render(pdf);
  // The 2 x 2 image is smaller than its 60 x 60 Block: auto leaves it at its size, bottom left.
  EXPECT_TRUE(near(raster.at(221, 21), kRed));
  // The middle of the logo's box: red here would mean that the image was enlarged or centred.
  EXPECT_TRUE(near(raster.at(250, 50), kWhite));
  // The 50 x 50 page met into 100 x 100.
  EXPECT_TRUE(near(raster.at(20, 20), kBlue));
  // At its own size the page would end at x = 60, so blue at 100 proves that it was doubled, and
  // white at 120 that it stops at the box's edge, 110.
  EXPECT_TRUE(near(raster.at(100, 100), kBlue));
  EXPECT_TRUE(near(raster.at(120, 100), kWhite));
  CommandResult words = run("pdftotext -bbox " + quote(pdf) + " -");
  // With -bbox each word stands between tags, so the brackets demand exactly this word with
  // nothing attached.
  EXPECT_NE(words.output.find(">Kovaslip<"), std::string::npos) << words.output;
  (void)font;
}

// The options argument is empty and the template's Block has no fontname, so the font can come
// only from the head of the text.
TEST_F(BlocksTest, ATextsLeadingOptionListChangesTheCharacterThatOpensTheLaterOnes) {
  std::filesystem::path templ = writeTemplate();
  std::filesystem::path pdf = file("head.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  ASSERT_GE(loadSans(), 0);
  int doc = PDF_open_pdi_document(p, templ.c_str(), 0, "");
  int page = PDF_open_pdi_page(p, doc, 1, "cloneboxes=true");
  PDF_begin_page_ext(p, 300, 200, "");
  PDF_fit_pdi_page(p, page, 0, 0, "cloneboxes=true");
  // After the head, "~" opens option lists and "<" is text.
  EXPECT_EQ(PDF_fill_textblock(p, page, "title",
                               "<begoptlistchar=0x7E fontname=Sans encoding=unicode fontsize=12>"
                               "1 <~fontsize=8>2",
                               0, ""),
            1)
      << PDF_get_errmsg(p);
  PDF_end_page_ext(p, "");
  PDF_close_pdi_page(p, page);
  PDF_close_pdi_document(p, doc);
  PDF_end_document(p, "");
  CommandResult text = run("pdftotext " + quote(pdf) + " -");
  // The "<" survives as text, while the list opened by "~" vanishes; the next check looks for its
  // remains.
  EXPECT_NE(text.output.find("1 <2"), std::string::npos) << text.output;
  EXPECT_EQ(text.output.find("fontsize"), std::string::npos) << text.output;
}

TEST_F(BlocksTest, FillingRefusesUnknownBlocksAndBlocksOfAnotherType) {
  std::filesystem::path templ = writeTemplate();
  writePng(file("red.png"), 2, 2, [](int, int) { return Rgba{255, 0, 0, 255}; });
  // With this policy a failed call answers -1 and leaves its message to be fetched, which the
  // checks below rely on.
  PDF_set_option(p, "errorpolicy=return");
  ASSERT_EQ(PDF_begin_document(p, "", 0, ""), 1);
  int doc = PDF_open_pdi_document(p, templ.c_str(), 0, "");
  int page = PDF_open_pdi_page(p, doc, 1, "");
  int image = PDF_load_image(p, "auto", file("red.png").c_str(), 0, "");
  PDF_begin_page_ext(p, 300, 200, "");
  EXPECT_EQ(PDF_fill_imageblock(p, page, "nothing", image, ""), -1);
  EXPECT_NE(std::string(PDF_get_errmsg(p)).find("nothing"), std::string::npos);
  // The title exists but is a Text Block; the message has to name the type that the call needs,
  // Image.
  EXPECT_EQ(PDF_fill_imageblock(p, page, "title", image, ""), -1);
  EXPECT_NE(std::string(PDF_get_errmsg(p)).find("Image"), std::string::npos);
  // The template page serves as its own contents: a valid page handle, so the Block's type is what
  // is wrong with the call.
  EXPECT_EQ(PDF_fill_pdfblock(p, page, "logo", page, ""), -1);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

// Each failing call under both policies: "return" answers its failure value and keeps a message
// that names the function; "exception" throws that message.
TEST_F(BlocksTest, MediaErrorsUnderBothPolicies) {
  std::filesystem::path templ = writeTemplate();
  // This file exists but holds no image, which tests a failure other than a missing file.
  dir_.write("not-an-image.png", "<svg/>");
  struct Case {
    const char* function;
    // Returns double so that calls answering an int and calls answering a double fit one table.
    std::function<double(PDF*, int)> call;  // gets the open template
  };
  // Kept as named strings because the cases capture them by reference and use their characters
  // only when the loop calls them.
  const std::string missing = file("missing.png").string();
  const std::string missingPdf = file("missing.pdf").string();
  const std::string notImage = file("not-an-image.png").string();
  // The template has one page. Page numbers for opening start at 1, so 0 and 2 both miss it, while
  // path indexes start at 0, so pages[1] misses it too. The index 4294967298 is 2^32 + 2: cut to
  // 32 bits it would become 2 and wrongly answer the page width.
  const std::vector<Case> cases = {
      {"PDF_load_image",
       [&](PDF* q, int) { return PDF_load_image(q, "auto", missing.c_str(), 0, ""); }},
      {"PDF_load_image",
       [&](PDF* q, int) { return PDF_load_image(q, "auto", notImage.c_str(), 0, ""); }},
      {"PDF_load_graphics",
       [&](PDF* q, int) { return PDF_load_graphics(q, "auto", missing.c_str(), 0, ""); }},
      {"PDF_open_pdi_document",
       [&](PDF* q, int) { return PDF_open_pdi_document(q, missingPdf.c_str(), 0, ""); }},
      {"PDF_open_pdi_page", [](PDF* q, int d) { return PDF_open_pdi_page(q, d, 0, ""); }},
      {"PDF_open_pdi_page", [](PDF* q, int d) { return PDF_open_pdi_page(q, d, 2, ""); }},
      {"PDF_pcos_get_number",
       [](PDF* q, int d) { return PDF_pcos_get_number(q, d, "nothing[0]"); }},
      {"PDF_pcos_get_number",
       [](PDF* q, int d) { return PDF_pcos_get_number(q, d, "pages[1]/width"); }},
      {"PDF_pcos_get_number",
       [](PDF* q, int d) { return PDF_pcos_get_number(q, d, "pages[0]/blocks/title/fontname"); }},
      // Indexes beyond what an int holds are refused, not cast.
      {"PDF_pcos_get_number",
       [](PDF* q, int d) { return PDF_pcos_get_number(q, d, "pages[1e30]/width"); }},
      {"PDF_pcos_get_number",
       [](PDF* q, int d) { return PDF_pcos_get_number(q, d, "pages[0]/MediaBox[4294967298]"); }},
      {"PDF_pcos_get_string",
       [](PDF* q, int d) {
         // A string call has no -1 to give, so an empty answer is turned into one. Rect is an
         // array and has no string value.
         return std::string(PDF_pcos_get_string(q, d, "pages[0]/blocks[0]/Rect")).empty() ? -1.0
                                                                                          : 0.0;
       }},
      {"PDF_pcos_get_number",
       [](PDF* q, int) { return PDF_pcos_get_number(q, 999, "length:pages"); }},
      {"PDF_poca_insert",
       [](PDF* q, int) {
         // The insert returns nothing, so -1 is supplied here; under "return" the message check
         // alone proves that the call failed.
         PDF_poca_insert(q, 999, "type=name key=Name value=x");
         return -1.0;
       }},
      {"PDF_poca_new", [](PDF* q, int) { return PDF_poca_new(q, "usage=blocks"); }},
  };
  for (const char* policy : {"return", "exception"}) {
    // A new object for each policy keeps the setting and the last error message of one round out
    // of the next.
    PDF* q = PDF_new();
    PDF_set_option(q, (std::string("errorpolicy=") + policy).c_str());
    ASSERT_EQ(PDF_begin_document(q, "", 0, ""), 1);
    int doc = PDF_open_pdi_document(q, templ.c_str(), 0, "");
    ASSERT_GT(doc, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(policy) + " " + c.function);
      if (std::string(policy) == "return") {
        EXPECT_EQ(c.call(q, doc), -1);
        // rfind with position 0 matches only at the start, so the message must begin with the
        // function's name.
        EXPECT_EQ(std::string(PDF_get_errmsg(q)).rfind(c.function, 0), 0u) << PDF_get_errmsg(q);
      } else {
        try {
          c.call(q, doc);
          ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()).rfind(c.function, 0), 0u) << e.what();
        }
      }
    }
    // After all the failures the template's handle must still be valid and the document must still
    // end.
    PDF_close_pdi_document(q, doc);
    PDF_end_document(q, "");
    PDF_delete(q);
  }
}

}  // namespace
}  // namespace engine_test
