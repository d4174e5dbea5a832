/*
 * Pins the two orientation enumerations to fixed positions and texts, and uses them to check the
 * shared helpers: the text form, lookup by name with and without an exception, the wording of the
 * error, and the range check on positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "pkg_pdflib_enums/fit_orientation.hpp"
#include "pkg_pdflib_enums/page_orientation.hpp"

namespace pdflib {
namespace {

TEST(OrientationEnums, MembersKeepTheirPositionsAndNames) {
  EXPECT_EQ(enumCount<FitOrientation>(), 5u);
  EXPECT_EQ(enumIndex(FitOrientation::west), 3);
  EXPECT_EQ(enumName(FitOrientation::undefined), "undefined");
  EXPECT_EQ(enumCount<PageOrientation>(), 3u);
  EXPECT_EQ(enumIndex(PageOrientation::unknown), 2);
  EXPECT_EQ(enumName(PageOrientation::landscape), "landscape");
}

TEST(OrientationEnums, TextFormIsEnumerationDotMember) {
  EXPECT_EQ(toString(FitOrientation::east), "FitOrientation.east");
  EXPECT_EQ(toString(PageOrientation::portrait), "PageOrientation.portrait");
}

TEST(OrientationEnums, LookupByNameIsExact) {
  EXPECT_EQ(enumByName<FitOrientation>("south"), FitOrientation::south);
  EXPECT_EQ(enumByName<PageOrientation>("unknown"), PageOrientation::unknown);
  // tryEnumByName reports a miss as an empty optional, where enumByName would throw.
  EXPECT_FALSE(tryEnumByName<FitOrientation>("North").has_value());
  EXPECT_FALSE(tryEnumByName<PageOrientation>("").has_value());
}

TEST(OrientationEnums, UnknownNameListsTheAcceptedNames) {
  // EXPECT_THROW checks only the type, so the message is caught and compared by hand.
  try {
    enumByName<FitOrientation>("East");
    // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
    FAIL() << "expected an invalid-argument error";
  } catch (const vx::ArgumentError& e) {
    // Wrapping what() in a std::string compares the characters rather than two pointers.
    EXPECT_EQ(std::string(e.what()),
              "`East` is not one of the supported values: north, east, south, west, undefined");
  }
  EXPECT_THROW(enumByName<PageOrientation>("Portrait"), vx::ArgumentError);
}

TEST(OrientationEnums, LookupByPositionChecksTheRange) {
  EXPECT_EQ(enumByIndex<FitOrientation>(4), FitOrientation::undefined);
  EXPECT_EQ(enumByIndex<PageOrientation>(0), PageOrientation::portrait);
  // Five members occupy 0 to 4, so 5 is the first refused position; -1 below is caught by the sign
  // test before the unsigned comparison.
  EXPECT_THROW(enumByIndex<FitOrientation>(5), vx::RangeError);
  EXPECT_THROW(enumByIndex<PageOrientation>(-1), vx::RangeError);
}

}  // namespace
}  // namespace pdflib
