// Paths, colours, graphics states, layers and annotations, checked on rendered pixels and on the
// objects qpdf reads back.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

// Draws small scenes through the C interface on a page 200 points square, then judges the finished
// file by sampled pixels, by the objects qpdf reads back, or by both. The fixture carries the
// common steps: begin() opens document and page, rect() leaves a closed path for the test to paint
// or clip, end() closes page and document. The file is read only after end(). Pixel positions
// count from the bottom left, so tests on a top-down page convert with 200 - y. White is the bare
// page, used to show where nothing was painted.
const Pixel kWhite{255, 255, 255};

// Works on the engine p of the base fixture. Tests that must set up colours or layers before the
// first page open the document themselves and use only end().
class GraphicsTest : public EngineTest {
 protected:
  // Begins a document with one 200 x 200 page.
  std::filesystem::path begin(const std::string& name, const std::string& pageOptions = "") {
    std::filesystem::path pdf = file(name);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a path does not allow.
    EXPECT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
    PDF_begin_page_ext(p, 200, 200, pageOptions.c_str());
    return pdf;
  }
  void end() {
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
  }
  // Adds the path only; painting is left to the caller. The corner order, up the left side first,
  // shows in the content stream that the last test compares literally.
  void rect(double x0, double y0, double x1, double y1) {
    PDF_moveto(p, x0, y0);
    PDF_lineto(p, x0, y1);
    PDF_lineto(p, x1, y1);
    PDF_lineto(p, x1, y0);
    PDF_closepath(p);
  }
  void expectClean(const std::filesystem::path& pdf) {
    // qpdf exits with 0 only when it has neither errors nor warnings, so a file that is merely
    // repairable fails too.
    CommandResult check = run("qpdf --check " + quote(pdf));
    EXPECT_EQ(check.status, 0) << check.output;
  }
};

TEST_F(GraphicsTest, FillsInRgbCmykAndSpotColoursWithTint) {
  std::filesystem::path pdf = begin("colours.pdf");
  PDF_setcolor(p, "fill", "rgb", 1, 0, 0, 0);
  rect(10, 10, 60, 60);
  PDF_fill(p);
  // This colour also matters for the spot below: it is the current fill colour when the spot is
  // made, and so becomes its alternate, 0 1 1 0.
  PDF_setcolor(p, "fill", "cmyk", 0, 1, 1, 0);
  rect(70, 10, 120, 60);
  PDF_fill(p);
  int spot = PDF_makespotcolor(p, "Kova Rot", 0);
  // Asking for a known name again must give the same handle, not a second colour space.
  EXPECT_EQ(PDF_makespotcolor(p, "Kova Rot", 0), spot);
  // The first value is the spot's handle, the second its tint. Half of 0 1 1 0 is 0 0.5 0.5 0, the
  // plain colour of the square above.
  PDF_setcolor(p, "fill", "spot", spot, 0.5, 0, 0);
  rect(130, 10, 180, 60);
  PDF_fill(p);
  // The same colour without a spot: what the tint must come to.
  PDF_setcolor(p, "fill", "cmyk", 0, 0.5, 0.5, 0);
  rect(130, 70, 180, 120);
  PDF_fill(p);
  end();
  expectClean(pdf);

  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(35, 35), {255, 0, 0}));
  Pixel cmykRed = raster.at(95, 35);
  // How CMYK turns into screen colours is up to the renderer, so red is tested with wide bounds.
  EXPECT_GT(cmykRed.r, 200);
  EXPECT_LT(cmykRed.g, 80);
  EXPECT_TRUE(near(raster.at(155, 35), raster.at(155, 95), 3));
  // Guards against a tint that is ignored, which would give the full red of the middle square.
  EXPECT_FALSE(near(raster.at(155, 35), cmykRed, 40));
  EXPECT_TRUE(near(raster.at(100, 150), kWhite, 0));

  QPDF reader;
  reader.processFile(pdf.c_str());
  QPDFObjectHandle spaces = QPDFPageDocumentHelper(reader)
                                .getAllPages()[0]
                                .getObjectHandle()
                                .getKey("/Resources")
                                .getKey("/ColorSpace");
  // One entry for the spot alone: the RGB and CMYK fills add none.
  ASSERT_EQ(spaces.getKeys().size(), 1u);
  QPDFObjectHandle separation = spaces.getKey(*spaces.getKeys().begin());
  EXPECT_EQ(separation.getArrayItem(0).getName(), "/Separation");
  EXPECT_EQ(separation.getArrayItem(1).getName(), "/Kova Rot");
  EXPECT_EQ(separation.getArrayItem(2).getName(), "/DeviceCMYK");
  // C1 is the colour at tint 1, so the full alternate stands here although the page paints at 0.5.
  EXPECT_EQ(separation.getArrayItem(3).getKey("/C1").unparse(), "[ 0 1 1 0 ]");
}

