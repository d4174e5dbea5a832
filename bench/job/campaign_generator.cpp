/*
 * Writes a synthetic campaign to disk as tab-separated text: order exports in week folders, a
 * distribution sheet and a route list. Every value is worked out from store, export and column
 * numbers, without a random source, so the same arguments give the same text. All three kinds of
 * file take their store names from one helper, which keeps their rows about the same stores.
 * Folders are made as files are written, and a file that cannot be opened ends in an exception.
 */
#include "campaign_generator.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kGenericMedia = 4;  // media columns of a generic export

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A number longer than the width is kept whole: 7 at width 5 gives 00007, 12345 at width 4 stays
// 12345.
std::string padded(int number, int width) {
  std::string text = std::to_string(number);
  return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') +
         text;
}

const char* const kDays[] = {"vrijdag", "zaterdag", "maandag", "dinsdag", "woensdag", "donderdag"};

const char* const kPlaces[] = {"Winkelcentrum De Lange Akker", "Stationsplein Noord",
                               "Hoofdstraat Oost, Winkelhof", "Passage Zuid"};

// Markup as store names hold it: tags, entities, emphasis and brackets, never a whole line.
const char* const kMarks[] = {"<b>Noord</b>", "& Zonen",    "*Oost*",
                              "<De Hoek>",    "_West_ [2]", "a < b > c"};

// Store 10 in the marked shape takes place 2 (10 % 4), one x (10 % 9) and mark 4 (10 % 6). The
// number keeps names distinct where places and marks repeat.
std::string storeName(int store, CampaignShape shape) {
  if (shape == CampaignShape::wide) return "Filiaal " + std::to_string(store) + " Centrum";
  // 28 to 45 characters.
  std::string name = std::string(kPlaces[store % 4]) + " " + std::to_string(store) +
                     std::string(static_cast<std::size_t>(store % 9), 'x');
  if (shape == CampaignShape::marked) name += " " + std::string(kMarks[store % 6]);
  return name;
}
std::string route(int store) {
  return std::string(kDays[store % 6]) + " rit " + std::to_string(store % 40);
}

}  // namespace

const char* shapeName(CampaignShape shape) {
  switch (shape) {
    case CampaignShape::named:
      return "named";
    case CampaignShape::marked:
      return "marked";
    default:
      return "wide";
  }
}

CampaignShape shapeNamed(const std::string& name) {
  for (CampaignShape shape : {CampaignShape::named, CampaignShape::marked}) {
    if (name == shapeName(shape)) return shape;
  }
  // Wide is the fallback here and in shapeName, so a new shape needs an entry in both or it passes
  // for wide.
  return CampaignShape::wide;
}

Campaign generateCampaign(const std::filesystem::path& folder, int stores, int exports,
                          CampaignShape shape) {
  const int kDistributionLines = shape == CampaignShape::wide ? 24 : 6;  // columns per store
  const auto storeName = [shape](int store) { return ::storeName(store, shape); };
  Campaign campaign{folder / "Campagne2025", folder / "pakketverdeling.tsv",
                    folder / "rittenlijst.tsv"};

  for (int e = 0; e < exports; ++e) {
    const bool specific = e % 2 == 0;
    const std::string name = "order_" + padded(e + 1, 2);
    // The five tabs leave columns 3 to 7 empty, so media start at column 8. Store rows put their
    // route in column 7 and quantities from 8 on; a tab changed in one row must change in all.
    std::string tsv = "Filiaalspecifiek:\t" + std::string(specific ? "ja" : "nee") + "\t\t\t\t\t";
    // Rows 1 to 3, columns 8 on, name the generic media; the last column is never read.
    std::string row2 = "Formaat:\t" + std::string(specific ? "A3 poster" : "Folder A") +
                       std::to_string(e) + "\t\t\t\t\t";
    std::string row3 = "Info:\t12_2025, voorjaar " + std::to_string(e) + "\t\t\t\t\t";
    for (int m = 0; m < kGenericMedia; ++m) {
      tsv += "\tart" + std::to_string(1000 + e * 10 + m);
      row2 += "\tA" + std::to_string(m + 1);
      row3 += "\tCampagnemateriaal " + std::to_string(m + 1);
    }
    tsv += "\tend\n" + row2 + "\tend\n" + row3 + "\tend\n";
    tsv +=
        "Lot:\tL" + std::to_string(e) + "\t\t\t\t\t" + std::string(kGenericMedia, '\t') + "\tend\n";
    tsv += "nummer\tnaam\t\t\t\tvolgorde\trit" + std::string(kGenericMedia, '\t') + "\tend\n";
    for (int s = 1; s <= stores; ++s) {
      tsv += padded(s, 5) + "\t" + storeName(s) + "\t\t\t\t" + padded(s % 7 + 1, 2) + "_" +
             padded(s, 4) + "\t" + route(s);
      // Quantities run from 1 to 9, so each store gets some of every medium: store 8, medium 1,
      // export 0 gives 9 % 9 + 1 = 1.
      for (int m = 0; m < kGenericMedia; ++m) tsv += "\t" + std::to_string((s + m + e) % 9 + 1);
      tsv += "\tend\n";
    }
    write(campaign.root / ("week" + std::to_string(e % 4)) / (name + ".tsv"), tsv);
    write(campaign.root / ("week" + std::to_string(e % 4)) / (name + ".xml"), "<order/>\n");
  }

  // Row 2 holds the first and row 1 the second part of each line's name.
  std::string header1 = "Verdeling", header2 = "Filiaal";
  for (int c = 0; c < kDistributionLines; ++c) {
    header1 += "\tartikel " + std::to_string(5000 + c);
    header2 += "\t" + std::string(c % 2 ? "Poster" : "Flyer") + " " + std::to_string(c);
  }
  std::string verdeling = header1 + "\n" + header2 + "\n";
  for (int s = 1; s <= stores; ++s) {
    verdeling += std::to_string(s) + "-" + storeName(s);
    // Here zeros do occur, as the range is 0 to 11: store 1 in column 5 gives 12 % 12 = 0.
    for (int c = 0; c < kDistributionLines; ++c)
      verdeling += "\t" + std::to_string((s * 7 + c) % 12);
    verdeling += "\n";
  }
  write(campaign.verdeling, verdeling);

  std::string ritten = "Filiaalnummer\tFiliaalnaam\tRit\n";
  for (int s = 1; s <= stores; ++s)
    ritten += std::to_string(s) + "\t" + storeName(s) + "\t" + route(s) + "\n";
  write(campaign.ritten, ritten);
  return campaign;
}
