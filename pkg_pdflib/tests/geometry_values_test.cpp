/*
 * Pins down the box value types: how a media box is parsed, when two boxes are equal and how they
 * print. The text form gives two corners, whereas the constructors take a position and a size, so
 * the expected values differ from the numbers in the text.
 */
#include <gtest/gtest.h>

#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/vo/media_box.hpp>
#include <pkg_pdflib/vo/trim_box.hpp>

namespace pdflib {
namespace {

TEST(GeometryValuesTest, MediaBoxFromString) {
  struct Case {
    const char* text;
    BoxPlacement expected;
  };
  // The size is the second corner minus the first: 110 - 10 = 100 and 70 - 20 = 50. With -1.5 and
  // 20 as first corner, 3 and 4 give 4.5 and -16. Braces are optional.
  const Case cases[] = {
      {"{0 0 595 842}", BoxPlacement(0, 0, 595, 842)},
      {"0 0 595 842", BoxPlacement(0, 0, 595, 842)},
      {"{10 20 110 70}", BoxPlacement(10, 20, 100, 50)},
      {"{10 20 0 0 99}", BoxPlacement(10, 20, -10, -20)},  // not made positive; extra ignored
      {"{-1.5 2e1 3 4}", BoxPlacement(-1.5, 20, 4.5, -16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MediaBox box = MediaBox::fromString(c.text);
    EXPECT_EQ(box.position, c.expected.position);
    EXPECT_EQ(box.size, c.expected.size);
  }
  // The doubled space is a format error, as is a piece that is no number; too few numbers raise a
  // range error instead.
  EXPECT_THROW(MediaBox::fromString("{0 0  595 842}"), vx::FormatException);
  EXPECT_THROW(MediaBox::fromString("{0 0 a4 842}"), vx::FormatException);
  EXPECT_THROW(MediaBox::fromString("{0 0 595}"), vx::RangeError);
}

TEST(GeometryValuesTest, EqualityRespectsTheKind) {
  // Equal numbers are not enough: both sides must be of the same type.
  EXPECT_FALSE(BoxPlacement(1, 2, 3, 4) == TrimBox(1, 2, 3, 4));
  EXPECT_FALSE(MediaBox(1, 2, 3, 4) == TrimBox(1, 2, 3, 4));
  EXPECT_TRUE(TrimBox(1, 2, 3, 4) == TrimBox(1, 2, 3, 4));
  EXPECT_EQ(TrimBox(1, 2, 3, 4).hashCode(), TrimBox(1, 2, 3, 4).hashCode());
  EXPECT_FALSE(TrimBox(1, 2, 3, 4) == TrimBox(1, 2, 4, 3));
  EXPECT_EQ(BoxPlacement::fromObjects(BoxPosition(1, 2), BoxSize(3, 4)), BoxPlacement(1, 2, 3, 4));
  EXPECT_TRUE(BoxSize(0, 0).isEmpty());
  // One zero side does not make a size empty.
  EXPECT_FALSE(BoxSize(0, 5).isEmpty());
  EXPECT_TRUE(MediaBox() == MediaBox(0, 0, 0, 0));
}

TEST(GeometryValuesTest, TextForms) {
  // Whole numbers print with a trailing .0.
  EXPECT_EQ(TrimBox(0, 0, 595, 842).toString(),
            "TrimBox(position: BoxPosition(x: 0.0, y: 0.0), size: BoxSize(width: 595.0, height: "
            "842.0))");
  EXPECT_EQ(MediaBox(1.5, -2, 0.1, 3).toString(),
            "MediaBox(position: BoxPosition(x: 1.5, y: -2.0), size: BoxSize(width: 0.1, height: "
            "3.0))");
  EXPECT_EQ(BoxPlacement(1, 2, 3, 4).toString(),
            "BoxPlacement(position: BoxPosition(x: 1.0, y: 2.0), size: BoxSize(width: 3.0, height: "
            "4.0))");
}

}  // namespace
}  // namespace pdflib