// A spot made from a tint of another spot takes the other's alternate colour at that tint.
TEST_F(GraphicsTest, SpotColourFromATintOfAnotherSpot) {
  std::filesystem::path pdf = file("spots.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "");
  PDF_setcolor(p, "fill", "cmyk", 0.2, 0.4, 0.6, 0.8);  // outside a page, as a document defines it
  int base = PDF_makespotcolor(p, "Basis", 0);
  // Makes the current colour a half tint of 0.2 0.4 0.6 0.8, which is 0.1 0.2 0.3 0.4. The next
  // spot must take these four numbers as its alternate.
  PDF_setcolor(p, "fill", "spot", base, 0.5, 0, 0);
  int half = PDF_makespotcolor(p, "Half", 0);
  PDF_begin_page_ext(p, 200, 200, "");
  // Uses the new spot on the page, whose resources are searched below for "/CS" followed by the
  // handle.
  PDF_setcolor(p, "fill", "spot", half, 1, 0, 0);
  rect(10, 10, 50, 50);
  PDF_fill(p);
  end();
  QPDF reader;
  reader.processFile(pdf.c_str());
  QPDFObjectHandle space = QPDFPageDocumentHelper(reader)
                               .getAllPages()[0]
                               .getObjectHandle()
                               .getKey("/Resources")
                               .getKey("/ColorSpace")
                               .getKey("/CS" + std::to_string(half));
  EXPECT_EQ(space.getArrayItem(3).getKey("/C1").unparse(), "[ 0.1 0.2 0.3 0.4 ]");
}

TEST_F(GraphicsTest, StrokeWidthOpacityAndTopDownPlacement) {
  std::filesystem::path pdf = begin("strokes.pdf", "topdown=true");
  // A 10 point line 100 points from the top.
  PDF_setlinewidth(p, 10);
  PDF_set_graphics_option(p, "linecap=0 linejoin=1 miterlimit=10.0");
  PDF_moveto(p, 10, 100);
  PDF_lineto(p, 190, 100);
  PDF_stroke(p);
  // Half-transparent blue in the top-left corner.
  PDF_save(p);
  // Created and set between save and restore, so the opacity ends with the restore, which the
  // second square proves.
  int gstate = PDF_create_gstate(p, "opacityfill=0.5");
  EXPECT_EQ(PDF_create_gstate(p, "opacityfill=0.5"), gstate);  // shared
  PDF_set_gstate(p, gstate);
  PDF_setcolor(p, "fill", "rgb", 0, 0, 1, 0);
  rect(10, 10, 50, 50);
  PDF_fill(p);
  PDF_restore(p);
  // After restore the opacity is gone again.
  PDF_setcolor(p, "fill", "rgb", 0, 0, 1, 0);
  rect(150, 10, 190, 50);
  PDF_fill(p);
  end();
  expectClean(pdf);

  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(100, 200 - 100), {0, 0, 0}));
  // The line covers 95 to 105 from the top. The samples at 96.5 and 103.5 lie just inside, those
  // at 93 and 107 just outside, clear of the smoothed edges.
  EXPECT_TRUE(near(raster.at(100, 200 - 96.5), {0, 0, 0}));
  EXPECT_TRUE(near(raster.at(100, 200 - 103.5), {0, 0, 0}));
  EXPECT_TRUE(near(raster.at(100, 200 - 93), kWhite));
  EXPECT_TRUE(near(raster.at(100, 200 - 107), kWhite));
  // Half blue over white leaves red and green at about 127 and blue at 255.
  EXPECT_TRUE(near(raster.at(30, 200 - 30), {127, 127, 255}));
  EXPECT_TRUE(near(raster.at(170, 200 - 30), {0, 0, 255}));
}

