// Annotations of every subtype, written by the engine and read back through its path queries.
#include <fstream>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

class AnnotationTest : public EngineTest {};

TEST_F(AnnotationTest, EverySubtypeIsWrittenAndReadBackThroughPathQueries) {
  // Each temporary stream closes at the end of its statement, so the contents are on disk before
  // the engine opens the file. Plain text is enough, as the tests read back the structure and not
  // the media.
  std::ofstream(file("note.txt")) << "attached";
  std::ofstream(file("model.u3d")) << "U3D model";
  std::ofstream(file("clip.mp4")) << "movie";
  // The cases name their files without a directory, so the search path has to be set before the
  // first annotation that loads one.
  PDF_set_option(p, ("searchpath={{" + dir_.path().string() + "}}").c_str());
  struct Case {
    const char* type;
    std::string options;
    const char* subtype;  // as read back
    const char* key;      // a key that the subtype needs, read back as its type
    const char* keyType;
  };
  // The order matters: the read-back loop finds each annotation by its index here, and the checks
  // after it use indexes 6 (Line) and 2 (FileAttachment) directly. The type passed in and the
  // subtype written can differ, as with ThreeD and 3D, or Polyline and PolyLine.
  const Case cases[] = {
      {"ThreeD", "filename=model.u3d", "3D", "3DD", "stream"},
      {"Circle", "interiorcolor={rgb 1 0 0} linewidth=2", "Circle", "IC", "array"},
      {"FileAttachment", "filename=note.txt", "FileAttachment", "FS", "dict"},
      {"FreeText", "fontsize=9", "FreeText", "DA", "string"},
      {"Highlight", "", "Highlight", "QuadPoints", "array"},
      {"Ink", "polylinelist={10 10 20 30 40 10}", "Ink", "InkList", "array"},
      {"Line", "line={10 10 90 50}", "Line", "L", "array"},
      {"Link", "", "Link", "Border", "array"},
      {"Movie", "filename=clip.mp4", "Movie", "Movie", "dict"},
      {"Polygon", "polylinelist={10 10 90 10 50 50}", "Polygon", "Vertices", "array"},
      {"Polyline", "", "PolyLine", "Vertices", "array"},
      {"Popup", "open=true", "Popup", "Open", "boolean"},
      {"RichMedia", "filename=clip.mp4", "RichMedia", "RichMediaContent", "dict"},
      {"Square", "", "Square", "Rect", "array"},
      {"Squiggly", "", "Squiggly", "QuadPoints", "array"},
      {"Stamp", "iconname=Approved", "Stamp", "Name", "name"},
      {"StrikeOut", "", "StrikeOut", "QuadPoints", "array"},
      {"Text", "iconname=Comment", "Text", "Name", "name"},
      {"Underline", "", "Underline", "QuadPoints", "array"},
  };
  std::filesystem::path pdf = file("annotations.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  PDF_begin_page_ext(p, 300, 200, "");
  int i = 0;
  for (const Case& c : cases) {
    // The shared options come back under other keys: name as NM, title as T and annotcolor as C.
    // The number in the name ties each annotation to its case.
    const std::string options = "contents={About " + std::string(c.type) + "} name=a" +
                                std::to_string(i) + " title={T} annotcolor={rgb 0 0 1} " +
                                c.options;
    // The left and right edges move by one point per case, so an annotation read back at the wrong
    // index also shows a wrong Rect[0]: the Line, at index 6, must have 16.
    PDF_create_annotation(p, 10 + i, 20, 110 + i, 70, c.type, options.c_str());
    ++i;
  }
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;

  int doc = PDF_open_pdi_document(p, pdf.c_str(), 0, "");
  ASSERT_GE(doc, 0);
  // An equal count shows that no case was dropped and that no subtype brought an extra annotation
  // with it.
  ASSERT_EQ(PDF_pcos_get_number(p, doc, "length:pages[0]/annots"),
            static_cast<double>(std::size(cases)));
  i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string at = "pages[0]/annots[" + std::to_string(i) + "]";
    const auto text = [&](const std::string& key) {
      return std::string(PDF_pcos_get_string(p, doc, (at + key).c_str()));
    };
    const auto number = [&](const std::string& key) {
      return PDF_pcos_get_number(p, doc, (at + key).c_str());
    };
    EXPECT_EQ(text("/Subtype"), c.subtype);
    EXPECT_EQ(text("/Contents"), "About " + std::string(c.type));
    EXPECT_EQ(text("/NM"), "a" + std::to_string(i));
    EXPECT_EQ(text("/T"), "T");
    EXPECT_EQ(number("/Rect[0]"), 10 + i);
    EXPECT_EQ(number("/Rect[3]"), 70);
    // An rgb colour is stored as its three components without the keyword; C[2] is the blue one,
    // set to 1.
    EXPECT_EQ(PDF_pcos_get_number(p, doc, ("length:" + at + "/C").c_str()), 3);
    EXPECT_EQ(number("/C[2]"), 1);
    // Only the type of the subtype's own key is compared, so one table serves streams, arrays,
    // names and dictionaries alike.
    EXPECT_EQ(std::string(PDF_pcos_get_string(p, doc, ("type:" + at + "/" + c.key).c_str())),
              c.keyType);
    ++i;
  }
  // Two values are followed to the end: the third number of line={10 10 90 50}, and the file name,
  // stored without its directory.
  EXPECT_EQ(PDF_pcos_get_number(p, doc, "pages[0]/annots[6]/L[2]"), 90);
  EXPECT_EQ(std::string(PDF_pcos_get_string(p, doc, "pages[0]/annots[2]/FS/F")), "note.txt");
  PDF_close_pdi_document(p, doc);
}

TEST_F(AnnotationTest, OptionsOfAnotherSubtypeAndMissingFilesAreErrorsThatNameThem) {
  std::filesystem::path pdf = file("refused.pdf");
  ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
  PDF_begin_page_ext(p, 300, 200, "");
  const std::pair<const char*, const char*> refused[] = {
      {"Link", "line={1 2 3 4}"},  // a Line's option
      {"FileAttachment", ""},      // no file to attach
      {"Widget", ""},              // not a subtype of this engine
  };
  // No error policy is set here, so a refusal arrives as an exception.
  for (const auto& [type, options] : refused) {
    SCOPED_TRACE(type);
    try {
      PDF_create_annotation(p, 0, 0, 10, 10, type, options);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      const std::string message = e.what();
      // The message must name the culprit: the foreign option, the option that is missing, or the
      // unknown type.
      EXPECT_TRUE(message.find("line") != std::string::npos ||
                  message.find("filename") != std::string::npos ||
                  message.find("Widget") != std::string::npos)
          << message;
    }
  }
  // The refused calls must leave the page and document in a state that can still be ended
  // normally.
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

}  // namespace
}  // namespace engine_test
