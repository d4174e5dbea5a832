#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kovaslip/media_info.hpp"

// One store with its store-specific sets, generic media per format and distribution lines.
class FiliaalInfo {
 public:
  FiliaalInfo(std::string nummer, std::string naam, std::string volgorde, std::string rit)
      : nummer(std::move(nummer)),
        naam(std::move(naam)),
        volgorde(std::move(volgorde)),
        rit(std::move(rit)) {}

  std::string nummer;
  std::string naam;
  std::string volgorde;
  std::string rit;
  // Insertion-ordered maps.
  std::vector<std::pair<std::string, std::int64_t>> sets;
  std::vector<std::pair<std::string, std::vector<MediaInfo>>> mediaPerFormaat;
  std::vector<MediaInfo> algemeneMedia;

  void addFiliaalSpecifiekFormaat(const std::string& text);
  // Columns 8 to the second-to-last of `row`, named from header rows 3, 1 and 2.
  void addFiliaalSpecifiekeMedia(const std::string& formaat,
                                 const std::vector<std::vector<std::string>>& headerRows,
                                 const std::vector<std::string>& row);
  void addAlgemeneMedia(MediaInfo media) { algemeneMedia.push_back(std::move(media)); }
  // Lets go of the sets and media once the report has them; the store keeps its number, name,
  // delivery order and route.
  void forgetMedia();

  bool hasFiliaalSpecifiekeMedia() const { return !sets.empty(); }
  bool hasAlgemeneMedia() const { return !algemeneMedia.empty(); }
  bool hasRitVolgorde() const { return !rit.empty() && rit != "00_0000"; }

  std::string asString() const { return nummer + ", " + naam; }
  // Delivery-order key, then number, then name, as texts.
  int compareTo(const FiliaalInfo& other) const;
  std::string asMarkdown() const;
  // The store's line of the sticker data file.
  std::string asStickerInfo(const std::vector<std::string>& pieces) const;
  std::string toString() const { return "FiliaalInfo(" + asString() + ")"; }
};