TEST_F(GraphicsTest, TranslateRotateScaleAndSkew) {
  std::filesystem::path pdf = begin("transforms.pdf");
  PDF_save(p);
  // The move comes before the turn, so the square turns about (100, 100). The other way round, the
  // offset would be turned as well.
  PDF_translate(p, 100, 100);
  PDF_rotate(p, 45);  // a square on its tip
  rect(-10, -10, 10, 10);
  PDF_fill(p);
  PDF_restore(p);
  PDF_save(p);
  PDF_translate(p, 20, 150);
  PDF_scale(p, 2, 0.5);  // 40 wide, 10 high
  rect(0, 0, 20, 20);
  PDF_fill(p);
  PDF_restore(p);
  // No save is needed here, as nothing is drawn after this shape.
  PDF_translate(p, 120, 20);
  PDF_skew(p, 0, 45);  // x moves right by y
  rect(0, 0, 20, 20);
  PDF_fill(p);
  end();
  expectClean(pdf);

  Raster raster = Raster::render(pdf);
  const Pixel black{0, 0, 0};
  // Half the diagonal is 10 times 1.41, about 14.1, so 12 above the centre is inside. Unturned,
  // the square would end at 10.
  EXPECT_TRUE(near(raster.at(100, 112), black));   // the tip reaches 14 up
  EXPECT_TRUE(near(raster.at(111, 111), kWhite));  // the corner of the unturned square
  // The scaled square covers x 20 to 60 and y 150 to 160. Unscaled it would end at x 40 and miss
  // this point, and reach y 170 and cover the next.
  EXPECT_TRUE(near(raster.at(55, 155), black));
  EXPECT_TRUE(near(raster.at(55, 162), kWhite));
  // At y 37 the shape is 17 above its base and so spans x 137 to 157: 155 is in and 125 is out. At
  // y 22 it spans 122 to 142, which takes 125 in.
  EXPECT_TRUE(near(raster.at(155, 37), black));
  EXPECT_TRUE(near(raster.at(125, 37), kWhite));
  EXPECT_TRUE(near(raster.at(125, 22), black));
}

TEST_F(GraphicsTest, ArcsCirclesClipAndDashes) {
  std::filesystem::path pdf = begin("shapes.pdf");
  PDF_save(p);
  PDF_circle(p, 50, 50, 30);
  // The clip lasts until the restore, so the page-wide green fill shows only within the circle.
  PDF_clip(p);
  PDF_setcolor(p, "fill", "rgb", 0, 1, 0, 0);
  rect(0, 0, 200, 200);
  PDF_fill(p);
  PDF_restore(p);
  // A pie slice from 0 to 90 degrees and a clockwise one below it.
  PDF_setcolor(p, "fill", "gray", 0, 0, 0, 0);
  // Starting at the centre joins it to the arc, and closing the path returns there, which makes a
  // slice.
  PDF_moveto(p, 150, 150);
  PDF_arc(p, 150, 150, 40, 0, 90);
  PDF_closepath(p);
  PDF_fill(p);
  PDF_moveto(p, 150, 60);
  // Clockwise from 0 to -90 is a quarter turn. Run counterclockwise it would cover the other three
  // quarters, including the point (130, 80) that must stay white.
  PDF_arcn(p, 150, 60, 40, 0, -90);
  PDF_closepath(p);
  PDF_fill(p);
  PDF_set_graphics_option(p, "dasharray={3 2}");
  PDF_ellipse(p, 50, 150, 30, 15);
  PDF_stroke(p);
  end();
  expectClean(pdf);

  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(50, 50), {0, 255, 0}));
  EXPECT_TRUE(near(raster.at(25, 25), kWhite));       // inside the square, outside the circle
  EXPECT_TRUE(near(raster.at(170, 170), {0, 0, 0}));  // first quadrant
  EXPECT_TRUE(near(raster.at(130, 170), kWhite));     // second quadrant
  EXPECT_TRUE(near(raster.at(170, 40), {0, 0, 0}));   // fourth quadrant, clockwise
  EXPECT_TRUE(near(raster.at(130, 80), kWhite));
}

