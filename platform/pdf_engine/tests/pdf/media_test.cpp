// Images, SVG graphics, imported pages and path objects, checked on rendered pixels and with
// qpdf and poppler.
#include <png.h>

#include <fstream>

#include "engine_test_support.hpp"
#include "media_fixtures.hpp"

namespace engine_test {
namespace {

const Pixel kWhite{255, 255, 255};
const Pixel kRed{255, 0, 0};
const Pixel kGreen{0, 160, 0};
const Pixel kBlue{0, 0, 255};

class MediaTest : public EngineTest {
 protected:
  std::filesystem::path begin(const std::string& name, double width = 300, double height = 200,
                              const std::string& pageOptions = "") {
    std::filesystem::path pdf = file(name);
    EXPECT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
    PDF_begin_page_ext(p, width, height, pageOptions.c_str());
    return pdf;
  }
  void end() {
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
  }
  void expectClean(const std::filesystem::path& pdf) {
    CommandResult check = run("qpdf --check " + quote(pdf));
    EXPECT_EQ(check.status, 0) << check.output;
  }
  // A 200 x 100 page: red on the left half, blue on the right.
  std::filesystem::path twoColourPdf(const std::string& name) {
    std::filesystem::path pdf = file(name);
    writeRectsPdf(pdf, 200, 100, {{0, 0, 100, 100, 1, 0, 0}, {100, 0, 100, 100, 0, 0, 1}});
    return pdf;
  }
};

TEST_F(MediaTest, PngWithAlphaAndJpegAreEmbeddedAndDrawn) {
  // Left half opaque red, right half fully transparent.
  writePng(file("half.png"), 20, 10, [](int x, int) {
    return x < 10 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
  });
  writeJpeg(file("green.jpg"), 16, 16, [](int, int) { return Rgba{0, 160, 0, 255}; });
  std::filesystem::path pdf = begin("images.pdf");
  PDF_set_option(p, ("searchpath={{" + dir_.path().string() + "}}").c_str());
  int png = PDF_load_image(p, "auto", "half.png", 0, "");
  int jpeg = PDF_load_image(p, "auto", file("green.jpg").c_str(), 0, "");
  ASSERT_GT(png, 0);
  ASSERT_GT(jpeg, 0);
  EXPECT_EQ(PDF_info_image(p, png, "imagewidth", ""), 20);
  EXPECT_EQ(PDF_info_image(p, png, "transparent", ""), 1);
  EXPECT_EQ(PDF_info_image(p, jpeg, "transparent", ""), 0);
  EXPECT_STREQ(PDF_get_string(p, static_cast<int>(PDF_info_image(p, jpeg, "imagetype", "")), ""),
               "jpeg");
  PDF_fit_image(p, png, 50, 50, "boxsize={100 50} fitmethod=entire");
  // The same image twice shares one XObject.
  PDF_fit_image(p, png, 50, 120, "boxsize={100 50} fitmethod=entire");
  PDF_fit_image(p, jpeg, 200, 50, "fitmethod=meet boxsize={50 80} position=center");
  end();
  expectClean(pdf);

  CommandResult list = run("pdfimages -list " + quote(pdf));
  ASSERT_EQ(list.status, 0) << list.output;
  EXPECT_NE(list.output.find("smask"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("jpeg"), std::string::npos) << list.output;
  // Each placement is listed: the PNG and its soft mask twice, then the JPEG.
  EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), 2 + 5) << list.output;

  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(75, 75), kRed));
  EXPECT_TRUE(near(raster.at(125, 75), kWhite));  // transparent: the page shows through
  EXPECT_TRUE(near(raster.at(75, 145), kRed));
  // The square JPEG met into 50 x 80, centred: y from 65 to 115.
  EXPECT_TRUE(near(raster.at(225, 90), kGreen, 20));
  EXPECT_TRUE(near(raster.at(225, 60), kWhite));
  EXPECT_TRUE(near(raster.at(225, 120), kWhite));
}

TEST_F(MediaTest, SixteenBitGrayWithAlphaIsReducedToEightBitsAndAMask) {
  // 4 x 1 pixels, 16-bit gray and alpha: black opaque, then black fully transparent.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 1;
  image.format = PNG_FORMAT_LINEAR_Y_ALPHA;
  const png_uint_16 pixels[] = {0, 65535, 0, 65535, 0, 0, 0, 0};
  ASSERT_TRUE(png_image_write_to_file(&image, file("deep.png").c_str(), 0, pixels, 0, nullptr));
  std::filesystem::path pdf = begin("deep.pdf");
  int handle = PDF_load_image(p, "png", file("deep.png").c_str(), 0, "");
  ASSERT_GT(handle, 0);
  EXPECT_EQ(PDF_info_image(p, handle, "transparent", ""), 1);
  EXPECT_EQ(PDF_info_image(p, handle, "imagewidth", ""), 4);
  PDF_fit_image(p, handle, 0, 0, "boxsize={200 50} fitmethod=entire");
  end();
  expectClean(pdf);
  CommandResult list = run("pdfimages -list " + quote(pdf));
  EXPECT_NE(list.output.find("gray    1   8"), std::string::npos) << list.output;
  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(25, 25), {0, 0, 0}));
  EXPECT_TRUE(near(raster.at(175, 25), kWhite));
}

