/*
 * Checks that stroke and annotation members sit at their expected positions and that unknown or
 * wrongly cased names raise an error listing the accepted ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "pkg_pdflib_enums/annotation_type.hpp"
#include "pkg_pdflib_enums/line_cap.hpp"
#include "pkg_pdflib_enums/line_join.hpp"

namespace pdflib {
namespace {

TEST(StrokeAndAnnotationEnums, PositionsAreThePdfNumbersAndTypes) {
  // The PDF format numbers both projecting caps and bevel joins as 2, so the position can serve as
  // that number.
  EXPECT_EQ(enumIndex(enumByName<LineCap>("projecting")), 2);
  EXPECT_EQ(enumIndex(enumByName<LineJoin>("bevel")), 2);
  EXPECT_EQ(enumIndex(AnnotationType::Popup), 11);
  EXPECT_EQ(enumIndex(AnnotationType::Text), 17);
  EXPECT_EQ(enumCount<AnnotationType>(), 19u);
  EXPECT_EQ(enumName(AnnotationType::ThreeD), "ThreeD");
  EXPECT_EQ(toString(LineJoin::round), "LineJoin.round");
}

TEST(StrokeAndAnnotationEnums, MisspeltNamesAreRefusedWithTheAcceptedList) {
  try {
    enumByName<LineCap>("Round");
    FAIL() << "expected an argument error";
  } catch (const vx::ArgumentError& e) {
    // The full text is compared, so adding or reordering LineCap members changes this expectation.
    EXPECT_EQ(std::string(e.what()),
              "`Round` is not one of the supported values: butt, round, projecting");
  }
  EXPECT_THROW(enumByName<AnnotationType>("popup"), vx::ArgumentError);
  EXPECT_THROW(enumByName<LineJoin>("square"), vx::ArgumentError);
}

}  // namespace
}  // namespace pdflib
