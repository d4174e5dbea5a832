// Pages of PDFs made by other programs merged into our engine's output, encrypted sources
// opened with and without their password.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pkg_pdflib_tokens/mergepdf.hpp>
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

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(EnginePlayTest, PagesOfALibreOfficePdfAreMergedWithTheirNotesAndTheChildrenOnEachPage) {
  { std::ofstream(temp / "stores.fods") << kSheets; }
  // A profile of its own, so that the test neither needs nor touches a user's settings.
  const std::string converted = run(
      "cd '" + temp.path().string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
      (temp / "lo-profile").string() +
      " --headless --convert-to 'pdf:calc_pdf_Export:{\"ExportNotes\":{\"type\":\"boolean\",\"value\":\"true\"}}'"
      " --outdir '" + temp.path().string() + "' stores.fods");
  const std::string source = (temp / "stores.pdf").string();
  ASSERT_TRUE(std::filesystem::exists(source)) << converted;

  const std::string stamp = (temp / "stamp.pdf").string();
  redPage(stamp, 120, 40, "Gepackt");
  const std::string out = (temp / "merged.pdf").string();
  auto merge = std::make_shared<tok::Mergepdf>(tok::MergepdfFields{
      .filename = (temp / "stores").string(),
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

TEST_F(EnginePlayTest, AnEncryptedSourceOpensOnlyWithItsPassword) {
  const std::string plain = (temp / "plain.pdf").string();
  redPage(plain, 300, 200, "Vertraulich");
  const std::string locked = (temp / "locked.pdf").string();
  run("qpdf --encrypt lager owner 256 -- '" + plain + "' '" + locked + "'");

  const auto mergeWith = [&](pdflib::Value options, const std::string& out) -> std::string {
    auto merge = std::make_shared<tok::Mergepdf>(
        tok::MergepdfFields{.filename = locked, .page = 1, .options = std::move(options)});
    try {
      play({merge}, (temp / out).string());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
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
