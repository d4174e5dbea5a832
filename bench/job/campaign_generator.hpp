#pragma once

#include <filesystem>
#include <string>

// A synthetic campaign as the shipping office gets it: in `root` the order exports (an .xml
// marker beside each .tsv export), half of them store-specific sets and half generic media, and
// beside `root` a distribution sheet and a route list for the same stores.
struct Campaign {
  std::filesystem::path root;
  std::filesystem::path verdeling;  // sheet "Sheet1"
  std::filesystem::path ritten;
};

// Three shapes of campaign: `wide`, every store on the distribution sheet with 24 lines under
// short store names; `named`, 6 distribution lines under store names of 28 to 45 characters, as a
// chain's own campaign tool writes them (about half the report per store); `marked`, as `named`
// with markup characters in the store names (`<`, `>`, `&`, `*`, `_`, `[`, `]`).
enum class CampaignShape { wide, named, marked };

// The shape's name on the command line and in the figures; `shapeNamed` answers wide for an
// unknown name.
const char* shapeName(CampaignShape shape);
CampaignShape shapeNamed(const std::string& name);

Campaign generateCampaign(const std::filesystem::path& folder, int stores, int exports,
                          CampaignShape shape = CampaignShape::wide);
