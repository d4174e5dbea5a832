/*
 * Collects what one store receives and renders it as a markdown section or a tab-separated sticker
 * line. Rows add to the sets or to the media per format while input is read; rendering then sorts
 * copies, so the stored order stays that of arrival. The media can be dropped once the markdown is
 * made, as the sticker line and the ordering use just the store's own fields.
 */
#include "kovaslip/filiaal_info.hpp"

#include <algorithm>

#include "pkg_core/string_extension.hpp"

namespace {

// A line without a comma is its own sort key; "a, b, c" gives " b, c", leading space included.
std::string afterFirstComma(const std::string& line) {
  const auto comma = line.find(',');
  return comma == std::string::npos ? line : line.substr(comma + 1);
}

// Media lines by their part after the first comma, then whole.
void sortByFormaatThenByArtikelnummer(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    const auto ka = afterFirstComma(a);
    const auto kb = afterFirstComma(b);
    return ka != kb ? ka < kb : a < b;
  });
}

std::vector<std::string> markdownLines(const std::vector<MediaInfo>& media) {
  std::vector<std::string> lines;
  for (const auto& m : media) lines.push_back(m.asMarkdown());
  sortByFormaatThenByArtikelnummer(lines);
  return lines;
}

// A whole decimal number, else 0.
std::int64_t wholeNumber(const std::string& cell) {
  return StringExtension::isInteger(cell) ? StringExtension::toInt(cell) : 0;
}

}  // namespace

void FiliaalInfo::addFiliaalSpecifiekFormaat(const std::string& text) {
  // Equal texts share one entry: adding the same text three times leaves a count of 3, printed as
  // "3 sets".
  for (auto& [key, count] : sets) {
    if (key == text) {
      ++count;
      return;
    }
  }
  sets.emplace_back(text, 1);
}

void FiliaalInfo::addFiliaalSpecifiekeMedia(const std::string& formaat,
                                            const std::vector<std::vector<std::string>>& headerRows,
                                            const std::vector<std::string>& row) {
  auto it = std::find_if(mediaPerFormaat.begin(), mediaPerFormaat.end(),
                         [&](const auto& entry) { return entry.first == formaat; });
  if (it == mediaPerFormaat.end()) {
    mediaPerFormaat.emplace_back(formaat, std::vector<MediaInfo>());
    // Adding an entry may move the vector's storage, so the iterator is taken again instead of
    // reused.
    it = std::prev(mediaPerFormaat.end());
  }
  const auto headerCell = [&](std::size_t headerRow, std::size_t column) -> std::string {
    if (headerRow >= headerRows.size() || column >= headerRows[headerRow].size()) return {};
    return headerRows[headerRow][column];
  };
  // Column 8 (index 7) up to the second-to-last; the last column is never read.
  for (std::size_t column = 7; column + 1 < row.size(); ++column) {
    std::string naam;
    // The name is built from the third header row, then the first and second. Cells A, B and C
    // from top to bottom give "C, A, B"; with B empty it is "C, A".
    for (std::size_t headerRow : {2u, 0u, 1u}) {
      const auto part = headerCell(headerRow, column);
      if (part.empty()) continue;
      if (!naam.empty()) naam += ", ";
      naam += part;
    }
    // Cells that hold no whole number are still added, with amount 0.
    it->second.push_back(MediaInfo{naam, wholeNumber(row[column])});
  }
}

// Call this after asMarkdown, which would otherwise write just the heading line. Number, name,
// route and sort key are kept.
void FiliaalInfo::forgetMedia() {
  // Swapped with empty ones: clear() would keep their room.
  decltype(sets)().swap(sets);
  decltype(mediaPerFormaat)().swap(mediaPerFormaat);
  decltype(algemeneMedia)().swap(algemeneMedia);
}

int FiliaalInfo::compareTo(const FiliaalInfo& other) const {
  // Compared as text, so the order relies on zero-padded keys: "05_0002" comes before "05_0010".
  // Number and name settle equal keys.
  return (volgorde + "_" + nummer + "_" + naam)
      .compare(other.volgorde + "_" + other.nummer + "_" + other.naam);
}

std::string FiliaalInfo::asMarkdown() const {
  std::vector<std::string> lines = {"# " + nummer + ", " + naam + ", " + rit};
  if (!algemeneMedia.empty()) {
    lines.push_back("## Niet filiaal specifiek");
    for (auto& line : markdownLines(algemeneMedia)) lines.push_back(std::move(line));
  }
  if (!mediaPerFormaat.empty()) {
    lines.push_back("## Generieke media");
    auto formats = mediaPerFormaat;
    std::stable_sort(formats.begin(), formats.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [formaat, media] : formats) {
      lines.push_back("### " + formaat);
      for (auto& line : markdownLines(media)) lines.push_back(std::move(line));
    }
  }
  if (!sets.empty()) {
    lines.push_back("## Filiaalspecifieke sets");
    std::vector<std::string> setLines;
    for (const auto& [text, count] : sets) {
      setLines.push_back("* " + text + ": " + std::to_string(count) + " " +
                         (count == 1 ? "set" : "sets"));
    }
    std::sort(setLines.begin(), setLines.end());
    for (auto& line : setLines) lines.push_back(std::move(line));
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\n";
    out += lines[i];
  }
  return out;
}

std::string FiliaalInfo::asStickerInfo(const std::vector<std::string>& pieces) const {
  std::string line = nummer + "\t" + naam + "\t" + rit;
  for (const auto& piece : pieces) line += "\t" + piece;
  return line;
}