TEST_F(MediaTest, ImageOnATopDownPageStaysUprightAboveTheReferencePoint) {
  // Top row red, bottom row blue.
  writePng(file("rows.png"), 4, 2, [](int, int y) {
    return y == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
  });
  std::filesystem::path pdf = begin("topdown.pdf", 200, 200, "topdown=true");
  int image = PDF_load_image(p, "auto", file("rows.png").c_str(), 0, "");
  // Reference point 150 from the top edge, the box growing upwards to 50 from the top, as it
  // would from the same point on a bottom-up page.
  PDF_fit_image(p, image, 20, 150, "boxsize={100 100} fitmethod=entire");
  end();
  Raster raster = Raster::render(pdf);
  // Default coordinates: the box spans y 50..150; the red row is the upper half.
  EXPECT_TRUE(near(raster.at(70, 125), kRed));
  EXPECT_TRUE(near(raster.at(70, 75), kBlue));
}

TEST_F(MediaTest, SvgIsDrawnIntoItsBox) {
  dir_.write("mark.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
             "<rect x='0' y='0' width='20' height='20' fill='#0000ff'/>"
             "<rect x='20' y='0' width='20' height='20' fill='#ff0000'/></svg>");
  std::filesystem::path pdf = begin("svg.pdf");
  int graphics = PDF_load_graphics(p, "auto", file("mark.svg").c_str(), 0, "");
  ASSERT_GT(graphics, 0);
  PDF_fit_graphics(p, graphics, 10, 10, "boxsize={200 100} fitmethod=meet");
  end();
  expectClean(pdf);
  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(60, 60), kBlue));
  EXPECT_TRUE(near(raster.at(160, 60), kRed));
  EXPECT_TRUE(near(raster.at(250, 60), kWhite));
}

// The SVG library aborts its process on some malformed files (here a text too large for its
// layout); it draws in a program of its own, so such a file is refused and the document goes on.
TEST_F(MediaTest, AnSvgThatCannotBeDrawnIsRefusedNamingTheFile) {
  dir_.write("huge-text.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
             "<text x='5' y='48' font-size='43391596'>ab</text></svg>");
  std::filesystem::path pdf = begin("refused-svg.pdf");
  try {
    PDF_load_graphics(p, "auto", file("huge-text.svg").c_str(), 0, "");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Cannot draw SVG file '" + file("huge-text.svg").string() +
                           "': the SVG library failed on it"),
              std::string::npos)
        << message;
  }
  // The engine goes on: the page and the document are written.
  end();
  expectClean(pdf);
}