TEST_F(GraphicsTest, LayersHideWhatTheyHoldWhenSwitchedOff) {
  std::filesystem::path pdf = file("layers.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "openmode=layers");
  int shown = PDF_define_layer(p, "Zichtbaar", 0, "");
  // The starting state goes into the document's default configuration, where the test finds this
  // layer under /OFF.
  int hidden = PDF_define_layer(p, "Verborgen", 0, "initialviewstate=false");
  PDF_begin_page_ext(p, 200, 200, "");
  PDF_begin_layer(p, shown);
  rect(10, 10, 60, 60);
  PDF_fill(p);
  PDF_begin_layer(p, hidden);  // ends the first layer
  rect(100, 10, 150, 60);
  PDF_fill(p);
  PDF_end_layer(p);
  end();
  expectClean(pdf);

  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(35, 35), {0, 0, 0}));
  EXPECT_TRUE(near(raster.at(125, 35), kWhite));
  QPDF reader;
  reader.processFile(pdf.c_str());
  QPDFObjectHandle properties = reader.getRoot().getKey("/OCProperties");
  EXPECT_EQ(properties.getKey("/OCGs").getArrayNItems(), 2);
  // Both layers are listed under /OCGs; the first name under /OFF must be the one defined as not
  // visible.
  EXPECT_EQ(properties.getKey("/D").getKey("/OFF").getArrayItem(0).getKey("/Name").getUTF8Value(),
            "Verborgen");
}

TEST_F(GraphicsTest, TextAndPopupAnnotations) {
  std::filesystem::path pdf = begin("annotations.pdf", "topdown=true");
  // Braces keep the line break and the spaces inside a value. The name given here is what the
  // popup's parentname refers to.
  PDF_create_annotation(p, 10, 20, 60, 40, "Text",
                        "contents={a\nb – ü} name=note title={Kova Slip} ");
  PDF_create_annotation(p, 70, 20, 150, 80, "Popup", "name=pop parentname=note");
  end();
  expectClean(pdf);

  QPDF reader;
  reader.processFile(pdf.c_str());
  QPDFObjectHandle annots =
      QPDFPageDocumentHelper(reader).getAllPages()[0].getObjectHandle().getKey("/Annots");
  ASSERT_EQ(annots.getArrayNItems(), 2);
  QPDFObjectHandle note = annots.getArrayItem(0);
  EXPECT_EQ(note.getKey("/Subtype").getName(), "/Text");
  EXPECT_EQ(note.getKey("/Contents").getUTF8Value(), "a\nb – ü");
  EXPECT_EQ(note.getKey("/NM").getUTF8Value(), "note");
  EXPECT_EQ(note.getKey("/T").getUTF8Value(), "Kova Slip");
  // Top-down coordinates turned into default ones: y 20..40 from the top of a 200 page.
  EXPECT_EQ(note.getKey("/Rect").unparse(), "[ 10 160 60 180 ]");
  QPDFObjectHandle popup = annots.getArrayItem(1);
  EXPECT_EQ(popup.getKey("/Subtype").getName(), "/Popup");
  // Compares object numbers, so the two annotations must point at each other as the same indirect
  // objects, not as copies.
  EXPECT_EQ(popup.getKey("/Parent").getObjGen(), note.getObjGen());
  EXPECT_EQ(note.getKey("/Popup").getObjGen(), popup.getObjGen());
}

// The play of shapes leaves paths unpainted and paints when nothing is open; the content must
// stay valid for readers all the same.
TEST_F(GraphicsTest, UnpaintedPathsAreDroppedAndOpenSaveLevelsClosed) {
  std::filesystem::path pdf = begin("loose.pdf");
  PDF_save(p);
  // Has to be ended with the "n" operator before the restore, as a path may not stay open across
  // "Q".
  rect(10, 10, 50, 50);  // never painted
  PDF_restore(p);
  // With no path there is nothing to fill, and no "f" may reach the content.
  PDF_fill(p);  // nothing open
  PDF_save(p);
  PDF_save(p);  // left open at the page end
  end();
  expectClean(pdf);
  QPDF reader;
  reader.processFile(pdf.c_str());
  QPDFObjectHandle page = QPDFPageDocumentHelper(reader).getAllPages()[0].getObjectHandle();
  std::shared_ptr<Buffer> data = page.getKey("/Contents").getStreamData();
  std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  // Reads in call order: q, the rectangle ended by n, Q, nothing for the fill, then two q and the
  // two Q that the page end adds.
  EXPECT_EQ(content, "q\n10 10 m\n10 50 l\n50 50 l\n50 10 l\nh\nn\nQ\nq\nq\nQ\nQ\n");
}

}  // namespace
}  // namespace engine_test
