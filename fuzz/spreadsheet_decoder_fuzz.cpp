// Any bytes as an XLSX or ODS archive: the decoder must answer tables or throw, within its limits.
// An archive is taken as it is. So that mutations reach the cell code rather than the archive's
// checksums, other inputs name the parts an archive is then built from:
//   "ods\n" <content.xml>
//   "xlsx\n" <sheet1.xml> NUL <sharedStrings.xml> NUL <styles.xml>   (later parts optional)
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_file.hpp"
#include "pkg_spreadsheet/spreadsheet_decoder.hpp"
#include "zip_builder.hpp"

namespace {

std::string archiveOf(const std::string& input) {
  if (input.rfind("ods\n", 0) == 0) {
    return kvtest::makeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                            {"content.xml", input.substr(4)}});
  }
  if (input.rfind("xlsx\n", 0) != 0) return input;
  const std::vector<std::string> parts = fuzzing::splitAtNul(input.substr(5));
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  std::vector<std::pair<std::string, std::string>> entries = {
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
           rel + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/worksheets/sheet1.xml", parts[0]}};
  if (parts.size() > 1) {
    rels += "<Relationship Id=\"rId2\" Type=\"" + rel +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    entries.emplace_back("xl/sharedStrings.xml", parts[1]);
  }
  if (parts.size() > 2) {
    rels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    entries.emplace_back("xl/styles.xml", parts[2]);
  }
  entries.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
  return kvtest::makeZip(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto decoder = vx::SpreadsheetDecoder::decodeBytes(
        archiveOf(std::string(reinterpret_cast<const char*>(data), size)));
  } catch (const std::exception&) {
  }
  return 0;
}
