// Pages of PDFs made by other programs merged into our engine's output, encrypted sources
// opened with and without their password.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <pkg_pdflib_tokens/annotation.hpp>
#include <pkg_pdflib_tokens/cdata.hpp>
#include <pkg_pdflib_tokens/mergepdf.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/pdf.hpp>

#include "engine_play_support.hpp"

using namespace pdflibtest;
using testing::HasSubstr;

namespace {

// A spreadsheet of two sheets, the first cell of the first holding a comment.
const char* const kSheets = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Nord"><table:table-row><table:table-cell office:value-type="string">
   <text:p>Filiale Nord</text:p>
   <office:annotation><dc:creator>Lager</dc:creator><text:p>Karton pruefen</text:p></office:annotation>
  </table:table-cell></table:table-row></table:table>
  <table:table table:name="Sued"><table:table-row><table:table-cell office:value-type="string">
   <text:p>Filiale Sued</text:p>
  </table:table-cell></table:table-row></table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

// A spreadsheet of one sheet whose cells hold the given notes.
std::string notesSheet(const std::vector<std::string>& notes) {
  std::string cells;
  for (const std::string& note : notes) {
    cells +=
        "<table:table-cell office:value-type=\"string\"><text:p>Zelle</text:p><office:annotation>"
        "<dc:creator>Lager</dc:creator><text:p>" +
        note + "</text:p></office:annotation></table:table-cell>";
  }
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet><table:table table:name="Notes"><table:table-row>)" +
         cells +
         "</table:table-row></table:table></office:spreadsheet></office:body></office:document>\n";
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// `name`.fods holding `sheets`, turned by LibreOffice into `name`.pdf with its notes exported as
// PDF annotations; answers the PDF's path, or the empty text and LibreOffice's output in `log`.
std::string libreOfficePdf(const kvtest::TempDir& temp, const std::string& name,
                           const std::string& sheets, std::string& log) {
  { std::ofstream(temp / (name + ".fods")) << sheets; }
  // A profile of its own, so that the test neither needs nor touches a user's settings.
  log =
      run("cd '" + temp.path().string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
          (temp / "lo-profile").string() +
          " --headless --convert-to "
          "'pdf:calc_pdf_Export:{\"ExportNotes\":{\"type\":\"boolean\",\"value\":\"true\"}}'"
          " --outdir '" +
          temp.path().string() + "' " + name + ".fods");
  const std::string pdf = (temp / (name + ".pdf")).string();
  return std::filesystem::exists(pdf) ? pdf : "";
}

TEST_F(EnginePlayTest, PagesOfALibreOfficePdfAreMergedWithTheirNotesAndTheChildrenOnEachPage) {
  std::string converted;
  const std::string source = libreOfficePdf(temp, "stores", kSheets, converted);
  ASSERT_FALSE(source.empty()) << converted;

  const std::string stamp = (temp / "stamp.pdf").string();
  redPage(stamp, 120, 40, "Gepackt");
  const std::string out = (temp / "merged.pdf").string();
  auto merge = std::make_shared<tok::Mergepdf>(
      tok::MergepdfFields{.filename = (temp / "stores").string(),
                          .allpages = true,
                          .withAnnotations = true,
                          .children = {std::make_shared<tok::Pdf>(tok::PdfFields{
                              .filename = stamp, .x = 20, .y = 20, .width = 120, .height = 40})}});
  const auto errors = play({merge}, out);
  EXPECT_TRUE(errors.empty()) << errors.front();

  EXPECT_THAT(run("qpdf --check '" + out + "'"), HasSubstr("No syntax or stream encoding errors"));
  EXPECT_THAT(run("pdfinfo '" + out + "'"), HasSubstr("Pages:           2"));
  const std::string first = run("pdftotext -f 1 -l 1 '" + out + "' -");
  const std::string second = run("pdftotext -f 2 -l 2 '" + out + "' -");
  EXPECT_THAT(first, HasSubstr("Filiale Nord"));
  EXPECT_THAT(second, HasSubstr("Filiale Sued"));
  EXPECT_EQ(count(first + second, "Gepackt"), 2);

  // The note of the first sheet, read back from the output through pCOS.
  pdflib::PdflibWrapper reader({.usePlopIfNeeded = false});
  const auto document = reader.open_pdi_document(out, "");
  ASSERT_GE(document, 0) << reader.get_errmsg();
  EXPECT_EQ(reader.pcos_get_number(document, "length:pages[0]/annots"), 1);
  EXPECT_EQ(reader.pcos_get_string(document, "pages[0]/annots[0]/Subtype"), "Text");
  EXPECT_EQ(reader.pcos_get_string(document, "pages[0]/annots[0]/Contents"), "Karton pruefen");
  EXPECT_EQ(reader.pcos_get_number(document, "length:pages[1]/annots"), 0);
  reader.close_pdi_document(document);
}

// Notes whose texts hold braces are copied as they stand: they neither end the option list of the
// copied annotation (losing the document) nor add options to it.
TEST_F(EnginePlayTest, NotesWithUnbalancedBracesAreCopiedLiterally) {
  const std::vector<std::string> notes = {"close } only", "harmless} open={true", "back\\slash {"};
  std::string converted;
  const std::string source = libreOfficePdf(temp, "braces", notesSheet(notes), converted);
  ASSERT_FALSE(source.empty()) << converted;

  const std::string out = (temp / "merged_notes.pdf").string();
  const auto errors = play({std::make_shared<tok::Mergepdf>(tok::MergepdfFields{
                               .filename = source, .page = 1, .withAnnotations = true})},
                           out);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_THAT(run("qpdf --check '" + out + "'"), HasSubstr("No syntax or stream encoding errors"));

  pdflib::PdflibWrapper reader({.usePlopIfNeeded = false});
  const auto document = reader.open_pdi_document(out, "");
  ASSERT_GE(document, 0) << reader.get_errmsg();
  ASSERT_EQ(reader.pcos_get_number(document, "length:pages[0]/annots"), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string note = "pages[0]/annots[" + std::to_string(i) + "]";
    EXPECT_EQ(reader.pcos_get_string(document, note + "/Contents"),
              notes[static_cast<std::size_t>(i)]);
    // No option slipped in: the notes stay closed.
    EXPECT_NE(reader.pcos_get_string(document, note + "/Open"), "true");
  }
  reader.close_pdi_document(document);
}

// A note whose text holds a NUL byte would be cut there on its way through the library: the
// merge is refused naming the token, the file and the note instead.
TEST_F(EnginePlayTest, ANoteWithANulByteIsRefusedNotCut) {
  const std::string written = (temp / "nul_written.pdf").string();
  {
    std::ofstream out(written, std::ios::binary);
    out << "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >> "
           "endobj\n"
           "4 0 obj << /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Kar\\000ton)"
           " /T (Lager) /NM (n1) /C [1 0 0] >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
  }
  // qpdf writes the cross-reference table the hand-made file lacks.
  const std::string source = (temp / "nul_note.pdf").string();
  run("qpdf '" + written + "' '" + source + "'");
  ASSERT_TRUE(std::filesystem::exists(source));

  const std::string out = (temp / "merged_nul.pdf").string();
  try {
    play({std::make_shared<tok::Mergepdf>(
             tok::MergepdfFields{.filename = source, .page = 1, .withAnnotations = true})},
         out);
    ADD_FAILURE() << "the note was merged";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("Mergepdf " + source + ": note 1"));
    EXPECT_THAT(e.what(), HasSubstr("NUL byte"));
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A note of an Annotation token with a NUL byte in its contents or title: refused naming the
// token, echoing no option list; braces of a note stay text.
TEST_F(EnginePlayTest, AnAnnotationWithANulByteIsRefusedNamingTheToken) {
  const auto note = [](std::string title, std::string contents) {
    return std::make_shared<tok::Annotation>(
        tok::AnnotationFields{.llx = 10,
                              .lly = 20,
                              .urx = 60,
                              .ury = 40,
                              .name = "note",
                              .title = std::move(title),
                              .children = {std::make_shared<tok::Cdata>(std::move(contents))}});
  };
  const struct {
    const char* where;
    std::string title, contents, message;
  } cases[] = {
      {"contents", "Lager", std::string("Kar\0ton", 7),
       "Annotation 'note': the contents hold a NUL byte (at byte 4)"},
      {"title", std::string("La\0ger", 6), "Karton",
       "Annotation 'note': the title holds a NUL byte (at byte 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::string out = (temp / "note_nul.pdf").string();
    try {
      play({std::make_shared<tok::Page>(pdflib::TokenList{note(c.title, c.contents)})}, out);
      ADD_FAILURE() << "the note was written";
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      EXPECT_THAT(e.what(), testing::Not(HasSubstr("contents=")));
    }
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  const std::string out = (temp / "note_braces.pdf").string();
  ASSERT_TRUE(
      play({std::make_shared<tok::Page>(pdflib::TokenList{note("{Lager}", "Karton} title={x")})},
           out)
          .empty());
  pdflib::PdflibWrapper reader({.usePlopIfNeeded = false});
  const auto doc = reader.open_pdi_document(out, "");
  ASSERT_GE(doc, 0);
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[0]/Contents"), "Karton} title={x");
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[0]/T"), "{Lager}");
  reader.close_pdi_document(doc);
  reader.delete_();
}

TEST_F(EnginePlayTest, AnEncryptedSourceOpensOnlyWithItsPassword) {
  const std::string plain = (temp / "plain.pdf").string();
  redPage(plain, 300, 200, "Vertraulich");
  const std::string locked = (temp / "locked.pdf").string();
  run("qpdf --encrypt lager owner 256 -- '" + plain + "' '" + locked + "'");

  // The error told to the listeners; a source that does not open ends no play.
  const auto mergeWith = [&](pdflib::Value options, const std::string& out) -> std::string {
    auto merge = std::make_shared<tok::Mergepdf>(
        tok::MergepdfFields{.filename = locked, .page = 1, .options = std::move(options)});
    const auto errors =
        play({merge, std::make_shared<tok::Page>(pdflib::TokenList{})}, (temp / out).string());
    return errors.empty() ? "" : errors.front();
  };
  EXPECT_EQ(mergeWith("password=lager", "open.pdf"), "");
  EXPECT_THAT(run("pdftotext '" + (temp / "open.pdf").string() + "' -"), HasSubstr("Vertraulich"));
  EXPECT_THAT(mergeWith({}, "none.pdf"), HasSubstr("encrypted: option 'password' needed"));
  // The refusal names the fault, never the password given.
  const std::string wrong = mergeWith("password=s3cret", "wrong.pdf");
  EXPECT_THAT(wrong, HasSubstr("password"));
  EXPECT_THAT(wrong, testing::Not(HasSubstr("s3cret")));
}

}  // namespace
