/*
 * Checks the Block option enumerations through the shared helpers of enum_names.hpp. A template
 * walks the positions of one enumeration and turns each into a member, then a text, then a member
 * again, and the first test applies it to the enumerations in turn. The other tests pin chosen
 * positions, texts and error types, which a round trip alone would not notice if enumerators and
 * texts were reordered together.
 */
#include <gtest/gtest.h>

#include <string>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_enums/adjust_method.hpp"
#include "pkg_pdflib_enums/alignment.hpp"
#include "pkg_pdflib_enums/block_sub_type.hpp"
#include "pkg_pdflib_enums/box_use_type.hpp"
#include "pkg_pdflib_enums/color_space.hpp"
#include "pkg_pdflib_enums/error_policy.hpp"
#include "pkg_pdflib_enums/first_line_distance.hpp"
#include "pkg_pdflib_enums/fit_method.hpp"
#include "pkg_pdflib_enums/fit_position.hpp"
#include "pkg_pdflib_enums/font_style.hpp"
#include "pkg_pdflib_enums/hor_tab_method.hpp"
#include "pkg_pdflib_enums/horizontal_fit_position.hpp"
#include "pkg_pdflib_enums/last_alignment.hpp"
#include "pkg_pdflib_enums/last_line_distance.hpp"
#include "pkg_pdflib_enums/option_type.hpp"
#include "pkg_pdflib_enums/stamp_direction.hpp"
#include "pkg_pdflib_enums/tab_alignment.hpp"
#include "pkg_pdflib_enums/text_rendering.hpp"
#include "pkg_pdflib_enums/vertical_fit_position.hpp"

namespace pdflib {
namespace {

// Every member's name leads back to the member at the same position.
template <typename E>
void expectRoundTrip() {
  // The bound is the length of the text list, so enumByIndex accepts each i here.
  for (std::size_t i = 0; i < enumCount<E>(); ++i) {
    E member = enumByIndex<E>(static_cast<std::int64_t>(i));
    // enumByName returns the first match, so a text listed twice fails at its second position; the
    // streamed text names the member concerned.
    EXPECT_EQ(enumByName<E>(enumName(member)), member) << toString(member);
  }
}

TEST(BlockOptionEnums, NamesAndPositionsRoundTrip) {
  expectRoundTrip<AdjustMethod>();
  expectRoundTrip<Alignment>();
  expectRoundTrip<BlockSubType>();
  expectRoundTrip<BoxUseType>();
  expectRoundTrip<ColorSpace>();
  expectRoundTrip<ErrorPolicy>();
  expectRoundTrip<FirstLineDistance>();
  expectRoundTrip<FitMethod>();
  expectRoundTrip<FitPosition>();
  expectRoundTrip<FontStyle>();
  expectRoundTrip<HorTabMethod>();
  expectRoundTrip<HorizontalFitPosition>();
  expectRoundTrip<LastAlignment>();
  expectRoundTrip<LastLineDistance>();
  expectRoundTrip<OptionType>();
  expectRoundTrip<StampDirection>();
  expectRoundTrip<TabAlignment>();
  expectRoundTrip<TextRendering>();
  expectRoundTrip<VerticalFitPosition>();
}

TEST(BlockOptionEnums, LookupIsExactAndPositional) {
  // Counting from 0: gray, rgb, cmyk, DeviceGray, then DeviceCMYK at 4.
  EXPECT_EQ(enumIndex(enumByName<ColorSpace>("DeviceCMYK")), 4);
  EXPECT_THROW(enumByName<ColorSpace>("devicecmyk"), vx::ArgumentError);
  EXPECT_THROW(enumByName<ColorSpace>("DeviceRGB"), vx::ArgumentError);
  EXPECT_EQ(enumByIndex<TextRendering>(6), TextRendering::fillandstroketextandclip);
  // undefined is an ordinary last member at 8, so the list holds nine texts and 9 is the first
  // position out of range.
  EXPECT_EQ(enumByIndex<TextRendering>(8), TextRendering::undefined);
  EXPECT_THROW(enumByIndex<TextRendering>(9), vx::RangeError);
  EXPECT_EQ(enumByName<OptionType>("number"), OptionType::number);
  EXPECT_EQ(enumByName<OptionType>("string"), OptionType::string);
  EXPECT_THROW(enumByName<OptionType>("name"), vx::ArgumentError);
}

TEST(BlockOptionEnums, TextFormsKeepTheNamesGiven) {
  EXPECT_EQ(toString(StampDirection::ul2lr), "StampDirection.ul2lr");
  EXPECT_EQ(toString(FitMethod::meet), "FitMethod.meet");
  // The text comes from the list, not the identifier, so the trailing underscore does not appear.
  EXPECT_EQ(toString(FitMethod::auto_), "FitMethod.auto");
  EXPECT_EQ(enumByName<AdjustMethod>("auto"), AdjustMethod::auto_);
  EXPECT_EQ(toString(ColorSpace::DeviceCMYK), "ColorSpace.DeviceCMYK");
  EXPECT_EQ(enumIndex(ErrorPolicy::throwException), 1);
  // The option value is a separate mapping: the member's own text would be "throwException".
  EXPECT_EQ(optionText(ErrorPolicy::throwException), "exception");
}

}  // namespace
}  // namespace pdflib
