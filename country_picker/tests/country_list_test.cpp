/*
 * Checks the country list, the dropdown's filtering and initial choice, and the flag paths,
 * without opening a window. The expected values pin exact sizes and positions, so adding, removing
 * or reordering countries means updating them here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "country_picker/country_picker_dropdown.hpp"
#include "country_picker/country_picker_utils.hpp"
#include "pkg_core/vx_exception.hpp"

namespace {

TEST(CountryListTest, HoldsEveryCodeOnceInNameOrderWithAlandLast) {
  const auto& list = countryList();
  // Stops the test on a wrong size, before front, back and index 66 are read.
  ASSERT_EQ(list.size(), 256u);
  std::set<std::string> codes;
  for (const Country& c : list) codes.insert(c.isoCode);
  // A set drops repeats, so 256 codes from 256 entries means that none occurs twice.
  EXPECT_EQ(codes.size(), 256u) << "no code twice";
  EXPECT_EQ(list.front().isoCode, "AF");
  EXPECT_EQ(list.back().isoCode, "AX");
  EXPECT_EQ(list[66].isoCode, "GB-ENG") << "England sorts as E";
  for (const char* region : {"GB-NIR", "GB-SCT", "GB-WLS", "IC", "XK", "AN"}) {
    EXPECT_EQ(codes.count(region), 1u) << region;
  }
}

TEST(CountryListTest, FilterKeepsListOrderAndInitialCodeIgnoresCase) {
  auto onlyNlUs = [](const Country& c) { return c.isoCode == "US" || c.isoCode == "NL"; };
  const auto offered = CountryPickerDropdown::offeredCountries(onlyNlUs);
  EXPECT_EQ(offered, (std::vector<Country>{{"NL"}, {"US"}}));
  EXPECT_EQ(CountryPickerDropdown::initialSelection(offered, "nl").isoCode, "NL");
  try {
    CountryPickerDropdown::initialSelection(offered, "DE");
    // Reached only when nothing was thrown, so a silently accepted code fails the test.
    FAIL() << "DE is not offered";
  } catch (const vx::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "The initialValue provided is not a supported iso code!");
  }
}

TEST(CountryListTest, FlagPathsUseTheLowerCaseCode) {
  EXPECT_EQ(CountryPickerUtils::getFlagImageAssetPath("NL"), "assets/nl.png");
  EXPECT_EQ(CountryPickerUtils::getFlagImageAssetPath("GB-ENG"), "assets/gb-eng.png");
}

}  // namespace