// Read whole at the opening, an imported document stays importable when its file is
// overwritten afterwards.
TEST_F(MediaTest, AnInMemoryImportOutlivesChangesToItsFile) {
  std::filesystem::path source = twoColourPdf("changing.pdf");
  std::filesystem::path pdf = file("kept.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  int doc = PDF_open_pdi_document(p, source.c_str(), 0, "inmemory=true");
  ASSERT_GT(doc, 0);
  { std::ofstream(source, std::ios::trunc) << "no longer a PDF"; }
  int page = PDF_open_pdi_page(p, doc, 1, "");
  PDF_begin_page_ext(p, 10, 10, "");
  PDF_fit_pdi_page(p, page, 0, 0, "adjustpage");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  expectClean(pdf);
  EXPECT_TRUE(near(Raster::render(pdf).at(50, 50), kRed));
}

TEST_F(MediaTest, ImportedPageAdjustsThePageAndFitsOrientated) {
  std::filesystem::path source = twoColourPdf("source.pdf");
  std::filesystem::path pdf = file("merged.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  int doc = PDF_open_pdi_document(p, source.c_str(), 0, "inmemory=false");
  ASSERT_GT(doc, 0);
  EXPECT_EQ(PDF_pcos_get_number(p, doc, "length:pages"), 1);
  int page = PDF_open_pdi_page(p, doc, 1, "cloneboxes=true");
  ASSERT_GT(page, 0);
  EXPECT_EQ(PDF_info_pdi_page(p, page, "width", ""), 200);
  EXPECT_EQ(PDF_info_pdi_page(p, page, "height", ""), 100);

  // As pages are merged: a 10 x 10 page that the imported page resizes.
  PDF_begin_page_ext(p, 10, 10, "");
  PDF_fit_pdi_page(p, page, 0, 0, "adjustpage=true cloneboxes=true");
  PDF_end_page_ext(p, "");
  // Turned to portrait: west turns the page a quarter counter-clockwise.
  PDF_begin_page_ext(p, 10, 10, "");
  PDF_fit_pdi_page(p, page, 0, 0, "adjustpage orientate=west");
  PDF_end_page_ext(p, "");
  // Met into a box, placed at the box's top right.
  PDF_begin_page_ext(p, 300, 300, "");
  PDF_fit_pdi_page(p, page, 50, 50, "boxsize={100 100} fitmethod=meet position={100 100}");
  PDF_end_page_ext(p, "");
  PDF_close_pdi_page(p, page);
  PDF_close_pdi_document(p, doc);
  PDF_end_document(p, "");
  expectClean(pdf);

  CommandResult info = run("pdfinfo -f 1 -l 2 " + quote(pdf));
  EXPECT_NE(info.output.find("Page    1 size:  200 x 100 pts"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page    2 size:  100 x 200 pts"), std::string::npos) << info.output;

  Raster first = Raster::render(pdf, 1);
  EXPECT_TRUE(near(first.at(50, 50), kRed));
  EXPECT_TRUE(near(first.at(150, 50), kBlue));
  // West: the left (red) half ends up at the bottom.
  Raster second = Raster::render(pdf, 2);
  EXPECT_TRUE(near(second.at(50, 50), kRed));
  EXPECT_TRUE(near(second.at(50, 150), kBlue));
  // 200 x 100 met into 100 x 100 at the top: x 50..150, y 100..150.
  Raster third = Raster::render(pdf, 3);
  EXPECT_TRUE(near(third.at(75, 125), kRed));
  EXPECT_TRUE(near(third.at(125, 125), kBlue));
  EXPECT_TRUE(near(third.at(100, 75), kWhite));
}

TEST_F(MediaTest, ImportedPageIsShownAsItsRotationTurnsIt) {
  std::filesystem::path flat = twoColourPdf("flat.pdf");
  std::filesystem::path turned = file("turned.pdf");
  CommandResult rotate = run("qpdf " + quote(flat) + " --rotate=+90 " + quote(turned));
  ASSERT_EQ(rotate.status, 0) << rotate.output;
  std::filesystem::path pdf = file("placed.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  int doc = PDF_open_pdi_document(p, turned.c_str(), 0, "");
  int page = PDF_open_pdi_page(p, doc, 1, "");
  EXPECT_EQ(PDF_info_pdi_page(p, page, "width", ""), 100);
  PDF_begin_page_ext(p, 10, 10, "");
  PDF_fit_pdi_page(p, page, 0, 0, "adjustpage");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  expectClean(pdf);
  // Turned clockwise: the red left half is now on top.
  Raster raster = Raster::render(pdf);
  EXPECT_EQ(raster.width(), 100);
  EXPECT_TRUE(near(raster.at(50, 150), kRed));
  EXPECT_TRUE(near(raster.at(50, 50), kBlue));
}

TEST_F(MediaTest, PathObjectsFromSvgPathsAndClippingEllipses) {
  std::filesystem::path pdf = begin("paths.pdf", 200, 200);
  int path = PDF_add_path_point(p, -1, 0, 0, "addpath", "svgpath={M0 0 h50 v50 H0 z} close");
  ASSERT_GT(path, 0);
  PDF_draw_path(p, path, 10, 10, "fill fillcolor={rgb 1 0 0}");
  PDF_delete_path(p, path);
  PDF_save(p);
  int ellipse = PDF_add_path_point(p, -1, 0, 0, "ellipse", "radius={40 20}");
  PDF_draw_path(p, ellipse, 130, 130, "clip close");
  PDF_setcolor(p, "fill", "rgb", 0, 0, 1, 0);
  PDF_moveto(p, 0, 0);
  PDF_lineto(p, 200, 0);
  PDF_lineto(p, 200, 200);
  PDF_lineto(p, 0, 200);
  PDF_fill(p);
  PDF_restore(p);
  end();
  expectClean(pdf);
  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(35, 35), kRed));
  EXPECT_TRUE(near(raster.at(70, 35), kWhite));
  EXPECT_TRUE(near(raster.at(130, 130), kBlue));
  EXPECT_TRUE(near(raster.at(165, 130), kBlue));
  EXPECT_TRUE(near(raster.at(130, 160), kWhite));  // outside the ellipse's 20-point height
}

}  // namespace
}  // namespace engine_test
