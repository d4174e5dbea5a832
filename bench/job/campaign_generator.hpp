#pragma once

#include <filesystem>

// A synthetic campaign as the shipping office gets it: in `root` the order exports (an .xml
// marker beside each .tsv export), half of them store-specific sets and half generic media, and
// beside `root` a distribution sheet and a route list for the same stores.
struct Campaign {
  std::filesystem::path root;
  std::filesystem::path verdeling;  // sheet "Sheet1"
  std::filesystem::path ritten;
};

Campaign generateCampaign(const std::filesystem::path& folder, int stores, int exports);
