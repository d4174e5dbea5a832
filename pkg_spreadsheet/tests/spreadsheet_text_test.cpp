/*
 * Checks the message a user gets when reading a file fails. Each case lets Spreadsheet fail on a
 * faulty or missing file and turns the exception into a notice, once in English and once in Dutch.
 * A notice must name the file and the fault, and must not repeat the marked piece of the file's
 * contents.
 */
#include "pkg_spreadsheet/spreadsheet_text.hpp"

#include <gtest/gtest.h>

#include "kvtest/temp_dir.hpp"
#include "ods_fixture.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "zip_builder.hpp"

namespace vx {
namespace {

// The table name Week 12 comes back in the expected notice about the repeat count.
std::string odsTable(const std::string& rows) { return kvtest::odsWithTable("Week 12", rows); }

// The notice of the error that reading `file` ends in.
std::string noticeOf(const std::filesystem::path& file, const std::string& language) {
  try {
    // Construction is inside the try as well, because a file without an extension is already
    // refused there.
    Spreadsheet(file).readSync();
  } catch (const std::exception& e) {
    return spreadsheetErrorNotice(e, file, SpreadsheetText::forLanguage(language));
  }
  return "no error";
}

TEST(SpreadsheetTextTest, NoticesNameTheFileAndTheFaultInThePagesLanguage) {
  kvtest::TempDir dir;
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;  // nothing written when empty
    const char* english;
    const char* dutch;
    const char* secret;  // bytes of the file that no notice repeats
  };
  // The last field cannot be left empty: find would report an empty text at position 0 and the
  // check would fail. Cases without a telling piece of content use the control byte 1 instead.
  const Case cases[] = {
      {"stray quote", "a.csv", "Nr,Naam\n1,ok\n12,TV 55\" scherm\n", "on line 3 a quote mark",
       "op regel 3 staat een aanhalingsteken", "TV 55"},
      {"text after a closed quote in mid-file", "b.csv", "Nr,Naam\n\"12\"x,TV\n3,4\n5,6\n",
       "on line 2 a cell between quote marks", "op regel 2 volgt", "12\"x"},
      {"quote left open to the end", "c.csv", "a,b\n1,\"zzq\n2,3\n",
       "opens a quote mark on line 2 is never closed", "op regel 2 een aanhalingsteken opent",
       "zzq"},
      {"repeat count that is no number", "d.ods",
       odsTable("<table:table-row table:number-rows-repeated=\"abc\"><table:table-cell>"
                "<text:p>x</text:p></table:table-cell></table:table-row>"),
       "in table 'Week 12' the repeat count 'table:number-rows-repeated'",
       "in tabel 'Week 12' is het herhalingsaantal 'table:number-rows-repeated'", "abc"},
      {"damaged archive", "e.xlsx", "PK\x03\x04 not really", "damaged", "beschadigd", "not really"},
      {"missing file", "f.csv", "", "does not exist", "bestaat niet", "\x01"},
      {"no extension", "notes", "x", "its name has no extension", "de naam heeft geen extensie",
       "\x01"},
      {"text bomb", "g.ods",
       odsTable("<table:table-row><table:table-cell><text:p>" +
                [] {
                  std::string s;
                  // 300 elements of 1048576 spaces each stand for about 314 million characters, in
                  // less than 8 kB of markup.
                  for (int i = 0; i < 300; ++i) s += "<text:s text:c=\"1048576\"/>";
                  return s;
                }() +
                "</text:p></table:table-cell></table:table-row>"),
       "more than this program reads", "meer dan dit programma", "text:s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = c.bytes.empty() ? dir / c.file : dir.write(c.file, c.bytes);
    for (const auto& [language, expected] :
         {std::pair<std::string, const char*>{"en", c.english}, {"nl", c.dutch}}) {
      const std::string notice = noticeOf(file, language);
      EXPECT_NE(notice.find("'" + file.string() + "'"), std::string::npos) << notice;
      EXPECT_NE(notice.find(expected), std::string::npos) << notice;
      EXPECT_EQ(notice.find(c.secret), std::string::npos) << notice;
    }
  }
}

}  // namespace
}  // namespace vx
